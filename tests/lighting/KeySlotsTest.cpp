#include "lighting/KeySlots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace raderu {
namespace {

// The control ids of the panel's 104 main key buttons, in panel position order.
constexpr std::array<uint16_t, 104> kMainKeyButtons{
    1058, 1075, 1073, 1060, 1046, 1061, 1062, 1063, 1051, 1064, 1065, 1066, 1077, 1076, 1052,
    1053, 1044, 1047, 1059, 1048, 1050, 1074, 1045, 1072, 1049, 1071, 1030, 1031, 1032, 1033,
    1034, 1035, 1036, 1037, 1038, 1039, 1070, 1022, 1043, 1056, 1090, 1040, 1041, 1054, 1055,
    1042, 1067, 1068, 1029, 1078, 1079, 1080, 1010, 1011, 1012, 1013, 1014, 1015, 1023, 1024,
    1025, 1026, 1027, 1028, 1091, 1093, 1094, 1097, 1095, 1098, 1096, 1099, 1103, 1101, 1100,
    1102, 1092, 1069, 1088, 1083, 1089, 1082, 1081, 1085, 1086, 1084, 1087, 1115, 1116, 1117,
    1112, 1113, 1114, 1108, 1109, 1110, 1120, 1104, 1118, 1119, 1105, 1106, 1107, 1111,
};

TEST(KeySlots, TableHoldsEveryMainKeyAndFnOnceInDistinctSlots) {
  std::set<uint16_t> ids;
  std::set<int> slots;
  for (const KeySlotEntry& entry : kKeySlotTable) {
    EXPECT_LT(entry.slot, kGKeySlot) << entry.controlId;
    EXPECT_TRUE(ids.insert(entry.controlId).second) << "duplicate id " << entry.controlId;
    EXPECT_TRUE(slots.insert(entry.slot).second) << "duplicate slot " << int(entry.slot);
  }
  std::set<uint16_t> expected(kMainKeyButtons.begin(), kMainKeyButtons.end());
  expected.insert(kFnButtonId);
  EXPECT_EQ(ids, expected);
}

TEST(KeySlots, LookupsAgreeBothWays) {
  for (const KeySlotEntry& entry : kKeySlotTable) {
    EXPECT_EQ(KeySlotOfButton(entry.controlId), entry.slot) << entry.controlId;
    auto buttons = ButtonsAtKeySlot(entry.slot);
    ASSERT_EQ(buttons.size(), 1u) << int(entry.slot);
    EXPECT_EQ(buttons[0], entry.controlId);
  }
}

TEST(KeySlots, KnownKeysSitInTheirMatrixPositions) {
  struct Case {
    uint16_t controlId;
    int slot;
  };
  const Case cases[] = {
      {1022, 0},           // Esc: row 0, column 0
      {1093, 16},          // Pause
      {1058, 64},          // A: row 3, column 1
      {1087, 112},         // right Win: a main key, though the preview never lights it
      {1174, kFnKeySlot},  // Fn
      {1119, 124},         // keypad period, the last key slot
  };
  for (const Case& c : cases) EXPECT_EQ(KeySlotOfButton(c.controlId), c.slot) << c.controlId;
  EXPECT_EQ(kFnKeySlot, 110);
}

TEST(KeySlots, EveryGKeySharesSlot125) {
  for (uint16_t gKey : kGKeyButtonIds) EXPECT_EQ(KeySlotOfButton(gKey), kGKeySlot) << gKey;
  auto buttons = ButtonsAtKeySlot(kGKeySlot);
  EXPECT_TRUE(
      std::equal(buttons.begin(), buttons.end(), kGKeyButtonIds.begin(), kGKeyButtonIds.end()));
}

TEST(KeySlots, SlotsAndControlsWithoutKeysResolveToNothing) {
  for (int slot : {13, 17, 18, 19, 20, 75, 77, 83, 85, 96, 98, 100, 114, 118, 122}) {
    EXPECT_TRUE(ButtonsAtKeySlot(slot).empty()) << slot;
  }
  for (int slot : {-1, 126, 1000}) EXPECT_TRUE(ButtonsAtKeySlot(slot).empty()) << slot;
  // D1–D6, the unused 1057, the bank indicator and a number below the key ids.
  for (uint16_t id : {1016, 1021, 1057, 1128, 999, 0}) EXPECT_EQ(KeySlotOfButton(id), -1) << id;
}

}  // namespace
}  // namespace raderu
