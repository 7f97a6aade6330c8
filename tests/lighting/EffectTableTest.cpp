// The effect table against the lighting panel's visibility rules, and the effect index table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "lighting/EffectTable.h"
#include "lighting/LightingSettings.h"

namespace raderu {
namespace {

// Tells whether the effect is in the set.
bool In(const std::set<int>& effects, int effect) {
  return effects.count(effect) != 0;
}

// Which controls the panel shows for which effect, and which effects write byte 4 too.
TEST(EffectTable, RowsMatchThePanelsVisibilityAndWrites) {
  const std::set<int> withRow = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20};
  const std::set<int> speed = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const std::set<int> groupA = {1, 2, 3, 5, 7, 8, 9, 10, 13, 14, 15};
  const std::set<int> groupB = {6, 16};
  const std::set<int> multicolourWrite = {1, 2, 3, 5, 7, 8, 9, 13, 14, 15};

  // Scans from -1 to 256, one past a byte's range at each end, so out-of-range effects must also
  // find no row.
  for (int effect = -1; effect <= 256; ++effect) {
    SCOPED_TRACE(effect);
    const EffectRow* row = FindEffectRow(effect);
    // Rows exist exactly for the effects in withRow: 0, 19 and 21 to 256 have none.
    ASSERT_EQ(row != nullptr, In(withRow, effect));
    if (row == nullptr) continue;
    EXPECT_EQ(row->effect, effect);
    // Brightness is shown for every effect that has a row.
    EXPECT_TRUE(row->brightness);
    EXPECT_EQ(row->speed, In(speed, effect));
    EXPECT_EQ(row->colour == ColourGroup::kGroupA, In(groupA, effect));
    // An effect outside both groupA and groupB must belong to neither group.
    EXPECT_EQ(row->colour == ColourGroup::kGroupB, In(groupB, effect));
    EXPECT_EQ(row->gridColour, effect == 17);
    EXPECT_EQ(row->userEffect, effect == kUserEffect);
    EXPECT_EQ(row->writes == EffectWrites::kEffectAndMulticolour, In(multicolourWrite, effect));
    // Effects 1–3 pair left/right, 12 up/down and 18 spread/converge; every other effect with a
    // row has no direction.
    const DirectionPair direction = effect <= 3    ? DirectionPair::kLeftRight
                                    : effect == 12 ? DirectionPair::kUpDown
                                    : effect == 18 ? DirectionPair::kSpreadConverge
                                                   : DirectionPair::kNone;
    EXPECT_EQ(row->direction, direction);
  }
}

TEST(EffectIndexTable, PositionsSkipEmptySlots) {
  EffectIndexTable table;
  EffectList list{};
  // Slots 0 and 2 stay 0, which counts as empty; only filled slots take positions, so effect 5 is
  // position 0 and effect 1 is position 1.
  list[1] = 5;
  list[3] = 1;
  table.Build(list);
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.EffectAt(0), 5);
  EXPECT_EQ(table.EffectAt(1), 1);
  EXPECT_EQ(table.FindPosition(5), 0);
  EXPECT_EQ(table.FindPosition(1), 1);
  EXPECT_EQ(table.FindPosition(7), -1);
  // Empty slots are no entries: neither effect 0 nor positions past the list are found.
  EXPECT_EQ(table.FindPosition(0), -1);
  // Any position outside 0 … Count() − 1, negatives included, gives 0.
  EXPECT_EQ(table.EffectAt(2), 0);
  EXPECT_EQ(table.EffectAt(-1), 0);
  EXPECT_EQ(table.EffectAt(1000), 0);
}

TEST(EffectIndexTable, FullListAndRebuild) {
  EffectIndexTable table;
  EffectList list;
  // Fills all 32 slots with the distinct effects 40 to 71.
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<uint8_t>(40 + i);
  list[31] = 40;  // a duplicate: the first position wins
  table.Build(list);
  EXPECT_EQ(table.Count(), 32);
  EXPECT_EQ(table.FindPosition(40), 0);
  // The duplicate still fills its own position, so it is counted and found by position.
  EXPECT_EQ(table.EffectAt(31), 40);

  // Build replaces the old contents: an all-empty list leaves no entries, and effect 40 is no
  // longer found.
  table.Build(EffectList{});
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.FindPosition(40), -1);
}

}  // namespace
}  // namespace raderu
