#pragma once
// Macros as the program keeps them: a named list of key and mouse-button presses and
// releases, each with the pause that belongs to it. The records are stored exactly so in the
// profile store and in profile files.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keycodes/KeyCatalogue.h"

namespace raderu {

inline constexpr int kMaxMacros = 100;
inline constexpr int kMaxMacroEvents = 2000;
inline constexpr int kMacroNameUnits = 250;  // with the terminator
inline constexpr int kMaxMacroNameLength = 249;
inline constexpr uint32_t kMaxTypedDelayMs = 40000;

enum class MacroAction : uint16_t { kPress = 0, kRelease = 1 };

struct MacroEvent {
  uint32_t delayMs = 0;  // the pause that belongs to this step
  uint16_t keyId = 0;    // a KeyId
  uint16_t action = 0;   // 0 press, 1 release; values above 1 count as a press
  bool operator==(const MacroEvent&) const = default;
};
static_assert(sizeof(MacroEvent) == 8);
static_assert(offsetof(MacroEvent, delayMs) == 0 && offsetof(MacroEvent, keyId) == 4 &&
              offsetof(MacroEvent, action) == 6);

struct MacroRecord {
  char16_t name[kMacroNameUnits] = {};  // NUL-terminated UTF-16
  uint8_t repeatCount = 0;
  uint8_t reserved1 = 0;
  uint16_t isUnapplied = 0;  // 1 while only an editor knows the macro
  uint16_t reserved2 = 0;
  uint16_t macroId = 0;     // 1–100, unique within a list
  uint16_t eventCount = 0;  // 0–2000 (records from files may claim more)
  uint16_t reserved3 = 0;
  MacroEvent events[kMaxMacroEvents] = {};
};
static_assert(sizeof(MacroRecord) == 16512);
static_assert(offsetof(MacroRecord, name) == 0 && offsetof(MacroRecord, repeatCount) == 500 &&
              offsetof(MacroRecord, reserved1) == 501 &&
              offsetof(MacroRecord, isUnapplied) == 502 &&
              offsetof(MacroRecord, reserved2) == 504 && offsetof(MacroRecord, macroId) == 506 &&
              offsetof(MacroRecord, eventCount) == 508 && offsetof(MacroRecord, reserved3) == 510 &&
              offsetof(MacroRecord, events) == 512);
static_assert(std::endian::native == std::endian::little,
              "records are kept in memory in their file layout");

// The macro list in the order of the keyboard's macro area: a macro's index is its position
// in the key maps. At most kMaxMacros records.
using MacroList = std::vector<MacroRecord>;

// The units of the name before its terminator, never more than 249 (a record from a file
// may lack the terminator).
size_t MacroNameLength(const MacroRecord& macro);
std::u16string MacroName(const MacroRecord& macro);
// Stores name, cut to 249 units, and clears the rest of the field.
void SetMacroName(MacroRecord& macro, std::u16string_view name);
// The events that count: eventCount, never more than 2000.
int ValidEventCount(const MacroRecord& macro);

// `prefix` followed by `number` in decimal ("%s%d"), cut to a name's 249 units: the names of
// new macros and of macros read back without names.
std::u16string NumberedMacroName(std::u16string_view prefix, int number);
// The same with the language text of "MACRO_NEW_PREFIX" (macros/MacroNames.cpp).
std::u16string NewMacroName(int number);

// The index of the macro whose macroId is `macroId`; 0 when none has it.
int FindMacroPosition(const MacroList& list, uint16_t macroId);
// The macroId of the macro at `index`; 0 for an index outside the list.
uint16_t FindMacroIdAt(const MacroList& list, int index);
// The lowest identifier 1–100 that no macro of the list carries; 0 when all are taken.
uint16_t LowestUnusedMacroId(const MacroList& list);

}  // namespace raderu
