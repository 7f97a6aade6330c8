// The effects whose keys are lit and fade: 10, 13, 14, 15 and 16.
#include "PreviewTestFixture.h"

#include <set>
#include <utility>
#include <vector>

namespace raderu::previewtest {
namespace {

class FadingEffectsTest : public EffectPreviewTest {};

TEST_F(FadingEffectsTest, Effect10LightsThreeKeysPerTickAndFadesThemOver32Ticks) {
  input = {true, 10, 0x00, false, kWhite};
  // The first tick lights order positions R[1], R[2], R[3] = 24, 101, 57.
  const PreviewFrame first = Tick();
  EXPECT_EQ(FreshKeys(first, kFreshA),
            (Keys{kPreviewOrder[24], kPreviewOrder[101], kPreviewOrder[57]}));
  const uint16_t key = kPreviewOrder[24];
  const int expected[] = {235, 215, 195, 175, 155, 135, 115, 99, 83, 67, 51, 41, 31, 26, 21, 16,
                          15,  14,  13,  12,  11,  10,  9,   8,  7,  6,  5,  4,  3,  2,  1,  0};
  EXPECT_EQ(first.ColourOf(key), Grey(expected[0]));
  for (int t = 1; t < 32; ++t) EXPECT_EQ(Tick().ColourOf(key), Grey(expected[t])) << "tick " << t;
  EXPECT_EQ(Tick().ColourOf(key), Grey(0));
  // Tick 2 went on with R[4], R[5], R[6] = 16, 69, 35.
  EffectPreview other(random);
  other.Tick(input);
  EXPECT_EQ(FreshKeys(other.Tick(input), kFreshA),
            (Keys{kPreviewOrder[16], kPreviewOrder[69], kPreviewOrder[35]}));
}

TEST_F(FadingEffectsTest, Effect10GivesLitKeysRandomHuesInMulticolour) {
  input = {true, 10, 0x00, true, kWhite};
  const PreviewFrame frame = Tick();
  // Reseeded at the tick, the three keys take the first three hues of the sequence.
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[24]), ScaleColour(Wheel(17), kFreshA));
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[101]), ScaleColour(Wheel(70), kFreshA));
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[57]), ScaleColour(Wheel(123), kFreshA));
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[0]), 0u);
}

TEST_F(FadingEffectsTest, HuesAbove191WrapAroundTheWheel) {
  struct Always229 : PreviewRandom {
    void Reseed() override {}
    uint8_t NextHue() override { return 229; }
  } always229;
  EffectPreview preview229(always229);
  const PreviewFrame frame = preview229.Tick({true, 10, 0x00, true, kWhite});
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[24]), ScaleColour(Wheel(229 - 192), kFreshA));
}

TEST_F(FadingEffectsTest, RestartDarkensEffect10ButGoesOnAlongItsOrder) {
  input = {true, 10, 0x00, false, kWhite};
  Run(5);  // R[1] … R[15] lit
  Select(10);
  const PreviewFrame frame = Tick();
  Keys lit;
  for (const KeyButtonColour& entry : frame.Colours()) {
    if (entry.colour != 0) lit.insert(entry.controlId);
  }
  EXPECT_EQ(lit, (Keys{kPreviewOrder[kRandomLightOrder[16]], kPreviewOrder[kRandomLightOrder[17]],
                       kPreviewOrder[kRandomLightOrder[18]]}));
}

TEST_F(FadingEffectsTest, Effect16StartsFromItsSeedAtColumn1) {
  input = {true, 16, 0x00, false, kWhite};
  // The seed sits in row 0 of column 1, an empty cell; its fronts reach the keys next to it.
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), Keys{});
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), (Keys{1029, 1022}));        // (1,1), (0,2)
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), (Keys{1056, 1030, 1010}));  // (2,1), (1,2), (0,3)
}

TEST_F(FadingEffectsTest, Effect13StartsBelowColumn9) {
  input = {true, 13, 0x00, false, kWhite};
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), Keys{});              // row 6 lies off the grid
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), Keys{1086});          // (5,9)
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), (Keys{1078, 1086}));  // (4,9); (5,10) is 1086 too
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), (Keys{1077, 1065, 1174, 1079}));  // seeded once only
}

// The seed's fronts die out at the edges; a column left holding just the bit that started a
// ripple starts it again, so the ripples bounce. Set B's first ripple rises from row 6 of
// column 9 and leaves only row 0 there after 6 ticks: column 9 restarts from the top, and
// the new downward fronts light (1,9) at tick 8, which the rising ripple never reaches. Six
// ticks later only row 6 is left and the ripple rises again, lighting (4,9) at tick 15,
// which the falling fronts never reach.
TEST_F(FadingEffectsTest, Effect13BouncesBetweenTheEndsOfColumn9) {
  input = {true, 13, 0x00, false, kWhite};
  std::vector<Keys> fresh(1);
  for (int t = 1; t <= 15; ++t) fresh.push_back(FreshKeys(Tick(), kFreshA));
  EXPECT_EQ(fresh[8].count(1037), 1u);
  EXPECT_EQ(fresh[15].count(1078), 1u);
}

// Set A's ripple runs from the top left to the bottom right: the down-right front leaves only
// row 6 in column 22 after 27 ticks, a new ripple starts there and reaches the keypad's
// corner keys at tick 30; its up-left front leaves only row 0 in column 1 after 27 more
// ticks, and the corner at the top left starts again, as at ticks 1–3.
TEST_F(FadingEffectsTest, Effect16BouncesBetweenTheCorners) {
  input = {true, 16, 0x00, false, kWhite};
  std::vector<Keys> fresh(1);
  for (int t = 1; t <= 57; ++t) fresh.push_back(FreshKeys(Tick(), kFreshA));
  for (int t = 27; t <= 29; ++t) EXPECT_EQ(fresh[t], Keys{}) << t;
  EXPECT_EQ(fresh[30], (Keys{1118, 1119}));
  EXPECT_EQ(fresh[55], Keys{});
  EXPECT_EQ(fresh[56], (Keys{1029, 1022}));
  EXPECT_EQ(fresh[57], (Keys{1056, 1030, 1010}));
}

std::vector<std::vector<KeyButtonColour>> Frames(EffectPreview& preview, PreviewInput input,
                                                 int ticks) {
  std::vector<std::vector<KeyButtonColour>> frames;
  for (int i = 0; i < ticks; ++i) {
    const PreviewFrame frame = preview.Tick(input);
    frames.emplace_back(frame.Colours().begin(), frame.Colours().end());
  }
  return frames;
}

TEST_F(FadingEffectsTest, SwitchingRestartsEffect16ButEffect13ResumesWhereItWas) {
  for (bool multicolour : {false, true}) {
    const PreviewInput ripple16{true, 16, 0x00, multicolour, kAmber};
    const PreviewInput ripple13{true, 13, 0x00, multicolour, kAmber};
    EffectPreview switching(random);
    const auto first16 = Frames(switching, ripple16, 6);
    switching.Restart();
    const auto first13 = Frames(switching, ripple13, 7);
    switching.Restart();
    EXPECT_EQ(Frames(switching, ripple16, 6), first16) << multicolour;
    switching.Restart();
    const auto resumed13 = Frames(switching, ripple13, 5);

    EffectPreview straight(random);
    const auto all13 = Frames(straight, ripple13, 12);
    EXPECT_EQ(first13, decltype(all13)(all13.begin(), all13.begin() + 7)) << multicolour;
    EXPECT_EQ(resumed13, decltype(all13)(all13.begin() + 7, all13.end())) << multicolour;
  }
}

TEST_F(FadingEffectsTest, Effect15DropsThreeColumnsApartAndLetsThemFall) {
  input = {true, 15, 0x00, false, kWhite};
  // From column 0: 7 + 3 = 10, 13, 16.
  PreviewFrame frame = Tick();
  EXPECT_EQ(FreshKeys(frame, kFreshA), (Keys{1023, 1026, 1091}));
  // From 16: 0 + 3 = 3, 6, 9; last tick's drops fall to row 1; the reset's seed below
  // column 9 rises into row 5.
  frame = Tick();
  EXPECT_EQ(FreshKeys(frame, kFreshA), (Keys{1010, 1013, 1015, 1038, 1041, 1094, 1086}));
  EXPECT_EQ(frame.ColourOf(1023), Grey(215));
  // From 9: 19, 22, then past the edge to 2; from 2: 12, 15, 18; from 18: 5, 8, 11.
  EXPECT_EQ(FreshKeysInRow0(Tick()), RowZeroKeys({19, 22, 2}));
  EXPECT_EQ(FreshKeysInRow0(Tick()), RowZeroKeys({12, 15, 18}));
  EXPECT_EQ(FreshKeysInRow0(Tick()), RowZeroKeys({5, 8, 11}));
}

TEST_F(FadingEffectsTest, Effect14RunsItsScriptAndStartsOver) {
  input = {true, 14, 0x00, false, kWhite};
  // Ticks 1–20 sweep the 20 steps; 21–51 light the pairs 0…15, 0…14. Key 1066 was last lit
  // at tick 49 (pair 12) and has faded out by tick 75, so tick 76 ends the pairs, tick 77
  // drops the ripple at 1053 (row 2, column 11), tick 78 lights it. The down-left front
  // reaches 1083 (row 5, column 0) 14 ticks later; the script then waits until 1083 has faded
  // (tick 118) and starts over at tick 120.
  const std::vector<std::pair<int, Keys>> expected = {
      {1, {1022, 1118}},
      {2, {1010, 1119}},
      {20, {1039, 1080}},
      {21, {1038, 1080}},
      {51, {1067, 1053}},
      {78, {1053}},
      {79, {1067, 1052, 1039, 1054}},
      {120, {1022, 1118}},
  };
  const std::vector<std::pair<int, int>> quiet = {{52, 77}, {93, 119}};
  std::vector<Keys> fresh(1);
  for (int t = 1; t <= 120; ++t) fresh.push_back(FreshKeys(Tick(), kFreshB));
  for (const auto& [tick, keys] : expected) EXPECT_EQ(fresh[tick], keys) << "tick " << tick;
  for (const auto& [from, to] : quiet) {
    for (int t = from; t <= to; ++t) EXPECT_EQ(fresh[t], Keys{}) << "tick " << t;
  }
  EXPECT_EQ(fresh[92].count(1083), 1u);
  EXPECT_EQ(fresh[91].count(1083), 0u);
}

TEST_F(FadingEffectsTest, Effect14HuesComeFromItsRunningCounter) {
  input = {true, 14, 0x00, true, kWhite};
  // The counter: +1 at the tick, +11 before each key.
  PreviewFrame frame = Tick();
  EXPECT_EQ(frame.ColourOf(1022), ScaleColour(Wheel(12), kFreshB));
  EXPECT_EQ(frame.ColourOf(1118), ScaleColour(Wheel(23), kFreshB));
  frame = Tick();
  EXPECT_EQ(frame.ColourOf(1010), ScaleColour(Wheel(35), kFreshB));
  EXPECT_EQ(frame.ColourOf(1119), ScaleColour(Wheel(46), kFreshB));
  // The 20 steps light 91 keys: after tick 20 the counter is 20 + 11 · 91 = 1021, one byte
  // 253. Tick 21 gives the first pair 255 and 0 (wrapped); hue 255 is wheel entry 63.
  frame = Run(19);
  EXPECT_EQ(frame.ColourOf(1038), ScaleColour(Wheel(63), kFreshB));
  EXPECT_EQ(frame.ColourOf(1080), ScaleColour(Wheel(0), kFreshB));
  EXPECT_EQ(random.reseeds, 0);  // no ripple yet
}

TEST_F(FadingEffectsTest, RestartStartsTheScriptOfEffect14Again) {
  input = {true, 14, 0x00, true, kWhite};
  Run(25);  // walking the pairs by now
  Select(14);
  // Step 0 with the hue counter from 0, as on the first run.
  const PreviewFrame frame = Tick();
  EXPECT_EQ(frame.ColourOf(1022), ScaleColour(Wheel(12), kFreshB));
  EXPECT_EQ(frame.ColourOf(1118), ScaleColour(Wheel(23), kFreshB));
}

// The counter that effects 14, 15 and 18 share can change effect without a restart (the
// keyboard's own lighting key changes the effect and the read-back follows). Effect 18 leaves
// it anywhere in 0–191.
TEST_F(FadingEffectsTest, Effect15AfterEffect18StaysOnTheGrid) {
  input = {true, 18, 0xFF, false, kWhite};
  Run(30);  // counter 60
  input.effect = 15;
  // 60 > 15 gives 44, which is no column: taken as 44 mod 23 = 21, then 1, 4, 7.
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), RowZeroKeys({1, 4, 7}));
  EXPECT_EQ(FreshKeysInRow0(Tick()), RowZeroKeys({17, 20, 0}));  // from 7: 14 + 3 …
}

TEST_F(FadingEffectsTest, Effect14AfterEffect18EndsItsSweepAndWalksThePairs) {
  input = {true, 18, 0xFF, false, kWhite};
  Run(30);  // counter 60, beyond the 20 steps
  input.effect = 14;
  EXPECT_EQ(FreshKeys(Tick(), kFreshB), Keys{});
  EXPECT_EQ(FreshKeys(Tick(), kFreshB), (Keys{1038, 1080}));  // pair 0
}

}  // namespace
}  // namespace raderu::previewtest
