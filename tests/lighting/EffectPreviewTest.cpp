// The preview tick: its outcomes, restarts, and the effects that sweep phases over the keys.
#include "PreviewTestFixture.h"

#include <algorithm>
#include <set>
#include <vector>

namespace raderu::previewtest {
namespace {

TEST_F(EffectPreviewTest, KeyViewTicksDoNothingAndAdvanceNothing) {
  // The first field false means the key view is showing, so each tick gives kNothing and no
  // colours.
  input = {false, 4, 0x00, true, kWhite};
  for (int i = 0; i < 5; ++i) {
    const PreviewFrame frame = Tick();
    EXPECT_EQ(frame.Outcome(), PreviewOutcome::kNothing);
    EXPECT_TRUE(frame.Colours().empty());
  }
  input.lightingView = true;
  // Wheel(190) is effect 4's first rightward value from phase 0, so the five key-view ticks left
  // the phase where it was.
  EXPECT_EQ(Tick().ColourOf(1052), Wheel(190));  // still the first step from phase 0
}

TEST_F(EffectPreviewTest, Effect4FromPhase0RightwardsShowsWheel190OnEveryKey) {
  // Effect 4 moves its phase by 2 per tick; rightwards 0 − 2 wraps on the 192-entry wheel to 190,
  // and every key shows that same hue.
  input = {true, 4, 0x00, true, kWhite};
  const PreviewFrame frame = Tick();
  ASSERT_EQ(frame.Outcome(), PreviewOutcome::kColours);
  ASSERT_EQ(frame.Colours().size(), kPreviewOrder.size());
  for (const KeyButtonColour& entry : frame.Colours()) {
    EXPECT_EQ(entry.colour, Wheel(190)) << entry.controlId;
  }
}

// One case runs a fresh preview for `ticks` ticks and checks one key's colour in the last frame;
// `what` names the case and its arithmetic.
struct SweepCase {
  const char* what;
  int effect;
  uint8_t direction;
  bool multicolour;
  int ticks;
  uint16_t controlId;
  uint32_t expected;
};

// The phases wrap modulo 192: effect 3 at order position 103 has 188 + 515 = 703, and 703 − 3 ·
// 192 = 127; effect 1 rightwards at −9 becomes 192 − 9 = 183.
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
    // A new preview for each case keeps phases from earlier cases from carrying over.
    EffectPreview fresh(random);
    PreviewFrame frame;
    for (int i = 0; i < c.ticks; ++i) {
      // Only the frame of the last tick is kept for the check.
      frame = fresh.Tick({true, c.effect, c.direction, c.multicolour, kAmber});
    }
    EXPECT_EQ(frame.ColourOf(c.controlId), c.expected) << c.what;
  }
}

TEST_F(EffectPreviewTest, Effect5BreathesWhiteFullAtPhase64AndDimAtPhase0) {
  input = {true, 5, 0xFF, false, kWhite};
  // Every preview key must get the same colour, so in single colour the breath dims all keys
  // together.
  auto expectAllKeys = [](const PreviewFrame& frame, uint32_t colour) {
    ASSERT_EQ(frame.Colours().size(), kPreviewOrder.size());
    for (const KeyButtonColour& entry : frame.Colours()) {
      EXPECT_EQ(entry.colour, colour) << entry.controlId;
    }
  };
  expectAllKeys(Run(32), Rgb(255, 255, 255));  // phase 2 · 32
  expectAllKeys(Run(32), Rgb(3, 3, 3));        // phase 128 wraps to 0
}

TEST_F(EffectPreviewTest, Effect11PhasesAreSetOncePerRun) {
  input = {true, 11, 0x00, false, kWhite};
  EXPECT_EQ(Tick().ColourOf(1093), Wheel(36));
  // Switching to effect 4 and back restarts the preview, yet effect 11 shows its second-tick
  // value, Wheel(39); the effect 4 tick in between did not move effect 11's phases.
  Select(4);
  Tick();
  Select(11);
  EXPECT_EQ(Tick().ColourOf(1093), Wheel(39));  // not laid out afresh by the restart
}

TEST_F(EffectPreviewTest, RestartKeepsThePhaseCountersOfSweeps) {
  input = {true, 4, 0xFF, true, kWhite};
  // Leftwards, effect 4 goes 0 → 2 on the first tick; after the restart it reaches 4, not 2 again,
  // so the counter survived.
  EXPECT_EQ(Tick().ColourOf(1052), Wheel(2));
  Select(4);
  EXPECT_EQ(Tick().ColourOf(1052), Wheel(4));
}

TEST_F(EffectPreviewTest, RestartStartsTheSingleColourPulseOfEffect2Again) {
  input = {true, 2, 0xFF, false, kWhite};
  const PreviewFrame first = Tick();
  Run(7);
  Select(2);
  const PreviewFrame again = Tick();
  // After eight ticks and a restart, the whole frame matches the first one, so the pulse starts
  // again from its beginning.
  EXPECT_TRUE(std::equal(first.Colours().begin(), first.Colours().end(), again.Colours().begin(),
                         again.Colours().end()));
}

TEST_F(EffectPreviewTest, RestartClearsTheRingPhaseOfEffect18) {
  input = {true, 18, 0xFF, true, kWhite};
  // Ten ticks move the ring phase well away from its start before the restart.
  Run(10);
  Select(18);
  EXPECT_EQ(Tick().ColourOf(1052), Wheel(23));  // 2 + 21, as on the first run
}

TEST_F(EffectPreviewTest, EffectsWithoutPreviewSwitchFramesOffAndUserEffectLeavesKeys) {
  // 7, 8, 9 and 17 have table rows but no preview; 19, 0, 21, -3 and 255 have no row at all; all
  // of them give kClearKeyLooks.
  for (int effect : {7, 8, 9, 17, 19, 0, 21, -3, 255}) {
    input.effect = effect;
    const PreviewFrame frame = Tick();
    EXPECT_EQ(frame.Outcome(), PreviewOutcome::kClearKeyLooks) << effect;
    EXPECT_TRUE(frame.Colours().empty()) << effect;
  }
  // Effect 20 gives kNothing rather than clearing, so the keys keep the looks they already have.
  input.effect = 20;
  const PreviewFrame frame = Tick();
  EXPECT_EQ(frame.Outcome(), PreviewOutcome::kNothing);
  EXPECT_TRUE(frame.Colours().empty());
}

TEST_F(EffectPreviewTest, EveryColourTickColoursEachPreviewKeyOnce) {
  const std::set<uint16_t> order(kPreviewOrder.begin(), kPreviewOrder.end());
  // Each effect with a preview, in both colour modes, runs three ticks from a fresh preview; the
  // set comparison catches missing keys, the size comparison catches repeats.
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
    // FixedRandom counts its Reseed calls; a new one per case keeps the counts apart.
    FixedRandom counting;
    EffectPreview fresh(counting);
    for (int t = 0; t < 4; ++t) fresh.Tick({true, c.effect, 0xFF, true, kAmber});
    // Four ticks from a fresh preview, so the total is 4 for effects that reseed every tick and 0
    // for those that never do.
    EXPECT_EQ(counting.reseeds, 4 * c.reseedsPerTick) << c.effect;
  }
}

TEST_F(EffectPreviewTest, AStepDoesNotReenterItself) {
  // A generator that ticks the preview again while effect 10 is drawing its hues.
  struct Reentering : PreviewRandom {
    void Reseed() override {}
    uint8_t NextHue() override {
      // The inner ticks run only on the first hue draw; otherwise every draw would nest more
      // ticks.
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
  // Set after construction, because the preview needs the generator first.
  reentering.preview = &guarded;
  const PreviewFrame frame = guarded.Tick({true, 10, 0x00, true, kWhite});
  EXPECT_EQ(frame.Outcome(), PreviewOutcome::kColours);
  // The nested effect 10 tick, started while the outer one is still drawing hues, is refused with
  // kNothing; the nested effect 4 tick still gives colours.
  EXPECT_EQ(reentering.inner,
            (std::vector<PreviewOutcome>{PreviewOutcome::kNothing, PreviewOutcome::kColours}));
}

}  // namespace
}  // namespace raderu::previewtest
