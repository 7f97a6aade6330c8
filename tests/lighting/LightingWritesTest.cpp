// What each lighting change sends to the keyboard, in order, and what lands in its settings
// area.
#include <functional>

#include "LightingFixture.h"

namespace raderu::test {
namespace {

using Strings = std::vector<std::string>;

// Each case names the profile to edit, a setup step whose requests are discarded, the change under
// test, and the exact requests expected. An empty list means the change is refused without any
// traffic.
struct WriteCase {
  const char* name;
  int profile;
  std::function<void(Lighting&)> before;  // not sent
  std::function<void(Lighting&)> change;
  Strings sent;
};

class LightingWrites : public LightingTest {};

// Each write reads as "6:offset=values", where the offset is the block base (0, 42, 84) plus the
// field's place in the block. For example, profile 2's multicolour flag is at 84 + 4 = 88, profile
// 1's colour at 42 + 5 = 47, profile 2's grid colour at 84 + 17 = 101 and profile 1's report rate
// at 42 + 15 = 57. Effects 0, 19 and 21 are refused. Brightness and speed skip unchanged values,
// but a report rate is resent on every call. SetEffectColour clears the multicolour flag before
// writing the colour. Direction left is sent as 255 and right as 0, while direction 7 is refused.
// For raw bytes in profile 2, offset 40 gives 84 + 40 = 124 and the two bytes end at block byte
// 41. Offset 41 would reach byte 42, outside the block, and is refused.
TEST_F(LightingWrites, EachChangeSendsItsBytesInOneGroup) {
  const auto none = [](Lighting&) {};
  // clang-format off
  const WriteCase cases[] = {
      {"effect 10 writes only the effect", 0, none, [](Lighting& l) { l.SelectEffect(10); },
       {"1", "6:0=10", "2"}},
      {"effect 7 with multicolour", 0, [](Lighting& l) { l.SetMulticolour(true); },
       [](Lighting& l) { l.SelectEffect(7); }, {"1", "6:0=7", "6:4=1", "2"}},
      {"effect 1 single colour, profile 2", 2, none, [](Lighting& l) { l.SelectEffect(1); },
       {"1", "6:84=1", "6:88=0", "2"}},
      {"user effect", 1, none, [](Lighting& l) { l.SelectEffect(20); }, {"1", "6:42=20", "2"}},
      {"effect 19", 0, none, [](Lighting& l) { l.SelectEffect(19); }, {}},
      {"effect 0", 0, none, [](Lighting& l) { l.SelectEffect(0); }, {}},
      {"effect 21", 0, none, [](Lighting& l) { l.SelectEffect(21); }, {}},
      {"brightness 3, profile 2", 2, none, [](Lighting& l) { l.SetBrightness(3); },
       {"1", "6:85=3", "2"}},
      {"brightness unchanged", 0, [](Lighting& l) { l.SetBrightness(2); },
       [](Lighting& l) { l.SetBrightness(2); }, {}},
      {"brightness above 4", 0, none, [](Lighting& l) { l.SetBrightness(5); }, {}},
      {"speed 0 from 2, profile 1", 1, [](Lighting& l) { l.SetSpeed(2); },
       [](Lighting& l) { l.SetSpeed(0); }, {"1", "6:44=0", "2"}},
      {"speed unchanged", 1, [](Lighting& l) { l.SetSpeed(3); }, [](Lighting& l) { l.SetSpeed(3); },
       {}},
      {"speed negative", 0, none, [](Lighting& l) { l.SetSpeed(-1); }, {}},
      {"direction left", 0, none, [](Lighting& l) { l.SetDirection(kDirectionLeft); },
       {"1", "6:3=255", "2"}},
      {"direction right again", 0, none, [](Lighting& l) { l.SetDirection(kDirectionRight); },
       {"1", "6:3=0", "2"}},
      {"direction neither", 0, none, [](Lighting& l) { l.SetDirection(7); }, {}},
      {"colour turns multicolour off", 1, [](Lighting& l) { l.SetMulticolour(true); },
       [](Lighting& l) { l.SetEffectColour(Colour(0x56, 0x34, 0x12)); },
       {"1", "6:46=0", "6:47=86,52,18", "2"}},
      {"multicolour on", 0, none, [](Lighting& l) { l.SetMulticolour(true); }, {"1", "6:4=1", "2"}},
      {"multicolour off", 0, none, [](Lighting& l) { l.SetMulticolour(false); }, {"1", "6:4=0", "2"}},
      {"grid colour blue, profile 2", 2, none, [](Lighting& l) { l.SetGridColour(3); },
       {"1", "6:101=3", "2"}},
      {"grid colour 4", 0, none, [](Lighting& l) { l.SetGridColour(4); }, {}},
      {"report3, profile 1", 1, none, [](Lighting& l) { l.SetReportRate(2); }, {"1", "6:57=2", "2"}},
      {"report3 clicked twice", 1, none,
       [](Lighting& l) {
         l.SetReportRate(2);
         l.SetReportRate(2);
       },
       {"1", "6:57=2", "2", "1", "6:57=2", "2"}},
      {"report rate 4", 0, none, [](Lighting& l) { l.SetReportRate(4); }, {}},
      {"restore defaults, profile 1", 1, none, [](Lighting& l) { l.RestoreLightingDefaults(); },
       {"1", "6:42+35", "2"}},
      {"raw bytes at the block's end", 2, none,
       [](Lighting& l) {
         const uint8_t bytes[] = {7, 8};
         l.WriteLightingBytes(40, bytes);
       },
       {"1", "6:124=7,8", "2"}},
      {"raw bytes past the block's end", 2, none,
       [](Lighting& l) {
         const uint8_t bytes[] = {7, 8};
         l.WriteLightingBytes(41, bytes);
       },
       {}},
  };
  // clang-format on
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model per case keeps a value set by an earlier case from turning a change into an
    // unchanged one that sends nothing.
    Lighting fresh(link, &view);
    ASSERT_TRUE(fresh.SetEditedProfile(c.profile));
    c.before(fresh);
    Sent();
    c.change(fresh);
    EXPECT_EQ(Sent(), c.sent);
  }
}

// Profile 2's block starts at 84. Its bytes 0-7 become effect 12, brightness 3, speed 1, direction
// 0xFF (left), multicolour 0 (cleared by the colour), and colour 10, 20, 30. Byte 15 takes the
// report rate and byte 17 the grid colour.
TEST_F(LightingWrites, WritesLandInTheEditedProfilesBlock) {
  ASSERT_TRUE(lighting.SetEditedProfile(2));
  lighting.SelectEffect(12);
  lighting.SetBrightness(3);
  lighting.SetSpeed(1);
  lighting.SetDirection(kDirectionLeft);
  lighting.SetEffectColour(Colour(10, 20, 30));
  lighting.SetGridColour(2);
  lighting.SetReportRate(1);
  const std::vector<uint8_t> block = SettingsBytes(84, 18);
  const std::vector<uint8_t> expected = {12, 3, 1, 0xFF, 0, 10, 20, 30};
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 8), expected);
  EXPECT_EQ(block[15], 1);
  EXPECT_EQ(block[17], 2);
  // The other profiles' blocks are untouched (factory: effect 1 and 5).
  EXPECT_EQ(SettingsBytes(0, 1)[0], 1);
  EXPECT_EQ(SettingsBytes(42, 1)[0], 5);
  // The model's copy of the block follows the writes.
  EXPECT_EQ(lighting.Image()[2].brightness, 3);
  EXPECT_EQ(lighting.Image()[2].gridColour, 2);
}

TEST_F(LightingWrites, ColourGoesIntoBothCopies) {
  // Multicolour was just set, yet the colour change clears it and fills both copies.
  lighting.SetMulticolour(true);
  lighting.SetEffectColour(Colour(1, 2, 3));
  EXPECT_EQ(lighting.State().colourA, Colour(1, 2, 3));
  EXPECT_EQ(lighting.State().colourB, Colour(1, 2, 3));
  EXPECT_FALSE(lighting.State().multicolour);
}

TEST_F(LightingWrites, RefusedValuesLeaveTheModelAlone) {
  lighting.SetBrightness(2);
  lighting.SetReportRate(1);
  // Brightness above 4, a negative report rate, grid colour 200 and profile 3 (profiles are 0-2)
  // all return false and keep the earlier values.
  EXPECT_FALSE(lighting.SetBrightness(9));
  EXPECT_FALSE(lighting.SetReportRate(-1));
  EXPECT_FALSE(lighting.SetGridColour(200));
  EXPECT_FALSE(lighting.SetEditedProfile(3));
  EXPECT_EQ(lighting.State().brightness, 2);
  EXPECT_EQ(lighting.State().reportRate, 1);
  EXPECT_EQ(lighting.State().gridColour, 0);
  EXPECT_EQ(lighting.State().editedProfile, 0);
}

// The panel selects effect 1 first; the default block then overwrites bytes 0-34 only.
TEST_F(LightingWrites, RestoreDefaultsWritesThirtyFiveBytes) {
  // Each profile's block is first filled with 0xAB, so bytes 35-41 must still be 0xAB afterwards.
  // The 35 default bytes are effect 1, brightness 4, speed 2, direction 0, multicolour 0xFF,
  // colour 255, 255, 255, and zeros up to byte 34.
  for (int profile = 0; profile < 3; ++profile) {
    SCOPED_TRACE(profile);
    const uint32_t base = static_cast<uint32_t>(profile) * 42;
    SetSettingsBytes(base, std::vector<uint8_t>(42, 0xAB));
    ASSERT_TRUE(lighting.SetEditedProfile(profile));
    lighting.RestoreLightingDefaults();

    std::vector<uint8_t> expected(35, 0);
    expected[0] = 1;
    expected[1] = 4;
    expected[2] = 2;
    expected[4] = expected[5] = expected[6] = expected[7] = 0xFF;
    expected.resize(42, 0xAB);
    EXPECT_EQ(SettingsBytes(base, 42), expected);
  }
  const LightingState& s = lighting.State();
  EXPECT_EQ(s.effect, 1);
  EXPECT_EQ(s.brightness, 4);
  EXPECT_EQ(s.speed, 2);
  EXPECT_EQ(s.direction, kDirectionRight);
  EXPECT_TRUE(s.multicolour);
  EXPECT_EQ(s.colourA, Colour(255, 255, 255));
  EXPECT_EQ(s.colourB, Colour(255, 255, 255));
  // The zeros at bytes 15 and 17 give a report rate of 0 and a grid colour of 0.
  EXPECT_EQ(s.reportRate, 0);
  EXPECT_EQ(s.gridColour, 0);
}

// Write results are not reported: the model keeps the new value. (Each attempt of the write
// is refused; the transaction tries three times.)
TEST_F(LightingWrites, RefusedWriteKeepsTheNewValue) {
  // The first request, command 1, passes, and all three attempts at the brightness write then
  // fail. The group's closing "2" is still sent.
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 1, 0);
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  EXPECT_TRUE(lighting.SetBrightness(1));
  EXPECT_EQ(lighting.State().brightness, 1);
  EXPECT_EQ(SettingsBytes(1, 1)[0], 4);  // the keyboard kept its factory value
  EXPECT_EQ(Sent(), (Strings{"1", "6:1=1", "6:1=1", "6:1=1", "2"}));
}

// The first write's answer comes late, so it is sent again; the late answer then stands in
// for the second attempt's and that one for the next write's, which was lost. Only a read
// of the block after the group shows it; without a retry nothing is read (cases above).
TEST_F(LightingWrites, AWriteAnsweredWithAnotherRequestsAnswerIsFound) {
  // Profile 1's colour occupies settings bytes 47-49. WriteFailed is false before the change, so
  // only this change's group can set it.
  ASSERT_TRUE(lighting.SetEditedProfile(1));
  const std::vector<uint8_t> before = SettingsBytes(47, 3);
  keyboard.Requests();
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 1, 0);  // command 1
  keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 1, 400);
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 1, 0);
  keyboard.InjectFault(ZURAZID_FAULT_NO_ANSWER, 1, 0);
  EXPECT_FALSE(lighting.WriteFailed());
  lighting.SetEffectColour(Colour(0x56, 0x34, 0x12));
  // Waiting for the keyboard to go idle lets the delayed answer be handled before the bytes are
  // checked.
  keyboard.WaitIdle(5000);
  ASSERT_EQ(SettingsBytes(47, 3), before) << "the colour never reached the keyboard";
  EXPECT_TRUE(lighting.WriteFailed());
  // After the group ends with "2", a new "1"…"2" pair reads back block 1 at 42, which is where the
  // missing colour is noticed.
  EXPECT_EQ(Sent(), (Strings{"1", "6:46=0", "6:46=0", "6:47=86,52,18", "2", "1", "5:42", "2"}));
}

TEST_F(LightingWrites, KeyColoursAnsweredWithAnotherRequestsAnswerAreFound) {
  // Bytes 54-107 are the second 54-byte key-colour chunk. The same fault pattern as the colour
  // write keeps it from landing.
  const std::vector<uint8_t> before = KeyColourBytes(54, 54);
  keyboard.Requests();
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 1, 0);  // command 1
  keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 1, 400);
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 1, 0);
  keyboard.InjectFault(ZURAZID_FAULT_NO_ANSWER, 1, 0);
  lighting.SendLayoutFromFile(KeyColorFile(TemplateFile()), 0);
  keyboard.WaitIdle(5000);
  ASSERT_EQ(KeyColourBytes(54, 54), before) << "the second chunk never reached the keyboard";
  EXPECT_TRUE(lighting.WriteFailed());
  const Strings sent = Sent();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(Strings(sent.end() - 3, sent.end()), (Strings{"2", "16", "16"}))
      << "read back until the first difference";
}

}  // namespace
}  // namespace raderu::test
