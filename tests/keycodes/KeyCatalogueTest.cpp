/*
 * Checks the key catalogue: the table that maps each key id to a row holding its device code,
 * virtual key, text key and position in the key choice list, together with the lookups built on
 * it. KeyedKeys collects the ids of rows that hold a key. Most tests iterate it to check a
 * property row by row, then add spot cases for edges such as key 0, G keys, unknown ids and device
 * codes shared by two rows. The last two tests cover the media, consumer, keyboard-function and
 * mouse lists from KeyLists, checking that each entry agrees with its catalogue row.
 */
#include "keycodes/KeyCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "keycodes/KeyLists.h"

namespace raderu {
namespace {

// Scans every row rather than a key range, so keys come out in row order. Rows that IsCatalogueKey
// rejects, such as row 0, are left out.
std::vector<KeyId> KeyedKeys() {
  std::vector<KeyId> keys;
  for (uint16_t row = 0; row < kCatalogueRowCount; ++row) {
    if (IsCatalogueKey(KeyIdOfRow(row))) keys.push_back(KeyIdOfRow(row));
  }
  return keys;
}

TEST(KeyCatalogueTable, HoldsTheKeyedRowsAndEveryKeyResolves) {
  const std::vector<KeyId> keys = KeyedKeys();
  // The count must equal kKeyedRowCount, so a row added to the table without updating that
  // constant fails here.
  EXPECT_EQ(keys.size(), static_cast<size_t>(kKeyedRowCount));
  for (KeyId k : keys) {
    SCOPED_TRACE(k);
    // Row and id conversions must be inverses. KeyInfoOf must return the table entry itself, which
    // the address comparison checks.
    EXPECT_EQ(KeyIdOfRow(CatalogueRow(k)), k);
    EXPECT_EQ(&KeyInfoOf(k), &CatalogueEntry(CatalogueRow(k)));
    EXPECT_NE(KeyInfoOf(k).virtualKey, 0);
    // F13 is the only key without a name of its own.
    EXPECT_EQ(KeyInfoOf(k).textKey.empty(), k == 0x064);
  }
  // Row 0 is addressable but holds no key and has device code 0. CatalogueEntry(256) must still
  // return an entry, and that entry has no list position.
  EXPECT_FALSE(IsCatalogueKey(0));
  EXPECT_EQ(CatalogueEntry(0).deviceCode, 0);
  EXPECT_EQ(CatalogueEntry(256).listPosition, kNotInList);
}

// Groups keyed rows by nonzero device code. Only two codes may hold two keys, and within each
// group the first key in row order is the one KeyOfCode returns.
TEST(KeyCatalogueTable, OnlyTheKnownKeysShareADeviceCode) {
  std::map<uint8_t, std::vector<KeyId>> byCode;
  for (KeyId k : KeyedKeys()) {
    if (KeyInfoOf(k).deviceCode != 0) byCode[KeyInfoOf(k).deviceCode].push_back(k);
  }
  for (const auto& [code, keys] : byCode) {
    SCOPED_TRACE(code);
    if (code == 0x48) {
      EXPECT_EQ(keys, (std::vector<KeyId>{0x045, 0x146}));  // Pause, Break
    } else if (code == 0xE5) {
      EXPECT_EQ(keys, (std::vector<KeyId>{0x036, 0x136}));  // right Shift twice
    } else {
      EXPECT_EQ(keys.size(), 1u);
    }
  }
}

// The key choice list, by the text keys of its keys (without "IDS_KEYBOARD_").
const char* const kChoiceList[kKeyChoiceCount] = {
    "A",         "B",     "C",        "D",         "E",          "F",       "G",        "H",
    "I",         "J",     "K",        "L",         "M",          "N",       "O",        "P",
    "Q",         "R",     "S",        "T",         "U",          "V",       "W",        "X",
    "Y",         "Z",     "1",        "2",         "3",          "4",       "5",        "6",
    "7",         "8",     "9",        "0",         "ENTER",      "ESC",     "BS",       "TAB",
    "SPACE",     "MINUS", "EQU",      "SB1",       "SB2",        "AV",      "SEM",      "QUOT",
    "AID1",      "COMMA", "PER",      "VIR",       "F1",         "F2",      "F3",       "F4",
    "F5",        "F6",    "F7",       "F8",        "F9",         "F10",     "F11",      "F12",
    "PRINT",     "PAUSE", "BREAK",    "INSERT",    "DELETE",     "HOME",    "END",      "PAGE_UP",
    "PAGE_DOWN", "UP",    "DOWN",     "LEFT",      "RIGHT",      "SCROLL",  "CAPS",     "NUM",
    "S_VIR",     "S_AST", "S_MINUS",  "S_PLUS",    "S_ENTER",    "S_1",     "S_2",      "S_3",
    "S_4",       "S_5",   "S_6",      "S_7",       "S_8",        "S_9",     "S_0",      "S_DEL",
    "K45",       "APP",   "LCTRL",    "LSHIFT",    "LALT",       "LWIN",    "RCTRL",    "RSHIFT",
    "RALT",      "RWIN",  "MOU_LEFT", "MOU_RIGHT", "MOU_MIDDLE", "ROLL_UP", "ROLL_DOWN"};

// Walks the choice list by position. Each key must carry the expected text key and report that
// same position back, so moving a row or a position shows up as a mismatch.
TEST(KeyCatalogueTable, ListPositionsFormTheKeyChoiceListInOrder) {
  for (uint16_t p = 0; p < kKeyChoiceCount; ++p) {
    SCOPED_TRACE(p);
    const KeyId k = KeyAtListPosition(p);
    EXPECT_EQ(KeyInfoOf(k).textKey, std::string("IDS_KEYBOARD_") + kChoiceList[p]);
    EXPECT_EQ(ListPositionOf(k), p);
  }
  // Every other row with a position is an alias of the first one (right Shift).
  std::set<KeyId> aliases;
  // Checks the reverse direction. A keyed row whose position points at a different key is an alias
  // and must share that key's text. 0x136 must be the only alias.
  for (KeyId k : KeyedKeys()) {
    const uint16_t p = ListPositionOf(k);
    if (p == kNotInList) continue;
    ASSERT_LT(p, kKeyChoiceCount);
    if (KeyAtListPosition(p) != k) {
      aliases.insert(k);
      EXPECT_EQ(KeyInfoOf(k).textKey, KeyInfoOf(KeyAtListPosition(p)).textKey);
    }
  }
  EXPECT_EQ(aliases, (std::set<KeyId>{0x136}));
}

// Ids 0x000–0x07F use rows 0–127, and 0x100–0x17F use rows 128–255, so 0x11C lands at 128 + 0x1C =
// 156. G keys continue from 256, so 0x211 is 256 + 0x11 = 273.
TEST(KeyCatalogue, RowsAndRecordIndexes) {
  struct Case {
    KeyId key;
    uint16_t row;
  };
  for (const Case& c : std::vector<Case>{{0x000, 0},
                                         {0x01E, 30},
                                         {0x07F, 127},
                                         {0x100, 128},
                                         {0x11C, 156},
                                         {0x11D, 157},
                                         {0x17F, 255},
                                         {0x200, 256},
                                         {0x211, 273}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(CatalogueRow(c.key), c.row);
    // The reverse check runs only for rows inside the catalogue, so G-key rows are checked in one
    // direction only.
    if (c.row < kCatalogueRowCount) {
      EXPECT_EQ(KeyIdOfRow(c.row), c.key);
    }
  }
}

TEST(KeyCatalogue, KeysOutsideTheKeyRangesBorrowNoRow) {
  // 0x09D has the record index of right Ctrl but is no key.
  EXPECT_EQ(CatalogueRow(0x09D), CatalogueRow(0x11D));
  // Ids outside the keyed ranges, including G keys and 0xFFFF, must get neither a class nor a list
  // position.
  for (KeyId k : {0x09D, 0x0C0, 0x1FF, 0x200, 0x211, 0xFFFF}) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(IsCatalogueKey(static_cast<KeyId>(k)));
    EXPECT_EQ(ClassifyKey(static_cast<KeyId>(k)), (KeyClassification{KeyClass::None, 0}));
    EXPECT_EQ(ListPositionOf(static_cast<KeyId>(k)), kNotInList);
  }
  // G keys are exactly 0x200–0x211, and both bounds are tested from each side.
  EXPECT_TRUE(IsGKey(0x200));
  EXPECT_TRUE(IsGKey(0x211));
  EXPECT_FALSE(IsGKey(0x1FF));
  EXPECT_FALSE(IsGKey(0x212));
}

// Position 103 holds 0x036, the first right Shift row, and 0x136 reports that same position.
// Position 111 and kNotInList give no key, and 0x130 has no position inside the choice list.
TEST(KeyCatalogue, ListPositions) {
  EXPECT_EQ(KeyAtListPosition(0), 0x01E);
  EXPECT_EQ(KeyAtListPosition(103), 0x036);
  EXPECT_EQ(KeyAtListPosition(110), 0x162);
  EXPECT_EQ(KeyAtListPosition(111), 0);
  EXPECT_EQ(KeyAtListPosition(kNotInList), 0);
  EXPECT_GT(ListPositionOf(0x130), 110);
  EXPECT_EQ(ListPositionOf(0x136), 103);
}

// ClassifyKey pairs a class with the code that is sent. Mouse buttons and the wheel get codes from
// 0xF1, keys get their key code, and system keys get their system code. Rows without an event
// form, such as 0x16E and F13, get None with code 0.
TEST(KeyCatalogue, ClassifyKey) {
  struct Case {
    KeyId key;
    KeyClassification expected;
  };
  for (const Case& c : std::vector<Case>{{0x171, {KeyClass::Mouse, 0xF1}},
                                         {0x162, {KeyClass::Mouse, 0xF5}},
                                         {0x121, {KeyClass::Key, 0xC4}},
                                         {0x01E, {KeyClass::Key, 0x04}},
                                         {0x15E, {KeyClass::System, 0x81}},
                                         {0x163, {KeyClass::System, 0x83}},
                                         {0x16E, {KeyClass::None, 0}},
                                         {0x064, {KeyClass::None, 0}},
                                         {0x000, {KeyClass::None, 0}}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ClassifyKey(c.key), c.expected);
  }
}

// Each kind searches its own code space and takes the first matching row, so a shared code
// resolves to the lower row. A Key value above 0xFF gives no key instead of matching its low byte.
TEST(KeyCatalogue, KeyOfCodeTakesTheFirstRow) {
  struct Case {
    CodeKind kind;
    uint32_t value;
    KeyId expected;
  };
  for (const Case& c : std::vector<Case>{
           {CodeKind::Key, 0x48, 0x045},  // Pause, never Break
           {CodeKind::Key, 0xE5, 0x036},
           {CodeKind::Key, 0x04, 0x01E},
           {CodeKind::Key, 0xC4, 0x121},
           {CodeKind::Key, 0x00, 0},
           {CodeKind::Key, 0xFF, 0},
           {CodeKind::Key, 0x148, 0},  // not cut to 0x48
           {CodeKind::Consumer, 0x0E9, 0x130},
           {CodeKind::Consumer, 0x183, 0x16D},
           {CodeKind::Consumer, 0x123, 0},
           {CodeKind::Consumer, 0x000, 0},  // the unused tail of the usage table is no usage
           {CodeKind::System, 0x81, 0x15E},
           {CodeKind::System, 0x83, 0x163},
           {CodeKind::System, 0x84, 0},
           {CodeKind::System, 0x04, 0},
       }) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " " << c.value);
    EXPECT_EQ(KeyOfCode(c.kind, c.value), c.expected);
  }
}

// Exactly 8 keyed rows carry a modifier bit, and KeyOfModifierBits maps each bit back to its key.
// 0x136 shares right Shift's code 0xE5 but has no bit, so bit 0x20 still returns 0x036.
TEST(KeyCatalogue, ModifierBits) {
  // The modifier bit of a modifier key is its position among the HID codes 0xE0–0xE7.
  int modifiers = 0;
  for (KeyId k : KeyedKeys()) {
    const uint8_t bit = ModifierBitOf(k);
    if (bit == 0) continue;
    ++modifiers;
    SCOPED_TRACE(k);
    EXPECT_EQ(bit, 1 << (KeyInfoOf(k).deviceCode - 0xE0));
    EXPECT_EQ(KeyOfModifierBits(bit), k);
  }
  EXPECT_EQ(modifiers, 8);
  EXPECT_EQ(ModifierBitOf(0x136), 0);
  // 0x22 has bits 0x02 and 0x20 set. Bit 0x02 is 0x02A and is chosen over 0x036.
  EXPECT_EQ(KeyOfModifierBits(0x22), 0x02A);  // the lowest bit wins
  EXPECT_EQ(KeyOfModifierBits(0x80), 0x15C);
  EXPECT_EQ(KeyOfModifierBits(0), 0);
}

TEST(KeyCatalogue, VirtualKeys) {
  // Each virtual key of a row names that row, except where several rows share it or the
  // row is a mouse button or pseudo key.
  const std::set<KeyId> notByVirtualKey = {0x011C, 0x0136, 0x0054, 0x070, 0x072, 0x079,
                                           0x07D,  0x15E,  0x163,  0x171, 0x172, 0x173};
  for (KeyId k : KeyedKeys()) {
    const uint8_t vk = KeyInfoOf(k).virtualKey;
    // Virtual keys in 0x88–0x8C and 0x97–0x9F count as pseudo values and are skipped. The table
    // below confirms they look up no key.
    const bool pseudo = (vk >= 0x88 && vk <= 0x8C) || (vk >= 0x97 && vk <= 0x9F);
    if (notByVirtualKey.count(k) || pseudo) continue;
    SCOPED_TRACE(k);
    EXPECT_EQ(KeyOfVirtualKey(vk), k);
  }
  struct Case {
    uint32_t vk;
    KeyId expected;
  };
  // The generic Shift, Ctrl and Alt values resolve to the left keys, and 0xA1 resolves to 0x036.
  // Mouse-button values, the pseudo ranges, 0 and anything above 0xFF give 0.
  for (const Case& c : std::vector<Case>{{0x10, 0x02A},
                                         {0x11, 0x01D},
                                         {0x12, 0x038},
                                         {0x0D, 0x01C},
                                         {0x2C, 0x137},
                                         {0xA1, 0x036},
                                         {0x01, 0},
                                         {0x02, 0},
                                         {0x04, 0},
                                         {0x88, 0},
                                         {0x8C, 0},
                                         {0x97, 0},
                                         {0x9F, 0},
                                         {0xFF, 0},
                                         {0x00, 0},
                                         {0x100, 0}}) {
    SCOPED_TRACE(c.vk);
    EXPECT_EQ(KeyOfVirtualKey(c.vk), c.expected);
  }
}

// Puts the scan code in bits 16–23 and the extended flag in bit 24. Scan 0x1D with the extended
// flag gives 0x011D0001.
uint64_t LParam(uint32_t scan, bool extended, bool released = false) {
  // Repeat count 1, and for a release the previous-state and transition bits.
  return 1u | (scan << 16) | (extended ? 1u << 24 : 0) | (released ? 0xC0000000u : 0);
}

TEST(KeyCatalogue, KeyIdFromKeyMessage) {
  struct Case {
    const char* what;
    uint32_t vk;
    uint64_t lParam;
    KeyId expected;
  };
  // The id is the scan code plus 0x100 when the extended flag is set, with exceptions shown here.
  // A zero scan code falls back to the virtual key, and so does an extended flag with scan 0.
  // Print Screen and Pause keep their id under Alt or Ctrl scan codes. Num Lock's extended 0x45
  // gives 0x145 while Pause's plain 0x45 gives 0x045. Right Shift ignores the extended flag.
  for (const Case& c : std::vector<Case>{
           {"A", 0x41, LParam(0x1E, false), 0x01E},
           {"right Ctrl down", 0x11, LParam(0x1D, true), 0x11D},
           {"left Ctrl", 0x11, LParam(0x1D, false), 0x01D},
           {"Print Screen released", 0x2C, LParam(0x37, true, true), 0x137},
           {"Alt+Print Screen", 0x2C, LParam(0x54, false), 0x137},
           {"generic Shift without scan code", 0x10, 0, 0x02A},
           {"Enter without scan code", 0x0D, 0, 0x01C},
           {"keypad Enter", 0x0D, LParam(0x1C, true), 0x11C},
           {"Pause", 0x13, LParam(0x45, false), 0x045},
           {"Ctrl+Pause (Break)", 0x03, LParam(0x46, true), 0x045},
           {"Num Lock", 0x90, LParam(0x45, true), 0x145},
           {"right Shift with extended flag", 0x10, LParam(0x36, true), 0x036},
           {"Volume up", 0xAF, LParam(0x30, true), 0x130},
           {"virtual key 0xFF takes the scan code", 0xFF, LParam(0x70, false), 0x070},
           {"virtual key 0xFF without scan code", 0xFF, 0, 0},
           {"mouse button virtual key", 0x01, 0, 0},
           {"extended flag alone", 0x41, LParam(0x00, true), 0x01E},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KeyIdFromKeyMessage(c.vk, c.lParam), c.expected);
  }
}

// Each media entry must agree with its catalogue row. Its consumer code minus 0xC0 indexes
// ConsumerUsage, and its text key ends in the 1-based entry number.
TEST(KeyLists, MediaListMatchesTheCatalogue) {
  std::set<KeyId> keys;
  for (int i = 0; i < kMediaCount; ++i) {
    SCOPED_TRACE(i);
    const MediaEntry& m = MediaAt(i);
    const uint8_t code = KeyInfoOf(m.key).deviceCode;
    ASSERT_GE(code, 0xC0);
    EXPECT_EQ(ConsumerUsage(code - 0xC0), m.usage);
    EXPECT_EQ(KeyInfoOf(m.key).textKey, m.textKey);
    EXPECT_TRUE(m.textKey.ends_with("_" + std::to_string(i + 1)));
    EXPECT_EQ(MediaIndexOfUsage(m.usage), i);
    EXPECT_TRUE(IsMediaKey(m.key));
    keys.insert(m.key);
  }
  // The keys must be distinct, and one index past the end returns key 0.
  EXPECT_EQ(keys.size(), static_cast<size_t>(kMediaCount));
  EXPECT_FALSE(IsMediaKey(0x01E));
  EXPECT_FALSE(IsMediaKey(0x174));  // zoom has a consumer code but is no media function
  EXPECT_EQ(MediaAt(kMediaCount).key, 0);
  EXPECT_EQ(MediaIndexOfUsage(0x123), -1);
  EXPECT_EQ(MediaIndexOfUsage(0), -1);
}

// ConsumerUsage is filled only for indexes 0–17, and later indexes return 0. Function text keys
// number from 1, so index 10 gives DESC11, while 11 and -1 give an empty string.
TEST(KeyLists, ConsumerUsagesFunctionsAndMouseChoices) {
  EXPECT_EQ(ConsumerUsage(0), 0x0E9);
  EXPECT_EQ(ConsumerUsage(17), 0x0B5);
  EXPECT_EQ(ConsumerUsage(18), 0);
  EXPECT_EQ(ConsumerUsage(32), 0);
  EXPECT_EQ(ConsumerFunctionOfUsage(0x0E2), 13);
  EXPECT_EQ(ConsumerFunctionOfUsage(0), -1);

  EXPECT_EQ(KeyboardFunctionTextKey(0), "FUNC_KEY_DESC1");
  EXPECT_EQ(KeyboardFunctionTextKey(10), "FUNC_KEY_DESC11");
  EXPECT_EQ(KeyboardFunctionTextKey(11), "");
  EXPECT_EQ(KeyboardFunctionTextKey(-1), "");

  const KeyId mouse[] = {0x171, 0x172, 0x173, 0x161, 0x162};
  // Mouse choices 0–4 carry device codes 0xF1–0xF5 in order, and MouseChoiceOf inverts
  // MouseChoiceAt.
  for (int i = 0; i < kMouseChoiceCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(MouseChoiceAt(i).key, mouse[i]);
    EXPECT_EQ(MouseChoiceAt(i).textKey, KeyInfoOf(mouse[i]).textKey);
    EXPECT_EQ(KeyInfoOf(mouse[i]).deviceCode, 0xF1 + i);
    EXPECT_EQ(MouseChoiceOf(mouse[i]), i);
  }
  EXPECT_EQ(MouseChoiceOf(0x01E), -1);
  EXPECT_EQ(MouseChoiceAt(5).key, 0);
}

}  // namespace
}  // namespace raderu
