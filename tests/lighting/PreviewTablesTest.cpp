/*
 * Checks the preview tables against each other and against their expected shapes. These cover the
 * colour wheel (six 32-entry segments), the wave, pulse and breath curves, the fade bands, colour
 * scaling and Mod. The layout checks require the grid, the preview order, the derived keys, the
 * rings and the script tables to name the same 104 keys. Wide keys take two neighbouring cells,
 * which brings the grid to 110 filled cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "lighting/PreviewCurves.h"
#include "lighting/PreviewLayout.h"

namespace raderu::preview {
namespace {

// Zero marks an empty cell and is left out. A wide key fills two cells but is counted once in the
// set.
std::set<uint16_t> GridKeys() {
  std::set<uint16_t> keys;
  for (const auto& row : kKeyGrid) {
    for (uint16_t id : row) {
      if (id != 0) keys.insert(id);
    }
  }
  return keys;
}

TEST(PreviewCurves, WheelSegmentsBlendNeighbouringPrimaries) {
  // Per segment: which part is held at 255, which is 0, which ramps and whether it rises.
  struct Segment {
    int full, off, ramp;
    bool rising;
  };
  // In segment 0, red is held at 255, blue at 0, and green rises, from 255, 1, 0 at index 0 to
  // 255, 255, 0 at index 31. In segment 1, green is held, blue is off, and red falls, starting at
  // 248.
  const Segment segments[6] = {{0, 2, 1, true},  {1, 2, 0, false}, {1, 0, 2, true},
                               {2, 0, 1, false}, {2, 1, 0, true},  {0, 1, 2, false}};
  auto part = [](uint32_t colour, int which) {
    return which == 0 ? RedOf(colour) : which == 1 ? GreenOf(colour) : BlueOf(colour);
  };
  for (int s = 0; s < 6; ++s) {
    for (int i = 0; i < 32; ++i) {
      const uint32_t colour = kColourWheel[32 * s + i];
      EXPECT_EQ(part(colour, segments[s].full), 255) << s << "/" << i;
      EXPECT_EQ(part(colour, segments[s].off), 0) << s << "/" << i;
      if (i > 0) {
        const int before = part(kColourWheel[32 * s + i - 1], segments[s].ramp);
        const int now = part(colour, segments[s].ramp);
        EXPECT_EQ(now > before, segments[s].rising) << s << "/" << i;
      }
    }
  }
  EXPECT_EQ(kColourWheel[0], Rgb(255, 1, 0));
  EXPECT_EQ(kColourWheel[31], Rgb(255, 255, 0));
  EXPECT_EQ(kColourWheel[32], Rgb(248, 255, 0));
  EXPECT_EQ(kColourWheel[63], Rgb(0, 255, 0));
  EXPECT_EQ(kColourWheel[137], Rgb(32, 0, 255));
  EXPECT_EQ(kColourWheel[191], Rgb(255, 0, 0));
}

TEST(PreviewCurves, CurvesHaveTheirShapes) {
  // Wave: the ladder up and down again.
  EXPECT_EQ(kWaveCurve.front(), 22);
  EXPECT_EQ(kWaveCurve[47], 255);
  EXPECT_EQ(kWaveCurve[48], 255);
  // Equal to its own reverse, and with both [47] and [48] at 255, the wave curve has 96 entries,
  // since 95 − 48 = 47.
  EXPECT_TRUE(std::equal(kWaveCurve.begin(), kWaveCurve.end(), kWaveCurve.rbegin()));
  EXPECT_TRUE(std::is_sorted(kWaveCurve.begin(), kWaveCurve.begin() + 48));

  // Pulse: 129 entries, the peak at 16, a tail down to 1 at 79, dark from 80 on.
  EXPECT_EQ(kPulseCurve.size(), 129u);
  EXPECT_EQ(kPulseCurve[0], 0);
  EXPECT_EQ(kPulseCurve[16], 255);
  EXPECT_EQ(kPulseCurve[17], 248);
  EXPECT_EQ(kPulseCurve[63], 22);
  EXPECT_EQ(kPulseCurve[64], 20);
  EXPECT_EQ(kPulseCurve[79], 1);
  EXPECT_TRUE(std::is_sorted(kPulseCurve.begin(), kPulseCurve.begin() + 17));
  // From the peak at 16 to the end, each entry is no greater than the one before it.
  EXPECT_TRUE(std::is_sorted(kPulseCurve.begin() + 16, kPulseCurve.end(), std::greater<>()));
  EXPECT_TRUE(
      std::all_of(kPulseCurve.begin() + 80, kPulseCurve.end(), [](uint8_t v) { return v == 0; }));

  // Breath: from 3 up to 255 at 63, then its mirror image.
  EXPECT_EQ(kBreathCurve.size(), 128u);
  EXPECT_EQ(kBreathCurve[0], 3);
  EXPECT_EQ(kBreathCurve[15], 20);
  EXPECT_EQ(kBreathCurve[16], 22);
  EXPECT_EQ(kBreathCurve[63], 255);
  EXPECT_EQ(kBreathCurve[64], 255);
  EXPECT_EQ(kBreathCurve[127], 3);
  // The mirror pairs index i with 127 − i, so [63] and [64] are both the 255 peak.
  EXPECT_TRUE(std::equal(kBreathCurve.begin(), kBreathCurve.end(), kBreathCurve.rbegin()));
  EXPECT_TRUE(std::is_sorted(kBreathCurve.begin(), kBreathCurve.begin() + 64));
}

TEST(PreviewCurves, FadesStepByTheirBands) {
  struct Case {
    uint8_t v, a, b;
  };
  // From 128 to 255, FadeA subtracts 20 and FadeB 30. From 64 to 127 they subtract 16 and 20. From
  // 32 to 63 both subtract 10, from 17 to 31 both subtract 5, and from 1 to 16 both subtract 1.
  // Zero stays 0.
  const Case cases[] = {{255, 235, 225}, {128, 108, 98}, {127, 111, 107}, {64, 48, 44},
                        {63, 53, 53},    {32, 22, 22},   {31, 26, 26},    {17, 12, 12},
                        {16, 15, 15},    {1, 0, 0},      {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(FadeA(c.v), c.a) << int(c.v);
    EXPECT_EQ(FadeB(c.v), c.b) << int(c.v);
  }
}

TEST(PreviewCurves, ScalingRoundsEachPartDown) {
  // Each part is multiplied by the factor and divided by 255, rounding down. For example,
  // 128·128/255 = 64.25 gives 64, 1·128/255 gives 0 and 255·128/255 gives 128. Mod returns a
  // result in [0, m), so −2 mod 192 is 190.
  EXPECT_EQ(ScaleColour(Rgb(255, 128, 1), 128), Rgb(128, 64, 0));
  EXPECT_EQ(ScaleColour(Rgb(200, 100, 50), 255), Rgb(200, 100, 50));
  EXPECT_EQ(ScaleColour(Rgb(255, 255, 255), 0), 0u);
  EXPECT_EQ(Mod(-2, 192), 190);
  EXPECT_EQ(Mod(-192, 192), 0);
  EXPECT_EQ(Mod(200, 192), 8);
}

TEST(PreviewLayout, GridAndOrderHoldTheSame104Keys) {
  const std::set<uint16_t> grid = GridKeys();
  const std::set<uint16_t> order(kPreviewOrder.begin(), kPreviewOrder.end());
  // The set and the order have the same size only if the order has no repeats. Key 1087 is left
  // out, and every key has a key slot.
  EXPECT_EQ(order.size(), kPreviewOrder.size()) << "a key repeats in the order";
  EXPECT_EQ(grid, order);
  EXPECT_EQ(order.count(1087), 0u);
  EXPECT_EQ(order.count(kFnButtonId), 1u);
  for (uint16_t id : order) EXPECT_NE(KeySlotOfButton(id), -1) << id;
}

TEST(PreviewLayout, WideKeysFillTwoNeighbouringCellsOfOneRow) {
  std::multiset<uint16_t> cells;
  for (const auto& row : kKeyGrid) {
    for (int c = 0; c < kGridColumns; ++c) {
      if (row[c] == 0) continue;
      cells.insert(row[c]);
      // Only a key's leftmost cell is checked: no cell two or more columns to its right may hold
      // the same key, so a key spans at most two adjacent cells.
      if (c > 0 && row[c - 1] == row[c]) continue;
      for (int other = c + 2; other < kGridColumns; ++other) EXPECT_NE(row[other], row[c]);
    }
  }
  for (uint16_t wide : {1043, 1042, 1081, 1086, 1089, 1120}) EXPECT_EQ(cells.count(wide), 2u);
  EXPECT_EQ(cells.size(), 110u);  // 104 keys, six of them wide
}

TEST(PreviewLayout, TablesNameOnlyGridKeys) {
  const std::set<uint16_t> grid = GridKeys();
  for (const KeyGroup& step : kScriptSteps) {
    // A step names at most six keys.
    ASSERT_LE(step.count, 6);
    for (int i = 0; i < step.count; ++i) EXPECT_EQ(grid.count(step.keys[i]), 1u);
  }
  for (const auto& pair : kScriptPairs) {
    EXPECT_EQ(grid.count(pair[0]), 1u);
    EXPECT_EQ(grid.count(pair[1]), 1u);
  }
  for (uint16_t id : {kScriptWatchedKey, kScriptRippleSeed, kScriptRippleTarget}) {
    EXPECT_EQ(grid.count(id), 1u);
  }
  // The rings divide the keys: every grid key in exactly one ring, key 1052 alone at the centre.
  std::multiset<uint16_t> ringKeys;
  for (const KeyGroup& ring : kRings) {
    ringKeys.insert(ring.keys.begin(), ring.keys.begin() + ring.count);
  }
  EXPECT_EQ(std::set<uint16_t>(ringKeys.begin(), ringKeys.end()), grid);
  // The multiset and the set are the same size only if no key sits in two rings.
  EXPECT_EQ(ringKeys.size(), grid.size());
  EXPECT_EQ(kRings[0].count, 1);
  EXPECT_EQ(kRings[0].keys[0], 1052);
}

TEST(PreviewLayout, RandomLightOrderIsAPermutation) {
  std::array<uint8_t, kPreviewKeyCount> sorted = kRandomLightOrder;
  std::sort(sorted.begin(), sorted.end());
  // After sorting, entry i equals i, so each position from 0 to 103 appears exactly once.
  for (int i = 0; i < kPreviewKeyCount; ++i) EXPECT_EQ(sorted[i], i);
}

TEST(PreviewLayout, DerivedKeysMatchTheGrid) {
  for (int pos = 0; pos < kPreviewKeyCount; ++pos) {
    const PreviewKey& key = kPreviewKeys[pos];
    EXPECT_EQ(key.controlId, kPreviewOrder[pos]);
    EXPECT_EQ(key.slot, KeySlotOfButton(key.controlId));
    EXPECT_EQ(kKeyGrid[key.row][key.column], key.controlId);
    EXPECT_EQ(kGridPositions[key.row][key.column], pos);
    // The column is the key's right-hand cell.
    EXPECT_TRUE(key.column == kGridColumns - 1 ||
                kKeyGrid[key.row][key.column + 1] != key.controlId);
  }
  // A wide key's column is its right-hand cell, so 1043 is placed at column 15. Key 1087, not in
  // the grid, has no preview slot.
  EXPECT_EQ(kPreviewKeys[PreviewPositionOf(1043)].column, 15);
  EXPECT_EQ(kPreviewKeys[PreviewPositionOf(1083)].column, 0);
  EXPECT_EQ(PreviewSlotOf(1066), 72);
  EXPECT_EQ(PreviewSlotOf(1087), kNoKey);
}

}  // namespace
}  // namespace raderu::preview
