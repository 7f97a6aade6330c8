// Encoding the records of a profile into its key map and decoding a key map read from the
// keyboard. A record the keyboard cannot carry (a type it does not know, a media or function
// index outside the lists) keeps the key's default entry; an entry no record says the same as
// reads back as "disabled", except 05 05 x, which is always a keyboard function.
#include "keycodes/DeviceCode.h"
#include "keycodes/KeyLists.h"
#include "profiles/KeyMap.h"

namespace raderu {
namespace {

constexpr KeyMapEntry kNothing{0x00, 0x00, 0x00};

KeyMapEntry EncodeTargetKey(uint32_t target) {
  if (target > 0xFFFF) return {0x02, 0x02, 0x00};
  const auto k = static_cast<KeyId>(target);
  if (const uint8_t bit = ModifierBitOf(k); bit != 0) return {0x02, 0x01, bit};
  switch (k) {
    case 0x171:
      return {0x01, 0x01, 0x01};
    case 0x172:
      return {0x01, 0x01, 0x02};
    case 0x173:
      return {0x01, 0x01, 0x04};
    case 0x161:
      return {0x01, 0x05, 0x01};
    case 0x162:
      return {0x01, 0x05, 0xFF};
    default:
      break;
  }
  // System keys and keys without a code become a key that sends nothing.
  const KeyClassification c = ClassifyKey(k);
  return {0x02, 0x02, c.keyClass == KeyClass::Key ? c.code : uint8_t{0}};
}

KeyMapEntry EncodeMacro(uint32_t macroId, const MacroList& macros) {
  // An identifier no macro carries gives position 0; the macro editor turns such assignments
  // back to the default whenever it applies, so only profile files bring them here.
  int position = macroId <= 0xFFFF ? FindMacroPosition(macros, static_cast<uint16_t>(macroId)) : 0;
  if (position > 0xFF) position = 0;
  return {0x05, 0x01, static_cast<uint8_t>(position)};
}

KeyAssignment Assignment(AssignmentType type, uint32_t value = 0) {
  KeyAssignment a;
  a.type = static_cast<uint16_t>(type);
  a.value = value;
  return a;
}

KeyAssignment DecodeMouseEntry(const KeyMapEntry& e) {
  // Button combinations (01 01 03, ...) have no assignment that says the same.
  const KeyId k = DecodeDeviceCode(0x01, e.b1, e.b2);
  return k != 0 ? Assignment(AssignmentType::kKey, k) : Assignment(AssignmentType::kDisabled);
}

KeyAssignment DecodeKeyboardEntry(const KeyMapEntry& e) {
  KeyId k = 0;
  if (e.b1 == 0x02) {
    k = KeyOfKeyboardUsage(e.b2);
  } else if (e.b1 == 0x01) {
    k = KeyOfModifierBits(e.b2);
  }
  return k != 0 ? Assignment(AssignmentType::kKey, k) : Assignment(AssignmentType::kDisabled);
}

KeyAssignment DecodeFunctionEntry(const KeyMapEntry& e) {
  switch (e.b1) {
    case 0x01:
      return Assignment(AssignmentType::kMacro, e.b2 + 1u);
    case 0x02:
      return Assignment(AssignmentType::kStopMacro);
    case 0x05:
      // Every function index the keyboard holds, also one beyond our list: the encoder gives
      // such a key its default entry, where "disabled" would turn it dead on the next Apply.
      return Assignment(AssignmentType::kKeyboardFunction, e.b2);
    default:
      return Assignment(AssignmentType::kDisabled);
  }
}

}  // namespace

KeyMapEntry EncodeAssignment(const KeyAssignment& record, const KeyMapEntry& defaultEntry,
                             const MacroList& macros) {
  switch (static_cast<AssignmentType>(record.type)) {
    case AssignmentType::kDefault:
    case AssignmentType::kLaunch:
      return defaultEntry;
    case AssignmentType::kDisabled:
    case AssignmentType::kTextBlock:
      return kNothing;
    case AssignmentType::kKey:
      return EncodeTargetKey(record.value);
    case AssignmentType::kMacro:
      return EncodeMacro(record.value, macros);
    case AssignmentType::kStopMacro:
      return {0x05, 0x02, 0x00};
    case AssignmentType::kMedia: {
      if (record.value >= kMediaCount) return defaultEntry;
      const uint16_t usage = MediaAt(static_cast<int>(record.value)).usage;
      return {0x03, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8)};
    }
    case AssignmentType::kKeyboardFunction:
      if (record.value >= kKeyboardFunctionCount) return defaultEntry;
      return {0x05, 0x05, static_cast<uint8_t>(record.value)};
  }
  // Types the program never makes (foreign files) keep the key's own function.
  return defaultEntry;
}

KeyAssignment DecodeEntry(const KeyMapEntry& entry) {
  switch (entry.entryClass) {
    case 0x01:
      return DecodeMouseEntry(entry);
    case 0x02:
      return DecodeKeyboardEntry(entry);
    case 0x03: {
      const int media = MediaIndexOfUsage(entry.b1 + 256u * entry.b2);
      return media >= 0 ? Assignment(AssignmentType::kMedia, static_cast<uint32_t>(media))
                        : Assignment(AssignmentType::kDisabled);
    }
    case 0x05:
      return DecodeFunctionEntry(entry);
    default:
      return Assignment(AssignmentType::kDisabled);
  }
}

KeyMapBlock EncodeKeyMap(ConstAssignmentBlock block, const KeyMapBlock& defaultMap,
                         const MacroList& macros) {
  KeyMapBlock map = defaultMap;
  for (int i = 0; i < kKeyMapEntryCount; ++i) {
    const KeyId k = PositionKey(defaultMap, i);
    if (k == 0) continue;
    map.entries[i] = EncodeAssignment(block[CatalogueRow(k)], defaultMap.entries[i], macros);
  }
  return map;
}

void DecodeKeyMap(const KeyMapBlock& map, const KeyMapBlock& defaultMap, AssignmentBlock block) {
  ResetBlock(block);
  for (int i = 0; i < kKeyMapEntryCount; ++i) {
    if (map.entries[i] == defaultMap.entries[i]) continue;
    const KeyId k = PositionKey(defaultMap, i);
    if (k == 0) continue;
    // A G-key record keeps the G code the reset gave it.
    KeyAssignment& record = block[CatalogueRow(k)];
    const KeyAssignment decoded = DecodeEntry(map.entries[i]);
    record.type = decoded.type;
    record.value = decoded.value;
  }
}

}  // namespace raderu
