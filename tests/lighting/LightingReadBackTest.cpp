// Reading the lighting back: the effect list, the edited profile's values, the requests of
// both variants, a failed read, and the lighting view from DengCheck.
#include <optional>

#include "LightingFixture.h"

namespace raderu::test {
namespace {

using Strings = std::vector<std::string>;

// Adds one helper that sets or removes the DengCheck entry in the user settings file, so each test
// can start a read-back with a chosen stored value or with none.
class ReadBack : public LightingTest {
 protected:
  // With a value, the whole settings file is rewritten as a single [KEYCOLOR] section holding only
  // DengCheck. With nullopt, the file is deleted, so the entry is missing rather than empty.
  void StoreDengCheck(std::optional<std::string> value) {
    if (value) {
      WriteFile(Paths().userSettingsFile, "[KEYCOLOR]\nDengCheck=" + *value + "\n");
    } else {
      std::filesystem::remove(Paths().userSettingsFile);
    }
  }
};

// Slots holding 0 are skipped. From {0, 5, 0, 1}, only effects 5 and 1 are listed, at positions 0
// and 1. FindEffectPosition maps an effect back to its position, or to -1 when the effect is
// absent, as 7 is here. Without 20 in the list, the user effect is not supported.
TEST_F(ReadBack, EffectListShowsTheNonEmptySlotsInOrder) {
  SetEffectList({0, 5, 0, 1});
  ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);
  lighting.FillEffectList();
  EXPECT_EQ(view.effectNames, (std::vector<std::u16string>{u"Breath", u"Wave"}));
  EXPECT_EQ(lighting.State().effectIndex.EffectAt(0), 5);
  EXPECT_EQ(lighting.State().effectIndex.EffectAt(1), 1);
  EXPECT_EQ(lighting.FindEffectPosition(5), 0);
  EXPECT_EQ(lighting.FindEffectPosition(1), 1);
  EXPECT_EQ(lighting.FindEffectPosition(7), -1);
  EXPECT_FALSE(lighting.SupportsUserEffect());

  // The test expects effect 3 to show as "#Error" and effect 20 as "User". The presence of 20
  // alone turns SupportsUserEffect on.
  SetEffectList({3, 20});
  ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);
  EXPECT_TRUE(view.effectNames.empty());  // emptied by the read-back, refilled by the panel
  lighting.FillEffectList();
  EXPECT_EQ(view.effectNames, (std::vector<std::u16string>{u"#Error", u"User"}));
  EXPECT_TRUE(lighting.SupportsUserEffect());
}

TEST_F(ReadBack, EditedProfilesBlockFillsTheModel) {
  // Every byte the asserts do not set keeps the filler 0x5A, so the image comparison below shows
  // whether the read left uninterpreted bytes as they were.
  std::vector<uint8_t> block(42, 0x5A);
  block[0] = 12;
  block[1] = 3;
  block[2] = 1;
  block[3] = 0x00;
  // Any non-zero multicolour byte reads as true, here 2.
  block[4] = 2;
  block[5] = 10;
  block[6] = 20;
  block[7] = 30;
  block[15] = 2;
  block[17] = 1;
  // The three profile blocks are 42 bytes each, at offsets 0, 42 and 84. Profile 1's block starts
  // at 42, and selecting profile 1 makes the state fields come from it.
  SetSettingsBytes(42, block);
  ASSERT_TRUE(lighting.SetEditedProfile(1));
  ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);

  const LightingState& s = lighting.State();
  EXPECT_EQ(s.effect, 12);
  EXPECT_EQ(s.brightness, 3);
  EXPECT_EQ(s.speed, 1);
  EXPECT_EQ(s.direction, 0x00);
  EXPECT_TRUE(s.multicolour);
  EXPECT_EQ(s.colourA, Colour(10, 20, 30));
  // Both colour copies are expected to hold bytes 5-7, although byte 8 onward is 0x5A.
  EXPECT_EQ(s.colourB, Colour(10, 20, 30));
  EXPECT_EQ(s.reportRate, 2);
  EXPECT_EQ(s.gridColour, 1);
  // All three blocks are kept as read, reserved bytes too.
  const auto* image = reinterpret_cast<const uint8_t*>(lighting.Image().data());
  // Image bytes 42-83 must equal the block written for profile 1, while the other two blocks must
  // equal the keyboard's own settings bytes.
  EXPECT_EQ(std::vector<uint8_t>(image + 42, image + 84), block);
  EXPECT_EQ(std::vector<uint8_t>(image, image + 42), SettingsBytes(0, 42));
  EXPECT_EQ(std::vector<uint8_t>(image + 84, image + 126), SettingsBytes(84, 42));
}

TEST_F(ReadBack, OutOfRangeBytesReadAsTheirNearestMeaning) {
  struct Case {
    uint8_t reportRate, gridColour;
    int modelReportRate, modelGridColour;
  };
  // In-range values are kept, as 0 and 3 show. A report rate above 3 reads as 3, while a grid
  // colour above 3 reads as 0. For example, {7, 4} gives a report rate of 3 and a grid colour of
  // 0.
  const Case cases[] = {{0, 0, 0, 0}, {3, 3, 3, 3}, {7, 4, 3, 0}, {9, 200, 3, 0}, {255, 255, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.reportRate});
    // Three bytes are written from offset 15: the report rate at 15, a 0 at 16 and the grid colour
    // at 17.
    SetSettingsBytes(15, {c.reportRate, 0, c.gridColour});
    ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);
    EXPECT_EQ(lighting.State().reportRate, c.modelReportRate);
    EXPECT_EQ(lighting.State().gridColour, c.modelGridColour);
    // The keyboard is not rewritten.
    EXPECT_EQ(SettingsBytes(15, 1)[0], c.reportRate);
  }
}

// The state read "3" comes first, then command "1", the three block reads at 0, 42 and 84, and
// "2". Refresh never touches the layout names.
TEST_F(ReadBack, RefreshReadsTheStateThenTheThreeBlocksInAGroup) {
  SetEffectList({1, 20});
  ASSERT_EQ(lighting.LoadLightingFromDevice(LightingReadBack::kRefresh), 0);
  EXPECT_EQ(Sent(), (Strings{"3", "1", "5:0", "5:42", "5:84", "2"}));
  EXPECT_EQ(view.layoutNames.size(), 0u);
}

// Effect 20 in the list makes attach send the selected layout before the state and block reads.
// That layout goes out as seven 54-byte chunks at key-colour offsets 512 + 54·k, for k from 0 to
// 6, inside its own "1"…"2" pair.
TEST_F(ReadBack, AttachSendsTheSelectedLayoutBeforeTheReads) {
  SetEffectList({1, 20});
  // The user file selects mode 2, named Night, whose entry for key 64 lands at key-colour offset
  // 512 + 64·3 as the three bytes 1, 2, 3.
  WriteFile(UserFile(1), "[PRESENTMODE]\nmode=2\n[MODENAME]\n2=Night\n[Mode2]\n64=1,2,3,0\n");
  ASSERT_TRUE(lighting.SetEditedProfile(1));
  view.layoutNames = {u"stale"};
  ASSERT_EQ(lighting.LoadLightingFromDevice(LightingReadBack::kAttach), 0);

  const Strings expected = {"3",         "1",         "1",         "17:512+54", "17:566+54",
                            "17:620+54", "17:674+54", "17:728+54", "17:782+54", "17:836+54",
                            "2",         "5:0",       "5:42",      "5:84",      "2"};
  EXPECT_EQ(Sent(), expected);
  // The stale entry is replaced by ten names, and the selected mode's name appears at its own
  // position, 2.
  ASSERT_EQ(view.layoutNames.size(), 10u);
  EXPECT_EQ(view.layoutNames[2], u"Night");
  EXPECT_EQ(view.layoutNames[3], u"0");
  EXPECT_EQ(lighting.UserEffect().layoutIndex, 2);
  EXPECT_EQ(KeyColourBytes(512 + 64 * 3, 3), (std::vector<uint8_t>{1, 2, 3}));
}

// Without effect 20, attach sends exactly the requests refresh sends, and its only extra effect is
// emptying the layout list.
TEST_F(ReadBack, AttachWithoutUserEffectOnlyEmptiesTheLayoutList) {
  SetEffectList({1, 2, 3});
  view.layoutNames = {u"stale"};
  ASSERT_EQ(lighting.LoadLightingFromDevice(LightingReadBack::kAttach), 0);
  EXPECT_EQ(Sent(), (Strings{"3", "1", "5:0", "5:42", "5:84", "2"}));
  EXPECT_TRUE(view.layoutNames.empty());
}

TEST_F(ReadBack, FailedStateReadChangesNothingButTheEmptiedList) {
  // Each variant primes a new model with a good read (effects 1, 5, 20, effect 7, brightness 2),
  // then changes the keyboard to {9, 1} and stores DengCheck=1. A failed state read must pick up
  // none of these.
  for (LightingReadBack variant : {LightingReadBack::kRefresh, LightingReadBack::kAttach}) {
    SCOPED_TRACE(static_cast<int>(variant));
    SetEffectList({1, 5, 20});
    SetSettingsBytes(0, {7, 2});
    Lighting fresh(link, &view);
    ASSERT_EQ(fresh.LoadLightingFromDevice(), 0);
    fresh.FillEffectList();
    ASSERT_EQ(view.effectNames.size(), 3u);
    SetSettingsBytes(0, {9, 1});
    StoreDengCheck("1");
    // Draining the recorded requests here keeps only the failing read's requests for comparison.
    Sent();

    keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);  // every attempt
    EXPECT_EQ(fresh.LoadLightingFromDevice(variant), -1);
    // The three "3"s are the retries of the state read. After the last one fails, nothing else is
    // sent.
    EXPECT_EQ(Sent(), (Strings{"3", "3", "3"}));
    EXPECT_TRUE(view.effectNames.empty());
    for (uint8_t effect : fresh.State().effectList) ASSERT_EQ(effect, 0);
    EXPECT_EQ(fresh.FindEffectPosition(1), -1);
    EXPECT_FALSE(fresh.SupportsUserEffect());
    EXPECT_EQ(fresh.State().effect, 7);
    EXPECT_EQ(fresh.State().brightness, 2);
    EXPECT_FALSE(fresh.State().lightingView);
    fresh.FillEffectList();
    EXPECT_TRUE(view.effectNames.empty());
    // Removing the file keeps the stored "1" from reaching the next variant.
    StoreDengCheck(std::nullopt);
  }
}

TEST_F(ReadBack, FailedBlockReadKeepsThatBlock) {
  ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);
  SetSettingsBytes(0, {2});
  SetSettingsBytes(42, {3});
  SetSettingsBytes(84, {4});
  // The first read gave block 1 its factory effect 5. The next three requests succeed, then three
  // failures take every attempt at block 1. Block 1 keeps 5, while block 2 is still read, giving
  // 4.
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 3, 0);       // state, command 1, block 0
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);  // every attempt at block 1
  ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);
  EXPECT_EQ(lighting.Image()[0].effect, 2);
  EXPECT_EQ(lighting.Image()[1].effect, 5);  // factory value, read before
  EXPECT_EQ(lighting.Image()[2].effect, 4);
}

TEST_F(ReadBack, DengCheckSwitchesTheViewByVariant) {
  struct Case {
    LightingReadBack variant;
    bool viewBefore;
    std::optional<std::string> stored;
    bool viewAfter;
  };
  const auto refresh = LightingReadBack::kRefresh;
  const auto attach = LightingReadBack::kAttach;
  // Refresh only turns the view on, and only for "1". A view that is already on stays on with "0"
  // or with the entry missing. Attach sets the view from the stored value: on for "1" or " 1", off
  // for anything else, including a missing entry.
  const Case cases[] = {
      {refresh, false, "1", true},         {refresh, true, "0", true},
      {refresh, true, std::nullopt, true}, {refresh, false, "0", false},
      {refresh, false, "2", false},        {refresh, false, "x", false},
      {attach, true, "0", false},          {attach, false, "1", true},
      {attach, true, std::nullopt, false}, {attach, true, "2", false},
      {attach, false, " 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.variant)) + " " + std::to_string(c.viewBefore) +
                 " " + c.stored.value_or("missing"));
    // Storing the value before construction as well means any read the constructor makes sees the
    // case's value.
    StoreDengCheck(c.stored);
    Lighting fresh(link, &view);
    fresh.SetLightingView(c.viewBefore);
    StoreDengCheck(c.stored);  // SetLightingView wrote its own choice
    ASSERT_EQ(fresh.LoadLightingFromDevice(c.variant), 0);
    EXPECT_EQ(fresh.State().lightingView, c.viewAfter);
  }
}

// The choice is written as "1" or "0" under [KEYCOLOR] DengCheck, and the model's lightingView
// follows it.
TEST_F(ReadBack, LightingViewChoiceIsStored) {
  lighting.SetLightingView(true);
  EXPECT_EQ(IniValue(Paths().userSettingsFile, "KEYCOLOR", "DengCheck"), "1");
  lighting.SetLightingView(false);
  EXPECT_EQ(IniValue(Paths().userSettingsFile, "KEYCOLOR", "DengCheck"), "0");
  EXPECT_FALSE(lighting.State().lightingView);
}

}  // namespace
}  // namespace raderu::test
