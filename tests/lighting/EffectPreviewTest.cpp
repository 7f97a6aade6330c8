#include "lighting/EffectPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "lighting/PreviewCurves.h"

namespace raderu {
namespace {

using namespace preview;

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kAmber = Rgb(200, 120, 40);

uint32_t Wheel(int index) { return kColourWheel[index]; }
uint32_t Grey(int level) { return Rgb(level, level, level); }

using Keys = std::set<uint16_t>;
constexpr uint8_t kFreshA = 235;  // 255 after one step of fade A
constexpr uint8_t kFreshB = 225;  // and of fade B

// Every reseed restarts one fixed hue sequence, so frames are exact and repeatable.
class FixedRandom : public PreviewRandom {
 public:
  void Reseed() override {
    ++reseeds;
    next = 0;
  }
  uint8_t NextHue() override { return static_cast<uint8_t>((17 + 53 * next++) % 255); }
  int reseeds = 0;
  int next = 0;
};

class EffectPreviewTest : public ::testing::Test {
 protected:
  PreviewFrame Tick() { return preview.Tick(input); }
  PreviewFrame Run(int ticks) {
    PreviewFrame frame;
    for (int i = 0; i < ticks; ++i) frame = Tick();
    return frame;
  }
  void Select(int effect) {
    input.effect = effect;
    preview.Restart();
  }
  // Keys lit this tick: single colour white, drawn at the first faded level after 255.
  static std::set<uint16_t> FreshKeys(const PreviewFrame& frame, uint8_t freshLevel) {
    std::set<uint16_t> keys;
    for (const KeyButtonColour& entry : frame.Colours()) {
      if (entry.colour == Grey(freshLevel)) keys.insert(entry.controlId);
    }
    return keys;
  }
  static std::set<uint16_t> FreshKeysInRow0(const PreviewFrame& frame) {
    std::set<uint16_t> keys;
    for (uint16_t id : FreshKeys(frame, kFreshA)) {
      if (kPreviewKeys[PreviewPositionOf(id)].row == 0) keys.insert(id);
    }
    return keys;
  }
  static std::set<uint16_t> RowZeroKeys(std::initializer_list<int> columns) {
    std::set<uint16_t> keys;
    for (int column : columns) {
      if (kKeyGrid[0][column] != 0) keys.insert(kKeyGrid[0][column]);
    }
    return keys;
  }

  FixedRandom random;
  EffectPreview preview{random};
  PreviewInput input{true, 1, 0xFF, false, kWhite};
};


TEST_F(EffectPreviewTest, KeyViewTicksDoNothingAndAdvanceNothing) {
  input = {false, 4, 0x00, true, kWhite};
  for (int i = 0; i < 5; ++i) {
    const PreviewFrame frame = Tick();
    EXPECT_EQ(frame.Outcome(), PreviewOutcome::kNothing);
    EXPECT_TRUE(frame.Colours().empty());
  }
  input.lightingView = true;
  EXPECT_EQ(Tick().ColourOf(1052), Wheel(190));  // still the first step from phase 0
}

TEST_F(EffectPreviewTest, Effect4FromPhase0RightwardsShowsWheel190OnEveryKey) {
  input = {true, 4, 0x00, true, kWhite};
  const PreviewFrame frame = Tick();
  ASSERT_EQ(frame.Outcome(), PreviewOutcome::kColours);
  ASSERT_EQ(frame.Colours().size(), kPreviewOrder.size());
  for (const KeyButtonColour& entry : frame.Colours()) {
    EXPECT_EQ(entry.colour, Wheel(190)) << entry.controlId;
  }
}

struct SweepCase {
  const char* what;
  int effect;
  uint8_t direction;
  bool multicolour;
  int ticks;
  uint16_t controlId;
  uint32_t expected;
};

const SweepCase kSweepCases[] = {
    {"1 column 0 (P 9)", 1, 0xFF, true, 1, 1083, Wheel(9)},
    {"1 column 1", 1, 0xFF, true, 1, 1029, Wheel(18)},
    {"1 wide key takes its right cell, column 15", 1, 0xFF, true, 1, 1043, Wheel(144)},
    {"1 rightwards: P -9", 1, 0x00, true, 1, 1083, Wheel(183)},
    {"1 single colour: wave", 1, 0xFF, false, 1, 1083, ScaleColour(kAmber, kWaveCurve[7])},
    {"1 single rightwards: P 82, column 1", 1, 0x00, false, 2, 1029,
     ScaleColour(kAmber, kWaveCurve[89])},
    {"2 column 2: P 4 + 10", 2, 0xFF, true, 1, 1022, Wheel(14)},
    {"2 single: column 0 one advance past 4", 2, 0xFF, false, 1, 1083,
     ScaleColour(kAmber, kPulseCurve[9])},
    {"2 single rightwards: column 22, 4 - 115 + 128", 2, 0x00, false, 1, 1107,
     ScaleColour(kAmber, kPulseCurve[17])},
    {"3 order position 0", 3, 0x00, true, 1, 1093, Wheel(188)},
    {"3 order position 103: 188 + 515", 3, 0x00, true, 1, 1113, Wheel(127)},
    {"3 single: position 10", 3, 0xFF, false, 1, 1014, ScaleColour(kAmber, kWaveCurve[54])},
    {"4 any byte but 0xFF runs rightwards", 4, 0x01, true, 1, 1052, Wheel(190)},
    {"5 multicolour: column 10 at breath 2", 5, 0x00, true, 1, 1023,
     ScaleColour(Wheel(70), kBreathCurve[2])},
    {"6 column 22 takes wheel 0", 6, 0x00, true, 1, 1107, Wheel(0)},
    {"6 wide key at cells 19 and 20", 6, 0x00, true, 1, 1120, Wheel(180)},
    {"6 single colour", 6, 0x00, false, 3, 1052, kAmber},
    {"11 position 0: 33 + 3", 11, 0x00, false, 1, 1093, Wheel(36)},
    {"11 position 5: 198 - 192 + 3", 11, 0x00, false, 1, 1026, Wheel(9)},
    {"11 position 63: 192 + 3 wraps to 0", 11, 0x00, true, 1, kPreviewOrder[63], Wheel(0)},
    {"11 second tick", 11, 0x00, true, 2, 1093, Wheel(39)},
    {"12 row 5 upwards: 3 + 160", 12, 0xFF, true, 1, 1090, Wheel(163)},
    {"12 row 1 downwards: 189 + 32", 12, 0x00, true, 1, 1029, Wheel(29)},
    {"18 centre key, spreading: 2 + 21", 18, 0xFF, true, 1, 1052, Wheel(23)},
    {"18 ring 11: 2 + 252", 18, 0xFF, true, 1, 1107, Wheel(62)},
    {"18 centre key, converging: 190 + 21", 18, 0x00, true, 1, 1052, Wheel(19)},
};

TEST_F(EffectPreviewTest, SweepsPlaceTheirPhaseOnTheKeys) {
  for (const SweepCase& c : kSweepCases) {
    EffectPreview fresh(random);
    PreviewFrame frame;
    for (int i = 0; i < c.ticks; ++i) {
      frame = fresh.Tick({true, c.effect, c.direction, c.multicolour, kAmber});
    }
    EXPECT_EQ(frame.ColourOf(c.controlId), c.expected) << c.what;
  }
}

TEST_F(EffectPreviewTest, Effect5BreathesWhiteFullAtPhase64AndDimAtPhase0) {
  input = {true, 5, 0xFF, false, kWhite};
  auto expectAllKeys = [](const PreviewFrame& frame, uint32_t colour) {
    ASSERT_EQ(frame.Colours().size(), kPreviewOrder.size());
    for (const KeyButtonColour& entry : frame.Colours()) {
      EXPECT_EQ(entry.colour, colour) << entry.controlId;
    }
  };
  expectAllKeys(Run(32), Rgb(255, 255, 255));  // phase 2 · 32
  expectAllKeys(Run(32), Rgb(3, 3, 3));        // phase 128 wraps to 0
}

TEST_F(EffectPreviewTest, Effect10LightsThreeKeysPerTickAndFadesThemOver32Ticks) {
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

TEST_F(EffectPreviewTest, Effect10GivesLitKeysRandomHuesInMulticolour) {
  input = {true, 10, 0x00, true, kWhite};
  const PreviewFrame frame = Tick();
  // Reseeded at the tick, the three keys take the first three hues of the sequence.
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[24]), ScaleColour(Wheel(17), kFreshA));
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[101]), ScaleColour(Wheel(70), kFreshA));
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[57]), ScaleColour(Wheel(123 % 192), kFreshA));
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[0]), 0u);
}

TEST_F(EffectPreviewTest, HuesAbove191WrapAroundTheWheel) {
  struct Always229 : PreviewRandom {
    void Reseed() override {}
    uint8_t NextHue() override { return 229; }
  } always229;
  EffectPreview preview229(always229);
  const PreviewFrame frame = preview229.Tick({true, 10, 0x00, true, kWhite});
  EXPECT_EQ(frame.ColourOf(kPreviewOrder[24]), ScaleColour(Wheel(229 - 192), kFreshA));
}

TEST_F(EffectPreviewTest, Effect11PhasesAreSetOncePerRun) {
  input = {true, 11, 0x00, false, kWhite};
  EXPECT_EQ(Tick().ColourOf(1093), Wheel(36));
  Select(4);
  Tick();
  Select(11);
  EXPECT_EQ(Tick().ColourOf(1093), Wheel(39));  // not laid out afresh by the restart
}

TEST_F(EffectPreviewTest, RestartKeepsThePhaseCountersOfSweeps) {
  input = {true, 4, 0xFF, true, kWhite};
  EXPECT_EQ(Tick().ColourOf(1052), Wheel(2));
  Select(4);
  EXPECT_EQ(Tick().ColourOf(1052), Wheel(4));
}

TEST_F(EffectPreviewTest, Effect16StartsFromItsSeedAtColumn1) {
  input = {true, 16, 0x00, false, kWhite};
  // The seed sits in row 0 of column 1, an empty cell; its fronts reach the keys next to it.
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), Keys{});
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), (Keys{1029, 1022}));        // (1,1), (0,2)
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), (Keys{1056, 1030, 1010}));  // (2,1), (1,2), (0,3)
}

TEST_F(EffectPreviewTest, Effect13StartsBelowColumn9) {
  input = {true, 13, 0x00, false, kWhite};
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), Keys{});                // row 6 lies off the grid
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), Keys{1086});            // (5,9)
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), (Keys{1078, 1086}));    // (4,9); (5,10) is 1086 too
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), (Keys{1077, 1065, 1174, 1079}));  // seeded once only
}

// The seed's fronts die out at the edges; a column left holding just the bit that started a
// ripple starts it again, so the ripples bounce. Set B's first ripple rises from row 6 of
// column 9 and leaves only row 0 there after 6 ticks: column 9 restarts from the top, and
// the new downward fronts light (1,9) at tick 8, which the rising ripple never reaches. Six
// ticks later only row 6 is left and the ripple rises again, lighting (4,9) at tick 15,
// which the falling fronts never reach.
TEST_F(EffectPreviewTest, Effect13BouncesBetweenTheEndsOfColumn9) {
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
TEST_F(EffectPreviewTest, Effect16BouncesBetweenTheCorners) {
  input = {true, 16, 0x00, false, kWhite};
  std::vector<Keys> fresh(1);
  for (int t = 1; t <= 57; ++t) fresh.push_back(FreshKeys(Tick(), kFreshA));
  for (int t = 27; t <= 29; ++t) EXPECT_EQ(fresh[t], Keys{}) << t;
  EXPECT_EQ(fresh[30], (Keys{1118, 1119}));
  EXPECT_EQ(fresh[55], Keys{});
  EXPECT_EQ(fresh[56], (Keys{1029, 1022}));
  EXPECT_EQ(fresh[57], (Keys{1056, 1030, 1010}));
}

TEST_F(EffectPreviewTest, RestartStartsTheScriptOfEffect14Again) {
  input = {true, 14, 0x00, true, kWhite};
  Run(25);  // walking the pairs by now
  Select(14);
  // Step 0 with the hue counter from 0, as on the first run.
  const PreviewFrame frame = Tick();
  EXPECT_EQ(frame.ColourOf(1022), ScaleColour(Wheel(12), kFreshB));
  EXPECT_EQ(frame.ColourOf(1118), ScaleColour(Wheel(23), kFreshB));
}

TEST_F(EffectPreviewTest, RestartDarkensEffect10ButGoesOnAlongItsOrder) {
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

TEST_F(EffectPreviewTest, RestartStartsTheSingleColourPulseOfEffect2Again) {
  input = {true, 2, 0xFF, false, kWhite};
  const PreviewFrame first = Tick();
  Run(7);
  Select(2);
  const PreviewFrame again = Tick();
  EXPECT_TRUE(std::equal(first.Colours().begin(), first.Colours().end(), again.Colours().begin(),
                         again.Colours().end()));
}

TEST_F(EffectPreviewTest, RestartClearsTheRingPhaseOfEffect18) {
  input = {true, 18, 0xFF, true, kWhite};
  Run(10);
  Select(18);
  EXPECT_EQ(Tick().ColourOf(1052), Wheel(23));  // 2 + 21, as on the first run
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

TEST_F(EffectPreviewTest, SwitchingRestartsEffect16ButEffect13ResumesWhereItWas) {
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

TEST_F(EffectPreviewTest, Effect15DropsThreeColumnsApartAndLetsThemFall) {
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

TEST_F(EffectPreviewTest, Effect14RunsItsScriptAndStartsOver) {
  input = {true, 14, 0x00, false, kWhite};
  // Ticks 1–20 sweep the 20 steps; 21–51 light the pairs 0…15, 0…14. Key 1066 was last lit
  // at tick 49 (pair 12) and has faded out by tick 75, so tick 76 ends the pairs, tick 77
  // drops the ripple at 1053 (row 2, column 11), tick 78 lights it. The down-left front
  // reaches 1083 (row 5, column 0) 14 ticks later; the script then waits until 1083 has faded
  // (tick 118) and starts over at tick 120.
  const std::vector<std::pair<int, Keys>> expected = {
      {1, {1022, 1118}},  {2, {1010, 1119}},   {20, {1039, 1080}},
      {21, {1038, 1080}}, {51, {1067, 1053}},  {78, {1053}},
      {79, {1067, 1052, 1039, 1054}},          {120, {1022, 1118}},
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

TEST_F(EffectPreviewTest, Effect14HuesComeFromItsRunningCounter) {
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

TEST_F(EffectPreviewTest, EffectsWithoutPreviewSwitchFramesOffAndUserEffectLeavesKeys) {
  for (int effect : {7, 8, 9, 17, 19, 0, 21, -3, 255}) {
    input.effect = effect;
    const PreviewFrame frame = Tick();
    EXPECT_EQ(frame.Outcome(), PreviewOutcome::kClearKeyLooks) << effect;
    EXPECT_TRUE(frame.Colours().empty()) << effect;
  }
  input.effect = 20;
  const PreviewFrame frame = Tick();
  EXPECT_EQ(frame.Outcome(), PreviewOutcome::kNothing);
  EXPECT_TRUE(frame.Colours().empty());
}

TEST_F(EffectPreviewTest, EveryColourTickColoursEachPreviewKeyOnce) {
  const std::set<uint16_t> order(kPreviewOrder.begin(), kPreviewOrder.end());
  for (int effect : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 18}) {
    for (bool multicolour : {false, true}) {
      EffectPreview fresh(random);
      for (int t = 0; t < 3; ++t) {
        const PreviewFrame frame = fresh.Tick({true, effect, 0xFF, multicolour, kAmber});
        ASSERT_EQ(frame.Outcome(), PreviewOutcome::kColours) << effect;
        std::set<uint16_t> ids;
        for (const KeyButtonColour& entry : frame.Colours()) ids.insert(entry.controlId);
        EXPECT_EQ(frame.Colours().size(), ids.size()) << effect << " repeats a key";
        EXPECT_EQ(ids, order) << effect;
      }
    }
  }
}

TEST_F(EffectPreviewTest, GeneratorIsReseededAtEveryLightingFromASetAndEveryEffect10Tick) {
  struct Case {
    int effect;
    int reseedsPerTick;
  };
  const Case cases[] = {{10, 1}, {13, 1}, {15, 1}, {16, 1}, {1, 0}, {3, 0}, {11, 0}, {18, 0}};
  for (const Case& c : cases) {
    FixedRandom counting;
    EffectPreview fresh(counting);
    for (int t = 0; t < 4; ++t) fresh.Tick({true, c.effect, 0xFF, true, kAmber});
    EXPECT_EQ(counting.reseeds, 4 * c.reseedsPerTick) << c.effect;
  }
}

// The counter that effects 14, 15 and 18 share can change effect without a restart (the
// keyboard's own lighting key changes the effect and the read-back follows). Effect 18 leaves
// it anywhere in 0–191.
TEST_F(EffectPreviewTest, Effect15AfterEffect18StaysOnTheGrid) {
  input = {true, 18, 0xFF, false, kWhite};
  Run(30);  // counter 60
  input.effect = 15;
  // 60 > 15 gives 44, which is no column: taken as 44 mod 23 = 21, then 1, 4, 7.
  EXPECT_EQ(FreshKeys(Tick(), kFreshA), RowZeroKeys({1, 4, 7}));
  EXPECT_EQ(FreshKeysInRow0(Tick()), RowZeroKeys({17, 20, 0}));  // from 7: 14 + 3 …
}

TEST_F(EffectPreviewTest, Effect14AfterEffect18EndsItsSweepAndWalksThePairs) {
  input = {true, 18, 0xFF, false, kWhite};
  Run(30);  // counter 60, beyond the 20 steps
  input.effect = 14;
  EXPECT_EQ(FreshKeys(Tick(), kFreshB), Keys{});
  EXPECT_EQ(FreshKeys(Tick(), kFreshB), (Keys{1038, 1080}));  // pair 0
}

TEST_F(EffectPreviewTest, AStepDoesNotReenterItself) {
  // A generator that ticks the preview again while effect 10 is drawing its hues.
  struct Reentering : PreviewRandom {
    void Reseed() override {}
    uint8_t NextHue() override {
      if (inner.empty()) {
        inner.push_back(preview->Tick({true, 10, 0x00, true, kWhite}).Outcome());
        inner.push_back(preview->Tick({true, 4, 0x00, true, kWhite}).Outcome());
      }
      return 0;
    }
    EffectPreview* preview = nullptr;
    std::vector<PreviewOutcome> inner;
  } reentering;
  EffectPreview guarded(reentering);
  reentering.preview = &guarded;
  const PreviewFrame frame = guarded.Tick({true, 10, 0x00, true, kWhite});
  EXPECT_EQ(frame.Outcome(), PreviewOutcome::kColours);
  EXPECT_EQ(reentering.inner,
            (std::vector<PreviewOutcome>{PreviewOutcome::kNothing, PreviewOutcome::kColours}));
}

}  // namespace
}  // namespace raderu
