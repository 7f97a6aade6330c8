#pragma once
// Words for what radeructl prints: key, effect and profile names from the language file,
// what an assignment does, and the number formats of its output.
#include <cstdint>
#include <string>
#include <string_view>

#include "keycodes/KeyCatalogue.h"
#include "macros/Macro.h"
#include "profiles/KeyAssignment.h"

namespace raderu::ctl {

// "default", "disabled", "key", "launch", "macro", "stop macro", "text", "media",
// "function"; "unknown" for a type the program never makes.
std::string_view AssignmentTypeName(uint16_t type);

// The key that record `record` (0-511) of a block belongs to: the catalogue key of rows
// 0-255, G key 0x200 + c for records 256 + c (c = 0-17); 0 for the unused records.
KeyId RecordKey(int record);
// A key's name: its language text; "G1" ... "G9" with the bank for the G keys, as the
// keyboard panel names them.
std::u16string KeyDisplayName(KeyId key);
// The name of the key of a record; empty for the unused records.
std::u16string RecordKeyName(int record);

// What an assignment does: the key it sends, the macro it plays (by identifier in `macros`),
// the multimedia or keyboard function, or the text it carries (`text`, for launch and text
// block); names from the language file.
std::u16string DescribeAssignment(const KeyAssignment& assignment, const MacroList& macros,
                                  std::u16string_view text);

// A language text as radeructl prints it: `english` when the language file has none
// (missing or empty file, missing or empty key), control characters shown as \xNN.
std::u16string FromLanguage(std::u16string_view text, std::u16string_view english);

// "PROFILE_1" ... "PROFILE_3" of the language file ("Profile 1" ... without it); empty
// outside 0-2.
std::u16string ProfileName(int profile);
// The name of effect n: key n of section "MODE" ("effect n" without it).
std::u16string EffectName(int effect);
// "press" or "release" (actions above 1 count as a press).
std::string_view MacroActionName(uint16_t action);

// "0x" and `digits` upper-case hex digits.
std::string Hex(uint32_t value, int digits);
// "RRGGBB" of a colour kept with red in the low byte.
std::string ColourHex(uint32_t colour);
// Text from a file, quoted and with control characters escaped, so that it cannot steer
// the terminal.
std::string QuotedText(std::u16string_view text);

}  // namespace raderu::ctl
