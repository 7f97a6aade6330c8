#pragma once
// The key map of one onboard profile as the keyboard stores it, and the conversions between
// it and the key-assignment records of the profile store.
//
// A key map is 126 entries of 3 bytes {class, b1, b2}. The position of an entry stands for a
// physical key; which one is told by the keyboard's default key map, read from the keyboard
// on every attach. Entries: 00 00 00 nothing; 01 01 bits mouse button; 01 05 01/FF wheel;
// 02 01 bits modifier; 02 02 code keyboard key; 03 lo hi consumer usage; 04 code 00 system;
// 05 01 p play macro at position p; 05 02 00 stop macro; 05 05 f keyboard function f;
// 06 A2 n G key n.
#include <array>
#include <cstdint>
#include <span>

#include "keycodes/KeyCatalogue.h"
#include "macros/Macro.h"
#include "profiles/KeyAssignment.h"

namespace raderu {

inline constexpr int kKeyMapEntryCount = 126;
inline constexpr size_t kKeyMapSize = 378;

struct KeyMapEntry {
  uint8_t entryClass = 0;
  uint8_t b1 = 0;
  uint8_t b2 = 0;
  bool operator==(const KeyMapEntry&) const = default;
};
static_assert(sizeof(KeyMapEntry) == 3);

struct KeyMapBlock {
  std::array<KeyMapEntry, kKeyMapEntryCount> entries{};
  bool operator==(const KeyMapBlock&) const = default;
};
static_assert(sizeof(KeyMapBlock) == kKeyMapSize);

// The wire form, byte for byte.
std::array<uint8_t, kKeyMapSize> KeyMapBytes(const KeyMapBlock& map);
KeyMapBlock KeyMapFromBytes(std::span<const uint8_t, kKeyMapSize> bytes);

// The keyboard's factory key map, used until one has been read from the keyboard.
const KeyMapBlock& BuiltInDefaultKeyMap();

// The keyboard's default key map, one copy for all profiles: the built-in map until a read
// from the keyboard replaces it. Safe to use from any thread.
KeyMapBlock KeyboardDefaultKeyMap();
void SetKeyboardDefaultKeyMap(const KeyMapBlock& map);

// The key a position stands for: the key its default entry names (a catalogue key or a G
// key); 0 when it names none, and then the program never changes that position.
KeyId PositionKey(const KeyMapBlock& defaultMap, int position);

// The key map of one profile from the 512 records of its block. Macro assignments refer to
// a macro by identifier; `macros` is the list the macro area is built from, which gives each
// macro its position.
KeyMapBlock EncodeKeyMap(ConstAssignmentBlock block, const KeyMapBlock& defaultMap,
                         const MacroList& macros);

// Replaces the records of a block by the assignments a key map read from the keyboard holds.
void DecodeKeyMap(const KeyMapBlock& map, const KeyMapBlock& defaultMap, AssignmentBlock block);

// The one entry a record gives its key's positions; `defaultEntry` where the record keeps the
// key's default function.
KeyMapEntry EncodeAssignment(const KeyAssignment& record, const KeyMapEntry& defaultEntry,
                             const MacroList& macros);
// The assignment an entry that differs from the default entry stands for: type, value.
KeyAssignment DecodeEntry(const KeyMapEntry& entry);

}  // namespace raderu
