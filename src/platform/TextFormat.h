#pragma once
// printf-style formatting of display texts. Format strings come from language files, which
// are outside input: a conversion without an argument, or of the wrong kind, never reads
// memory it should not — it prints nothing (missing) or converts the argument it has.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace raderu {

using FormatArg = std::variant<int64_t, std::u16string_view>;

// Supports %d %i %u %x %X %c %s %S %%, flags '-' '0' '+' ' ', a width and a precision
// (numbers or '*' taken from the arguments), and ignores the length modifiers h l ll I64 z.
// Unknown conversions are copied as they stand.
std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args);

}  // namespace raderu
