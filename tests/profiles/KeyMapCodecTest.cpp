/*
 * Tests the translation between a block of key assignment records and the keyboard's key map, a
 * table of three-byte entries (a class byte and two data bytes). EncodeKeyMap turns records into
 * entries, starting from a default map, and DecodeKeyMap turns entries back into records.
 * PositionKey ties each map position to the key whose record it carries. TestDefaultMap holds
 * positions of each form, including a key listed twice and positions that name no key.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "keycodes/KeyLists.h"
#include "macros/MacroArea.h"
#include "profiles/KeyMap.h"

namespace raderu {
namespace {

using Block = std::array<KeyAssignment, kRecordsPerBlock>;

// Class 02 with second byte 02 holds a keyboard usage in the third byte, 02 01 a modifier bit
// mask, and 06 A2 n the G key n.
constexpr int kPosA = 1;          // 02 02 04: A
constexpr int kPosAAgain = 2;     // A once more
constexpr int kPosShift = 3;      // 02 01 02: left Shift
constexpr int kPosG1 = 4;         // 06 A2 01
constexpr int kPosG18 = 5;        // 06 A2 12
constexpr int kPosPower = 6;      // 04 81 00
constexpr int kPosNothing = 7;    // 00 00 00
constexpr int kPosG19 = 8;        // 06 A2 13: no such key
constexpr int kPosPause = 9;      // 02 02 48
constexpr int kPosMacroSlot = 0;  // 05 00 00
constexpr int kPosUsage81 = 10;   // 02 02 81: a keyboard usage, not Power

// A default map with the forms a keyboard's map can hold.
KeyMapBlock TestDefaultMap() {
  // kPosNothing is never set and so keeps the map's default entry.
  KeyMapBlock map;
  map.entries[kPosMacroSlot] = {0x05, 0x00, 0x00};
  map.entries[kPosA] = {0x02, 0x02, 0x04};
  map.entries[kPosAAgain] = {0x02, 0x02, 0x04};
  map.entries[kPosShift] = {0x02, 0x01, 0x02};
  map.entries[kPosG1] = {0x06, 0xA2, 0x01};
  map.entries[kPosG18] = {0x06, 0xA2, 0x12};
  map.entries[kPosPower] = {0x04, 0x81, 0x00};
  map.entries[kPosG19] = {0x06, 0xA2, 0x13};
  map.entries[kPosPause] = {0x02, 0x02, 0x48};
  map.entries[kPosUsage81] = {0x02, 0x02, 0x81};
  return map;
}

Block DefaultBlock() {
  Block block;
  // ResetBlock gives every record its reset state, with G codes only in the G-key records; decoded
  // blocks are compared against this.
  ResetBlock(block);
  return block;
}

// Only type and value are set, the two fields the decoder writes; the other fields keep
// KeyAssignment's defaults.
KeyAssignment Record(AssignmentType type, uint32_t value = 0) {
  KeyAssignment a;
  a.type = static_cast<uint16_t>(type);
  a.value = value;
  return a;
}

// Identifiers are given in list order, so an identifier's place in `ids` is its macro's position:
// with {3, 7}, macro 7 is at position 1.
MacroList MacrosWithIds(std::initializer_list<uint16_t> ids) {
  MacroList list(ids.size());
  size_t i = 0;
  for (uint16_t id : ids) list[i++].macroId = id;
  return list;
}

TEST(KeyMap, PositionKeys) {
  const KeyMapBlock map = TestDefaultMap();
  // Both positions holding 02 02 04 name key 0x01E, so one key can own several positions.
  EXPECT_EQ(PositionKey(map, kPosA), 0x01E);
  EXPECT_EQ(PositionKey(map, kPosAAgain), 0x01E);
  EXPECT_EQ(PositionKey(map, kPosShift), 0x02A);
  EXPECT_EQ(PositionKey(map, kPosG1), 0x200);
  EXPECT_EQ(PositionKey(map, kPosG18), 0x211);
  // 04 81 00 is Power's position, while 02 02 81 names no key: the class and second byte count,
  // not the third byte alone.
  EXPECT_EQ(PositionKey(map, kPosPower), 0x15E);
  EXPECT_EQ(PositionKey(map, kPosPause), 0x045);
  EXPECT_EQ(PositionKey(map, kPosMacroSlot), 0);
  EXPECT_EQ(PositionKey(map, kPosNothing), 0);
  EXPECT_EQ(PositionKey(map, kPosG19), 0);
  EXPECT_EQ(PositionKey(map, kPosUsage81), 0);
  // A position outside 0 to kKeyMapEntryCount - 1 gives 0 rather than a read past the map.
  EXPECT_EQ(PositionKey(map, -1), 0);
  EXPECT_EQ(PositionKey(map, kKeyMapEntryCount), 0);

  const KeyMapBlock& factory = BuiltInDefaultKeyMap();
  EXPECT_EQ(PositionKey(factory, 8), 0x001);   // 02 02 29: Esc
  EXPECT_EQ(PositionKey(factory, 45), 0x138);  // 02 01 40: right Alt
  EXPECT_EQ(PositionKey(factory, 53), 0);      // 05 02 02
  EXPECT_EQ(PositionKey(factory, 62), 0x045);  // 02 02 48: Pause
}

TEST(KeyMap, WireBytes) {
  const KeyMapBlock& factory = BuiltInDefaultKeyMap();
  // KeyMapBytes lays entries out three bytes each, entry i at byte 3*i: position 8 starts at byte
  // 24 and holds 02 02 29.
  const auto bytes = KeyMapBytes(factory);
  EXPECT_EQ(bytes[0], 0x05);
  EXPECT_EQ(bytes[3 * 8], 0x02);
  EXPECT_EQ(bytes[3 * 8 + 1], 0x02);
  EXPECT_EQ(bytes[3 * 8 + 2], 0x29);
  EXPECT_EQ(bytes[3 * 62 + 2], 0x48);
  EXPECT_EQ(bytes[3 * 63], 0x00);
  // KeyMapFromBytes inverts KeyMapBytes, so the factory map comes back unchanged.
  EXPECT_EQ(KeyMapFromBytes(bytes), factory);
}

TEST(KeyMap, KeyboardDefaultMapStartsBuiltInAndIsReplaced) {
  // The keyboard's default map is shared state: this check holds only if no earlier test left
  // another map in place, and the last line restores the built-in map for the tests after it.
  EXPECT_EQ(KeyboardDefaultKeyMap(), BuiltInDefaultKeyMap());
  SetKeyboardDefaultKeyMap(TestDefaultMap());
  EXPECT_EQ(KeyboardDefaultKeyMap(), TestDefaultMap());
  SetKeyboardDefaultKeyMap(BuiltInDefaultKeyMap());
}

TEST(KeyMapEncode, EachAssignment) {
  // kDefault stands for the position's entry in the default map, which every case that must leave
  // the key as it was expects.
  const KeyMapEntry kDefault{0x02, 0x02, 0x04};
  const MacroList macros = MacrosWithIds({3, 7});
  struct Case {
    const char* what;
    KeyAssignment record;
    KeyMapEntry expected;
  };
  // Default and launch keep the default entry, while disabled and text block empty it. A key with
  // no code in these forms, such as Power, pan left or 0x1011D (not cut to 0x011D), gives 02 02
  // 00. Macros are written by their position in `macros`, so id 7 gives 05 01 01, and id 9, which
  // is not in the list, or 0x10007 gives 05 01 00. Media 18, functions 11 and 0x105, and types 9
  // and 0xFFFF fall back to the default entry.
  for (const Case& c : std::vector<Case>{
           {"default", Record(AssignmentType::kDefault), kDefault},
           {"launch a program", Record(AssignmentType::kLaunch, 40), kDefault},
           {"disabled", Record(AssignmentType::kDisabled), {0, 0, 0}},
           {"text block", Record(AssignmentType::kTextBlock, 40), {0, 0, 0}},
           {"left Shift", Record(AssignmentType::kKey, 0x02A), {0x02, 0x01, 0x02}},
           {"right Windows", Record(AssignmentType::kKey, 0x15C), {0x02, 0x01, 0x80}},
           {"right Shift", Record(AssignmentType::kKey, 0x036), {0x02, 0x01, 0x20}},
           {"mouse left", Record(AssignmentType::kKey, 0x171), {0x01, 0x01, 0x01}},
           {"mouse right", Record(AssignmentType::kKey, 0x172), {0x01, 0x01, 0x02}},
           {"mouse middle", Record(AssignmentType::kKey, 0x173), {0x01, 0x01, 0x04}},
           {"wheel up", Record(AssignmentType::kKey, 0x161), {0x01, 0x05, 0x01}},
           {"wheel down", Record(AssignmentType::kKey, 0x162), {0x01, 0x05, 0xFF}},
           {"B", Record(AssignmentType::kKey, 0x030), {0x02, 0x02, 0x05}},
           {"Calc", Record(AssignmentType::kKey, 0x121), {0x02, 0x02, 0xC4}},
           {"Power", Record(AssignmentType::kKey, 0x15E), {0x02, 0x02, 0x00}},
           {"pan left (no code)", Record(AssignmentType::kKey, 0x16E), {0x02, 0x02, 0x00}},
           {"no key", Record(AssignmentType::kKey, 0x09D), {0x02, 0x02, 0x00}},
           {"value above 16 bits", Record(AssignmentType::kKey, 0x1011D), {0x02, 0x02, 0x00}},
           {"macro 7", Record(AssignmentType::kMacro, 7), {0x05, 0x01, 0x01}},
           {"macro 3", Record(AssignmentType::kMacro, 3), {0x05, 0x01, 0x00}},
           {"deleted macro", Record(AssignmentType::kMacro, 9), {0x05, 0x01, 0x00}},
           {"macro id above 16 bits", Record(AssignmentType::kMacro, 0x10007), {0x05, 0x01, 0x00}},
           {"stop macro", Record(AssignmentType::kStopMacro), {0x05, 0x02, 0x00}},
           {"media 6", Record(AssignmentType::kMedia, 6), {0x03, 0xE9, 0x00}},
           {"media 8", Record(AssignmentType::kMedia, 8), {0x03, 0x23, 0x02}},
           {"media 17", Record(AssignmentType::kMedia, 17), {0x03, 0x8A, 0x01}},
           {"media 18", Record(AssignmentType::kMedia, 18), kDefault},
           {"function 0", Record(AssignmentType::kKeyboardFunction, 0), {0x05, 0x05, 0x00}},
           {"function 10", Record(AssignmentType::kKeyboardFunction, 10), {0x05, 0x05, 0x0A}},
           {"function 11", Record(AssignmentType::kKeyboardFunction, 11), kDefault},
           {"function 0x105", Record(AssignmentType::kKeyboardFunction, 0x105), kDefault},
           {"type 9", Record(static_cast<AssignmentType>(9), 1), kDefault},
           {"type 0xFFFF", Record(static_cast<AssignmentType>(0xFFFF), 1), kDefault},
       }) {
    SCOPED_TRACE(c.what);
    // Media indices become 16-bit codes sent low byte first: media 8 gives 23 02, that is 0x0223.
    EXPECT_EQ(EncodeAssignment(c.record, kDefault, macros), c.expected);
  }
}

TEST(KeyMapEncode, AllDefaultBlockGivesExactlyTheDefaultMap) {
  const Block block = DefaultBlock();
  // An all-default block must reproduce the given default map byte for byte, including positions
  // that name no key.
  EXPECT_EQ(EncodeKeyMap(block, BuiltInDefaultKeyMap(), {}), BuiltInDefaultKeyMap());
  EXPECT_EQ(EncodeKeyMap(block, TestDefaultMap(), {}), TestDefaultMap());
}

TEST(KeyMapEncode, PositionsWithoutAKeyAreNeverChanged) {
  Block block;
  // With every record disabled, each position that names a key is emptied to 00 00 00 and each
  // other position keeps its default entry.
  block.fill(Record(AssignmentType::kDisabled));
  const KeyMapBlock map = EncodeKeyMap(block, TestDefaultMap(), {});
  for (int i = 0; i < kKeyMapEntryCount; ++i) {
    SCOPED_TRACE(i);
    const bool hasKey = PositionKey(TestDefaultMap(), i) != 0;
    EXPECT_EQ(map.entries[i], hasKey ? KeyMapEntry{} : TestDefaultMap().entries[i]);
  }
  // The macro slot, G19 and usage 0x81 are checked by value: none names a key, so all three stay
  // as they were.
  EXPECT_EQ(map.entries[kPosMacroSlot], (KeyMapEntry{0x05, 0x00, 0x00}));
  EXPECT_EQ(map.entries[kPosG19], (KeyMapEntry{0x06, 0xA2, 0x13}));
  EXPECT_EQ(map.entries[kPosUsage81], (KeyMapEntry{0x02, 0x02, 0x81}));
}

TEST(KeyMapEncode, RecordsGoToTheirKeysPositionsAndDuplicatesGetTheSameEntry) {
  Block block = DefaultBlock();
  // A record is found through CatalogueRow; both of A's positions must then get B's entry, 02 02
  // 05.
  block[CatalogueRow(0x01E)] = Record(AssignmentType::kKey, 0x030);
  // G-key records sit at kGKeyRecordBase plus the G number minus one: G1 at +0, G18 at +17.
  block[kGKeyRecordBase] = Record(AssignmentType::kMacro, 7);
  block[kGKeyRecordBase + 17] = Record(AssignmentType::kMedia, 6);
  KeyMapBlock expected = TestDefaultMap();
  expected.entries[kPosA] = {0x02, 0x02, 0x05};
  expected.entries[kPosAAgain] = {0x02, 0x02, 0x05};
  expected.entries[kPosG1] = {0x05, 0x01, 0x01};
  expected.entries[kPosG18] = {0x03, 0xE9, 0x00};
  EXPECT_EQ(EncodeKeyMap(block, TestDefaultMap(), MacrosWithIds({3, 7})), expected);
}

struct DecodeCase {
  KeyMapEntry entry;
  AssignmentType type;
  uint32_t value;
};

TEST(KeyMapDecode, EveryEntryClass) {
  // Macro entries decode to their position plus one (05 01 04 gives 5, and FF gives 256). Stop
  // macro ignores the third byte, and any 05 05 x keeps x as the function. The modifier mask 22
  // has two bits and gives left Shift, and usage E5 gives right Shift. Unknown media, mouse bits,
  // usages, classes and second bytes become disabled.
  for (const DecodeCase& c : std::vector<DecodeCase>{
           {{0x05, 0x01, 0x04}, AssignmentType::kMacro, 5},
           {{0x05, 0x01, 0xFF}, AssignmentType::kMacro, 256},
           {{0x05, 0x02, 0x07}, AssignmentType::kStopMacro, 0},
           {{0x05, 0x05, 0x03}, AssignmentType::kKeyboardFunction, 3},
           {{0x05, 0x05, 0x0A}, AssignmentType::kKeyboardFunction, 10},
           {{0x05, 0x05, 0x0B}, AssignmentType::kKeyboardFunction, 11},
           {{0x05, 0x05, 0xFF}, AssignmentType::kKeyboardFunction, 255},
           {{0x05, 0x03, 0x00}, AssignmentType::kDisabled, 0},
           {{0x05, 0x00, 0x00}, AssignmentType::kDisabled, 0},
           {{0x03, 0x23, 0x02}, AssignmentType::kMedia, 8},
           {{0x03, 0xE9, 0x00}, AssignmentType::kMedia, 6},
           {{0x03, 0x34, 0x12}, AssignmentType::kDisabled, 0},
           {{0x03, 0x00, 0x00}, AssignmentType::kDisabled, 0},
           {{0x01, 0x01, 0x01}, AssignmentType::kKey, 0x171},
           {{0x01, 0x01, 0x02}, AssignmentType::kKey, 0x172},
           {{0x01, 0x01, 0x04}, AssignmentType::kKey, 0x173},
           {{0x01, 0x05, 0x01}, AssignmentType::kKey, 0x161},
           {{0x01, 0x05, 0xFF}, AssignmentType::kKey, 0x162},
           {{0x01, 0x01, 0x03}, AssignmentType::kDisabled, 0},
           {{0x01, 0x01, 0x00}, AssignmentType::kDisabled, 0},
           {{0x01, 0x05, 0x02}, AssignmentType::kDisabled, 0},
           {{0x01, 0x02, 0x01}, AssignmentType::kDisabled, 0},
           {{0x02, 0x02, 0x05}, AssignmentType::kKey, 0x030},
           {{0x02, 0x02, 0x48}, AssignmentType::kKey, 0x045},
           {{0x02, 0x02, 0xE5}, AssignmentType::kKey, 0x036},
           {{0x02, 0x02, 0xC4}, AssignmentType::kKey, 0x121},
           {{0x02, 0x02, 0x00}, AssignmentType::kDisabled, 0},
           {{0x02, 0x02, 0xFF}, AssignmentType::kDisabled, 0},
           {{0x02, 0x02, 0x81}, AssignmentType::kDisabled, 0},  // not Power
           {{0x02, 0x02, 0xF1}, AssignmentType::kDisabled, 0},  // not the left button
           {{0x02, 0x01, 0x22}, AssignmentType::kKey, 0x02A},
           {{0x02, 0x01, 0x80}, AssignmentType::kKey, 0x15C},
           {{0x02, 0x01, 0x00}, AssignmentType::kDisabled, 0},
           {{0x02, 0x03, 0x04}, AssignmentType::kDisabled, 0},
           {{0x00, 0x00, 0x00}, AssignmentType::kDisabled, 0},
           {{0x04, 0x81, 0x00}, AssignmentType::kDisabled, 0},
           {{0x06, 0xA2, 0x01}, AssignmentType::kDisabled, 0},
           {{0x07, 0x01, 0x02}, AssignmentType::kDisabled, 0},
           {{0xFF, 0xFF, 0xFF}, AssignmentType::kDisabled, 0},
       }) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.entry.entryClass) << " " << int(c.entry.b1) << " " << int(c.entry.b2));
    // Only A's first position gets the entry; the second keeps its default entry, which does not
    // override the change.
    KeyMapBlock map = TestDefaultMap();
    map.entries[kPosA] = c.entry;
    Block block = DefaultBlock();
    DecodeKeyMap(map, TestDefaultMap(), block);
    Block expected = DefaultBlock();
    expected[CatalogueRow(0x01E)] = Record(c.type, c.value);
    EXPECT_EQ(block, expected);
  }
}

TEST(KeyMapDecode, DefaultMapLeavesTheDefaultsAndOverwritesEverythingElse) {
  Block block;
  block.fill(Record(AssignmentType::kMacro, 3));
  // Decoding the default map overwrites every record, even those of keys with no position in the
  // map, so nothing of the macro 3 fill survives.
  DecodeKeyMap(TestDefaultMap(), TestDefaultMap(), block);
  EXPECT_EQ(block, DefaultBlock());

  block.fill(Record(AssignmentType::kMacro, 3));
  DecodeKeyMap(BuiltInDefaultKeyMap(), BuiltInDefaultKeyMap(), block);
  EXPECT_EQ(block, DefaultBlock());
}

TEST(KeyMapDecode, GKeyRecordsKeepTheirGCodes) {
  KeyMapBlock map = TestDefaultMap();
  // 05 01 00 on G1 decodes as macro 1 (position 0 plus one), and 00 00 00 on G18 decodes as
  // disabled.
  map.entries[kPosG1] = {0x05, 0x01, 0x00};
  map.entries[kPosG18] = {0x00, 0x00, 0x00};
  Block block = DefaultBlock();
  DecodeKeyMap(map, TestDefaultMap(), block);
  Block expected = DefaultBlock();
  expected[kGKeyRecordBase].type = static_cast<uint16_t>(AssignmentType::kMacro);
  expected[kGKeyRecordBase].value = 1;
  expected[kGKeyRecordBase + 17].type = static_cast<uint16_t>(AssignmentType::kDisabled);
  // Decoding writes only type and value, so aux keeps G1's code from the reset.
  EXPECT_EQ(expected[kGKeyRecordBase].aux, 0x0301);
  EXPECT_EQ(block, expected);
}

TEST(KeyMapDecode, PositionsWithoutAKeyChangeNoRecord) {
  KeyMapBlock map = TestDefaultMap();
  // Changes on the macro slot, on kPosNothing and on G19 are ignored, since none of those
  // positions names a key.
  map.entries[kPosMacroSlot] = {0x02, 0x02, 0x05};
  map.entries[kPosNothing] = {0x05, 0x01, 0x00};
  map.entries[kPosG19] = {0x00, 0x00, 0x00};
  Block block = DefaultBlock();
  DecodeKeyMap(map, TestDefaultMap(), block);
  EXPECT_EQ(block, DefaultBlock());
}

TEST(KeyMapDecode, OfAKeyListedTwiceTheLaterChangedPositionWins) {
  KeyMapBlock map = TestDefaultMap();
  // Both of A's positions differ from the default, and the later one, 02 02 06, wins, giving key
  // 0x02E.
  map.entries[kPosA] = {0x02, 0x02, 0x05};
  map.entries[kPosAAgain] = {0x02, 0x02, 0x06};
  Block block = DefaultBlock();
  DecodeKeyMap(map, TestDefaultMap(), block);
  EXPECT_EQ(block[CatalogueRow(0x01E)], Record(AssignmentType::kKey, 0x02E));

  // Once the later position is back at its default entry, the changed earlier one, B, wins and
  // overwrites the record read before.
  map.entries[kPosAAgain] = TestDefaultMap().entries[kPosAAgain];
  DecodeKeyMap(map, TestDefaultMap(), block);
  EXPECT_EQ(block[CatalogueRow(0x01E)], Record(AssignmentType::kKey, 0x030));
}

// A keyboard function the program's list does not know (05 05 x, x above 10) reads back as
// that function, and an Apply gives the key its default entry rather than turning it dead.
TEST(KeyMapRoundTrip, AnUnknownKeyboardFunctionBecomesTheDefaultEntryNotNothing) {
  // 0x0B, 0x40 and 0xFF all lie past the last function the encoder accepts, 10.
  for (uint8_t index : {uint8_t{0x0B}, uint8_t{0x40}, uint8_t{0xFF}}) {
    SCOPED_TRACE(index);
    KeyMapBlock map = TestDefaultMap();
    map.entries[kPosA] = {0x05, 0x05, index};
    Block block = DefaultBlock();
    DecodeKeyMap(map, TestDefaultMap(), block);
    EXPECT_EQ(block[CatalogueRow(0x01E)], Record(AssignmentType::kKeyboardFunction, index));

    // On Apply, an unknown function writes the default entry to both of A's positions, not 00 00
    // 00.
    const KeyMapBlock written = EncodeKeyMap(block, TestDefaultMap(), {});
    EXPECT_EQ(written.entries[kPosA], (KeyMapEntry{0x02, 0x02, 0x04}));
    EXPECT_EQ(written.entries[kPosAAgain], (KeyMapEntry{0x02, 0x02, 0x04}));
  }
}

// Encoding a record at a position and decoding the map gives the record back.
void ExpectRoundTrip(const KeyAssignment& record, const KeyAssignment& expected,
                     uint16_t recordIndex, const MacroList& macros = {}) {
  // Only type and value are copied, so a G-key record keeps its code from the reset.
  Block block = DefaultBlock();
  block[recordIndex].type = record.type;
  block[recordIndex].value = record.value;
  const KeyMapBlock map = EncodeKeyMap(block, TestDefaultMap(), macros);
  Block decoded = DefaultBlock();
  DecodeKeyMap(map, TestDefaultMap(), decoded);
  EXPECT_EQ(decoded[recordIndex].type, expected.type);
  EXPECT_EQ(decoded[recordIndex].value, expected.value);
}

TEST(KeyMapRoundTrip, EveryAssignmentOfTheKeySettingDialog) {
  for (uint16_t recordIndex : {CatalogueRow(0x01E), uint16_t{kGKeyRecordBase}}) {
    SCOPED_TRACE(recordIndex);
    ExpectRoundTrip(Record(AssignmentType::kDefault), Record(AssignmentType::kDefault),
                    recordIndex);
    for (uint16_t p = 0; p < kKeyChoiceCount; ++p) {
      const KeyId k = KeyAtListPosition(p);
      // The dialog never gives a key itself; Break and Pause send the same code.
      if (CatalogueRow(k) == recordIndex) continue;
      const KeyId back = k == 0x146 ? 0x045 : k;
      SCOPED_TRACE(k);
      ExpectRoundTrip(Record(AssignmentType::kKey, k), Record(AssignmentType::kKey, back),
                      recordIndex);
    }
    for (int i = 0; i < kMouseChoiceCount; ++i) {
      const KeyId k = MouseChoiceAt(i).key;
      ExpectRoundTrip(Record(AssignmentType::kKey, k), Record(AssignmentType::kKey, k),
                      recordIndex);
    }
    for (uint32_t i = 0; i < kMediaCount; ++i) {
      ExpectRoundTrip(Record(AssignmentType::kMedia, i), Record(AssignmentType::kMedia, i),
                      recordIndex);
    }
    for (uint32_t i = 0; i < kKeyboardFunctionCount; ++i) {
      ExpectRoundTrip(Record(AssignmentType::kKeyboardFunction, i),
                      Record(AssignmentType::kKeyboardFunction, i), recordIndex);
    }
    ExpectRoundTrip(Record(AssignmentType::kStopMacro), Record(AssignmentType::kStopMacro),
                    recordIndex);
  }
}

TEST(KeyMapRoundTrip, MacroAssignmentsFindTheirMacroInTheDecodedArea) {
  // The store's identifiers need not be positions; the keyboard only knows positions, and
  // macros decoded from its area are numbered by position.
  MacroList macros = MacrosWithIds({5, 2, 9});
  SetMacroName(macros[0], u"first");
  SetMacroName(macros[1], u"second");
  SetMacroName(macros[2], u"third");
  const MacroAreaSize size = MeasureMacroArea(macros);
  std::vector<uint8_t> area(size.withNames);
  ASSERT_EQ(BuildMacroArea(macros, area, true), 1);
  const MacroList decodedMacros = DecodeMacroArea(area, u"M");

  for (const MacroRecord& macro : macros) {
    SCOPED_TRACE(macro.macroId);
    Block block = DefaultBlock();
    block[CatalogueRow(0x01E)] = Record(AssignmentType::kMacro, macro.macroId);
    Block decoded = DefaultBlock();
    // Id 2, for example, is at position 1, encodes as 05 01 01 and decodes to value 2, which
    // FindMacroPosition must resolve to the macro named second in the decoded list.
    DecodeKeyMap(EncodeKeyMap(block, TestDefaultMap(), macros), TestDefaultMap(), decoded);
    const KeyAssignment& back = decoded[CatalogueRow(0x01E)];
    ASSERT_EQ(back.type, static_cast<uint16_t>(AssignmentType::kMacro));
    const int position = FindMacroPosition(decodedMacros, static_cast<uint16_t>(back.value));
    EXPECT_EQ(MacroName(decodedMacros[position]), MacroName(macro));
  }
}

}  // namespace
}  // namespace raderu
