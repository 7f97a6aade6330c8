#pragma once
// The private-profile rules on a parsed document, without a file: what a lookup answers and
// how a write changes the lines. PrivateProfile.cpp puts files around these; the fuzz target
// and tests use them on bytes in memory.
#include <optional>
#include <string_view>

#include "platform/IniDocument.h"

namespace raderu {

// The value of section/key (names trimmed of spaces) in `index`, or `defaultText` with its
// trailing spaces stripped when there is no index, section or key.
std::u16string_view LookupIniValue(const IniIndex* index, std::u16string_view section,
                                   std::u16string_view key, std::u16string_view defaultText);

// Applies one write to the document's lines: key=value into section; no value deletes the
// key; no key deletes the section. Names are trimmed of blanks.
void ApplyIniWrite(IniDocument& document, std::u16string_view section,
                   std::optional<std::u16string_view> key,
                   std::optional<std::u16string_view> value);

}  // namespace raderu
