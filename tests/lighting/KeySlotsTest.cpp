/*
 * Checks the key-slot table against the panel's key buttons. Each main key and Fn appears once, in
 * its own slot below the G-key slot. Lookups from button to slot and from slot to buttons agree.
 * Sample keys land in fixed matrix positions, and all G keys share one slot. Gaps, out-of-range
 * slots and ids without a key give an empty list or -1.
 */
#include "lighting/KeySlots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "keys/PanelKeys.h"

namespace raderu {
namespace {

TEST(KeySlots, TableHoldsEveryMainKeyAndFnOnceInDistinctSlots) {
  std::set<uint16_t> ids;
  std::set<int> slots;
  for (const KeySlotEntry& entry : kKeySlotTable) {
    // The slot shared by the G keys must stay free of table keys.
    EXPECT_LT(entry.slot, kGKeySlot) << entry.controlId;
    EXPECT_TRUE(ids.insert(entry.controlId).second) << "duplicate id " << entry.controlId;
    EXPECT_TRUE(slots.insert(entry.slot).second) << "duplicate slot " << int(entry.slot);
  }
  std::set<uint16_t> expected;
  for (const PanelKeyButton& b : PanelKeyButtons())
    expected.insert(static_cast<uint16_t>(b.controlId));
  expected.insert(kFnButtonId);
  EXPECT_EQ(ids, expected);
}

TEST(KeySlots, LookupsAgreeBothWays) {
  for (const KeySlotEntry& entry : kKeySlotTable) {
    EXPECT_EQ(KeySlotOfButton(entry.controlId), entry.slot) << entry.controlId;
    auto buttons = ButtonsAtKeySlot(entry.slot);
    // Each table slot maps back to exactly one button.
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
  // Fn's slot is fixed at 110.
  EXPECT_EQ(kFnKeySlot, 110);
}

TEST(KeySlots, EveryGKeySharesSlot125) {
  for (uint16_t gKey : kGKeyButtonIds) EXPECT_EQ(KeySlotOfButton(gKey), kGKeySlot) << gKey;
  auto buttons = ButtonsAtKeySlot(kGKeySlot);
  EXPECT_TRUE(
      std::equal(buttons.begin(), buttons.end(), kGKeyButtonIds.begin(), kGKeyButtonIds.end()));
}

TEST(KeySlots, SlotsAndControlsWithoutKeysResolveToNothing) {
  // Slots inside the key range that no key uses.
  for (int slot : {13, 17, 18, 19, 20, 75, 77, 83, 85, 96, 98, 100, 114, 118, 122}) {
    EXPECT_TRUE(ButtonsAtKeySlot(slot).empty()) << slot;
  }
  // Slots outside the range give an empty list rather than failing.
  for (int slot : {-1, 126, 1000}) EXPECT_TRUE(ButtonsAtKeySlot(slot).empty()) << slot;
  // D1–D6, the unused 1057, the bank indicator and a number below the key ids.
  for (uint16_t id : {1016, 1021, 1057, 1128, 999, 0}) EXPECT_EQ(KeySlotOfButton(id), -1) << id;
}

}  // namespace
}  // namespace raderu
