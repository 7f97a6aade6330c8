#pragma once
// Conversions between UTF-8 (paths, terminal, files) and UTF-16 (every display text of the
// program, macro names, texts in profile files). Malformed input never fails: each bad
// sequence becomes U+FFFD.
#include <string>
#include <string_view>

namespace raderu {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// For the many ASCII keys and literals of the program ("MAIN_CAPTION", "#Error").
std::u16string AsciiToUtf16(std::string_view ascii);

}  // namespace raderu
