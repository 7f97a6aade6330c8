// The user effect: painting keys, the base colour, layouts and their names, the key colour
// table on the keyboard, and the linked flags after an attach.
#include "../support/TargetKinds.h"
#include "LightingFixture.h"
#include "lighting/KeySlots.h"
#include "platform/LangText.h"
#include "platform/TextFormat.h"

namespace raderu::test {
namespace {

using Strings = std::vector<std::string>;

// Slot 64 puts this key's three colour bytes at offset 192 in its profile's table, and each
// profile's table starts 512 bytes after the previous one.
constexpr uint16_t kKeyA = 1058;  // slot 64
constexpr uint16_t kKeyS = 1059;  // slot 65
// A G key, which painting refuses.
constexpr uint16_t kKeyG1 = 1000;

class UserEffect : public LightingTest {
 protected:
  // With the effect list {1, 7, 20}, the user effect must sit at the third position. The view is
  // told that position is selected, so painting is allowed unless a test changes it.
  void SetUp() override {
    LightingTest::SetUp();
    SetEffectList({1, 7, 20});
    ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);
    lighting.FillEffectList();
    view.effectPosition = lighting.FindEffectPosition(kUserEffect);
    ASSERT_EQ(view.effectPosition, 2);
  }
  // A user file for the edited profile, loaded (and sent).
  void Load(int profile, const std::string& contents) {
    // Sent() drains whatever loading wrote, and the view's call count is reset, so each test sees
    // only what its own steps do.
    ASSERT_TRUE(lighting.SetEditedProfile(profile));
    WriteFile(UserFile(profile), contents);
    lighting.LoadUserLayout();
    Sent();
    view.calls = 0;
  }
  // The whole table goes out as seven writes of 54 bytes (18 slots × 3), covering slots 0, 18 …
  // 108 of 126, at profile × 512 + slot × 3. For example, profile 1 at slot 108 gives 512 + 324 =
  // 836.
  static Strings TableSent(int profile) {
    Strings sent = {"1"};
    for (int slot = 0; slot < 126; slot += 18) {
      sent.push_back("17:" + std::to_string(profile * 512 + slot * 3) + "+54");
    }
    sent.push_back("2");
    return sent;
  }
};

// Tool 1 paints the base colour (jcolor) and marks the key linked. That mark shows as the trailing
// 1 in the file entry "r,g,b,linked", which replaces the 9,9,9,0 that was there.
TEST_F(UserEffect, BaseBrushPaintsTheKeyBlueAndLinked) {
  Load(1, "[PRESENTMODE]\nmode=3\n[Mode3]\ntool=1\njcolor=0,0,255\ncolor=0,255,0\n64=9,9,9,0\n");
  EXPECT_TRUE(lighting.PaintKey(kKeyA));
  EXPECT_EQ(Sent(), (Strings{"1", "17:704=0,0,255", "2"}));  // 512 + 64 x 3
  EXPECT_EQ(KeyColourBytes(704, 3), (std::vector<uint8_t>{0, 0, 255}));
  EXPECT_EQ(IniValue(UserFile(1), "Mode3", "64"), "0,0,255,1");
  EXPECT_EQ(view.frames[kKeyA], Colour(0, 0, 255));
  EXPECT_EQ(lighting.KeyColours().Colour(1, 64), Colour(0, 0, 255));
  EXPECT_TRUE(lighting.KeyColours().Linked(1, 64));
}

// Tool 0 paints the paint colour (color) unlinked. The Fn key's slot is 110, so its bytes start at
// 110 × 3 = 330 on profile 0.
TEST_F(UserEffect, PaintBrushPaintsThePaintColourUnlinked) {
  Load(0, "[Mode0]\ntool=0\njcolor=0,0,255\ncolor=0,255,0\n");
  EXPECT_TRUE(lighting.PaintKey(kFnButtonId));
  EXPECT_EQ(Sent(), (Strings{"1", "17:330=0,255,0", "2"}));
  EXPECT_EQ(IniValue(UserFile(0), "Mode0", "110"), "0,255,0,0");
  EXPECT_FALSE(lighting.KeyColours().Linked(0, kFnKeySlot));
}

// Each case must leave the file, the keyboard and the view untouched: the user effect not being
// selected (positions 1, -1 and 7), tool 2, a G key, or a control id that is not a key.
TEST_F(UserEffect, ClicksThatPaintNothing) {
  struct Case {
    const char* name;
    const char* file;
    int effectPosition;
    uint16_t button;
  };
  const char* baseBrush = "[Mode0]\ntool=1\njcolor=0,0,255\n";
  const Case cases[] = {
      {"another effect selected", baseBrush, 1, kKeyA},
      {"nothing selected", baseBrush, -1, kKeyA},
      {"position past the list", baseBrush, 7, kKeyA},
      {"a tool that is neither brush", "[Mode0]\ntool=2\n", 2, kKeyA},
      {"a G key", baseBrush, 2, kKeyG1},
      {"not a key button", baseBrush, 2, 1146},
  };
  // Load rewrites the file for each case, so one case's state cannot carry into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(0, c.file);
    const std::string before = ReadFile(UserFile(0));
    view.effectPosition = c.effectPosition;
    EXPECT_FALSE(lighting.PaintKey(c.button));
    EXPECT_EQ(Sent(), Strings{});
    EXPECT_EQ(ReadFile(UserFile(0)), before);
    EXPECT_EQ(view.calls, 0);
  }
}

// Setting the base colour to the colour it already has returns false and writes nothing.
TEST_F(UserEffect, UnchangedBaseColourDoesNothing) {
  Load(0, "[Mode0]\ntool=1\njcolor=0,0,255\n");
  const std::string before = ReadFile(UserFile(0));
  EXPECT_FALSE(lighting.SetBaseColour(Colour(0, 0, 255)));
  EXPECT_EQ(Sent(), Strings{});
  EXPECT_EQ(ReadFile(UserFile(0)), before);
  EXPECT_EQ(view.calls, 0);
}

// After the base colour changes, only linked keys follow it. S goes magenta, but A keeps its green
// and its unlinked entry. The whole table is sent, and the new jcolor is saved.
TEST_F(UserEffect, BaseColourRecoloursOnlyLinkedKeys) {
  // S keeps the default entry (red, linked); A is painted green with the paint brush.
  Load(0, "[Mode0]\ntool=0\njcolor=0,0,255\ncolor=0,255,0\n");
  ASSERT_TRUE(lighting.PaintKey(kKeyA));
  Sent();
  view.frames.clear();

  EXPECT_TRUE(lighting.SetBaseColour(Colour(255, 0, 255)));
  EXPECT_EQ(Sent(), TableSent(0));
  EXPECT_EQ(KeyColourBytes(64 * 3, 6), (std::vector<uint8_t>{0, 255, 0, 255, 0, 255}));
  EXPECT_EQ(view.frames.count(kKeyA), 0u);
  EXPECT_EQ(view.frames[kKeyS], Colour(255, 0, 255));
  EXPECT_EQ(IniValue(UserFile(0), "Mode0", "64"), "0,255,0,0");
  EXPECT_EQ(IniValue(UserFile(0), "Mode0", "65"), "255,0,255,1");
  EXPECT_EQ(IniValue(UserFile(0), "Mode0", "jcolor"), "255,0,255");
  EXPECT_EQ(lighting.UserEffect().baseColour, Colour(255, 0, 255));
}

// Slots 108 and 124 from the file land at offsets 324 and 372 of profile 1's table. The eighth
// string sent is the last chunk, the one for slot 108.
TEST_F(UserEffect, TableGoesOutInSevenChunksAtTheEditedProfilesAddresses) {
  Load(1, "[Mode0]\n108=1,2,3,1\n124=4,5,6,0\n");
  lighting.SendKeyColorTable();
  const Strings sent = Sent();
  EXPECT_EQ(sent, TableSent(1));
  ASSERT_EQ(sent.size(), 9u);
  EXPECT_EQ(sent[7], "17:836+54");  // 0x200 + 324: its high address byte is 3
  // The chunk at slot 108 covers 0x200 + 324 ... 0x200 + 377.
  const std::span<const uint8_t> table = lighting.KeyColours().ProfileBytes(1);
  EXPECT_EQ(KeyColourBytes(512 + 324, 54), std::vector<uint8_t>(table.begin() + 324, table.end()));
  EXPECT_EQ(KeyColourBytes(512 + 324, 3), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(KeyColourBytes(512 + 372, 3), (std::vector<uint8_t>{4, 5, 6}));
  // Profile 0's colours stay as the keyboard had them.
  EXPECT_EQ(KeyColourBytes(324, 3), (std::vector<uint8_t>{255, 0, 0}));
}

// mode=4 chooses the [Mode4] section. Entries for slot 13, which has no key, and for the G key
// slot are skipped. A missing entry for a real key becomes red and linked.
TEST_F(UserEffect, LoadingReadsMainKeysAndFnButNotTheGKeys) {
  Load(2,
       "[PRESENTMODE]\nmode=4\n[Mode4]\ntool=1\njcolor=1,1,1\ncolor=2,2,2\n"
       "0=10,0,0,0\n110=0,10,0,1\n125=0,0,10,1\n13=0,0,10,0\n");
  const KeyColorTable& table = lighting.KeyColours();
  EXPECT_EQ(lighting.UserEffect().layoutIndex, 4);
  EXPECT_EQ(lighting.UserEffect().tool, 1);
  EXPECT_EQ(lighting.UserEffect().baseColour, Colour(1, 1, 1));
  EXPECT_EQ(lighting.UserEffect().paintColour, Colour(2, 2, 2));
  EXPECT_EQ(table.Colour(2, 0), Colour(10, 0, 0));
  EXPECT_FALSE(table.Linked(2, 0));
  EXPECT_EQ(table.Colour(2, kFnKeySlot), Colour(0, 10, 0));
  EXPECT_TRUE(table.Linked(2, kFnKeySlot));
  EXPECT_EQ(table.Colour(2, 64), Colour(255, 0, 0));  // missing entry: red, linked
  EXPECT_TRUE(table.Linked(2, 64));
  EXPECT_EQ(table.Colour(2, kGKeySlot), 0u);  // G keys and slots without a key are not read
  EXPECT_EQ(table.Colour(2, 13), 0u);
  // Other profiles' tables are untouched.
  EXPECT_EQ(table.Colour(0, 0), 0u);
}

// The layout is taken from section Mode5 of the other file, not from that file's own mode. It is
// written into the edited profile's table (profile 2, at 1024 = 2 × 512) and sent in full.
TEST_F(UserEffect, ALayoutOfAnotherFileIsSentWithoutTouchingTheUserEffect) {
  Load(2, "[PRESENTMODE]\nmode=1\n[Mode1]\ntool=1\njcolor=7,7,7\n0=1,1,1,1\n");
  const std::string ownFile = ReadFile(UserFile(2));
  const std::filesystem::path other = dir / "elsewhere.userd";
  WriteFile(other,
            "[PRESENTMODE]\nmode=3\n[Mode3]\n0=9,9,9,1\n[Mode5]\n0=10,20,30,0\n64=0,0,200,1\n"
            "125=5,5,5,1\n");

  lighting.SendLayoutFromFile(KeyColorFile(other), 5);

  EXPECT_EQ(Sent(), TableSent(2));
  EXPECT_EQ(KeyColourBytes(1024, 3), (std::vector<uint8_t>{10, 20, 30}));
  EXPECT_EQ(KeyColourBytes(1024 + 64 * 3, 3), (std::vector<uint8_t>{0, 0, 200}));
  EXPECT_EQ(KeyColourBytes(1024 + 65 * 3, 3), (std::vector<uint8_t>{255, 0, 0}));  // missing
  EXPECT_EQ(lighting.KeyColours().Colour(2, 0), Colour(10, 20, 30));
  EXPECT_FALSE(lighting.KeyColours().Linked(2, 0));
  // The G keys are not read from it; they keep what the table held.
  EXPECT_EQ(lighting.KeyColours().Colour(2, kGKeySlot), 0u);
  // The user effect keeps its own layout, tools and file.
  EXPECT_EQ(lighting.UserEffect().layoutIndex, 1);
  EXPECT_EQ(lighting.UserEffect().baseColour, Colour(7, 7, 7));
  EXPECT_EQ(ReadFile(UserFile(2)), ownFile);
}

// Layout numbers outside the list still choose the section named after them. The list position
// then shows -1, renaming is refused without touching the names, and painting writes back into
// that same section.
TEST_F(UserEffect, LayoutIndexOutsideTheListStillReadsItsSection) {
  for (const char* mode : {"12", "-3", "99999999999"}) {
    SCOPED_TRACE(mode);
    // The section name the test expects comes from the mode text with values above INT32_MAX
    // clamped, so "99999999999" gives Mode2147483647 and "-3" gives Mode-3.
    const std::string section =
        "Mode" + std::to_string(std::stoll(mode) > INT32_MAX ? INT32_MAX : std::stoll(mode));
    Load(0, std::string("[PRESENTMODE]\nmode=") + mode + "\n[" + section +
                "]\ntool=1\njcolor=0,0,9\n64=1,2,3,0\n[MODENAME]\n2=Two\n");
    EXPECT_EQ(lighting.KeyColours().Colour(0, 64), Colour(1, 2, 3));
    lighting.FillLayoutNames();
    lighting.RefreshUserControls();
    EXPECT_EQ(view.layoutPosition, -1);
    EXPECT_EQ(view.baseColour, Colour(0, 0, 9));

    // No list entry stands for the layout: renaming is refused, the names stay.
    EXPECT_FALSE(lighting.RenameLayout(u"New"));
    EXPECT_EQ(view.refusedListCalls, 0);
    EXPECT_EQ(IniValue(UserFile(0), "MODENAME", mode), "<missing>");

    // Painting writes into the same section it was read from.
    ASSERT_TRUE(lighting.PaintKey(kKeyS));
    EXPECT_EQ(IniValue(UserFile(0), section, "65"), "0,0,9,1");
  }
}

// mode=2 makes position 2 the selected layout. An empty name is accepted and stored as empty, and
// the other names and the ten-entry list stay as they were.
TEST_F(UserEffect, RenamingReplacesTheSelectedLayoutsName) {
  Load(0, "[PRESENTMODE]\nmode=2\n[MODENAME]\n1=One\n2=Two\n3=Three\n");
  lighting.FillLayoutNames();
  EXPECT_TRUE(lighting.RenameLayout(u"Evening"));
  EXPECT_EQ(view.layoutNames[2], u"Evening");
  EXPECT_EQ(IniValue(UserFile(0), "MODENAME", "2"), "Evening");

  EXPECT_TRUE(lighting.RenameLayout(u""));
  EXPECT_EQ(view.layoutNames[2], u"");
  EXPECT_EQ(IniValue(UserFile(0), "MODENAME", "2"), "");
  EXPECT_EQ(view.layoutNames[1], u"One");
  EXPECT_EQ(view.layoutNames[3], u"Three");
  EXPECT_EQ(view.layoutNames.size(), 10u);
}

// Selecting layout 3 saves mode=3 and loads [Mode3]. Its tool 0 shows the paint brush pressed, as
// in the pictures, and every key frame is redrawn: 105 keys plus 9 G keys. Positions 10 and -1 are
// refused and leave mode at 3.
TEST_F(UserEffect, SelectingALayoutStoresLoadsSendsAndShowsIt) {
  Load(1, "[PRESENTMODE]\nmode=0\n[Mode3]\ntool=0\njcolor=0,0,1\ncolor=0,0,2\n64=7,7,7,0\n");
  EXPECT_TRUE(lighting.SelectLayout(3));
  EXPECT_EQ(IniValue(UserFile(1), "PRESENTMODE", "mode"), "3");
  EXPECT_EQ(Sent(), TableSent(1));
  EXPECT_EQ(KeyColourBytes(512 + 64 * 3, 3), (std::vector<uint8_t>{7, 7, 7}));
  EXPECT_EQ(view.layoutPosition, 3);
  EXPECT_EQ(view.baseColour, Colour(0, 0, 1));
  EXPECT_EQ(view.paintColour, Colour(0, 0, 2));
  EXPECT_EQ(view.toolPictures,
            (std::pair<std::string, std::string>{"user1down.bmp", "user2up.bmp"}));
  EXPECT_EQ(view.frames[kKeyA], Colour(7, 7, 7));
  EXPECT_EQ(view.frames[kKeyS], Colour(255, 0, 0));
  for (uint16_t gKey : kGKeyButtonIds) EXPECT_TRUE(view.frames.count(gKey)) << gKey;
  EXPECT_EQ(view.frames.size(), 105u + 9u);

  EXPECT_FALSE(lighting.SelectLayout(10));
  EXPECT_FALSE(lighting.SelectLayout(-1));
  EXPECT_EQ(IniValue(UserFile(1), "PRESENTMODE", "mode"), "3");
}

// Tool 1 shows the base brush pressed and tool 0 the paint brush. Tool 2 is refused and keeps the
// previous pictures and the stored value. Choosing tools never writes to the keyboard.
TEST_F(UserEffect, ToolsShowTheirPicturesAndAreSaved) {
  struct Case {
    int tool;
    bool accepted;
    const char* paintPicture;
    const char* basePicture;
    const char* stored;
  };
  const Case cases[] = {{1, true, "user1up.bmp", "user2down.bmp", "1"},
                        {0, true, "user1down.bmp", "user2up.bmp", "0"},
                        {2, false, "user1down.bmp", "user2up.bmp", "0"}};
  Load(0, "[PRESENTMODE]\nmode=5\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    EXPECT_EQ(lighting.SelectTool(c.tool), c.accepted);
    EXPECT_EQ(view.toolPictures,
              (std::pair<std::string, std::string>{c.paintPicture, c.basePicture}));
    EXPECT_EQ(IniValue(UserFile(0), "Mode5", "tool"), c.stored);
  }
  EXPECT_EQ(Sent(), Strings{});
}

// The paint colour goes only into the current layout's "color" entry, leaving jcolor and tool as
// they were.
TEST_F(UserEffect, PaintColourIsSavedNotSent) {
  Load(0, "[PRESENTMODE]\nmode=1\n[Mode1]\ntool=1\njcolor=3,4,5\n");
  lighting.SetPaintColour(Colour(200, 100, 50));
  EXPECT_EQ(Sent(), Strings{});
  EXPECT_EQ(IniValue(UserFile(0), "Mode1", "color"), "200,100,50");
  EXPECT_EQ(IniValue(UserFile(0), "Mode1", "jcolor"), "3,4,5");
  EXPECT_EQ(IniValue(UserFile(0), "Mode1", "tool"), "1");
}

// Positions with no name in [MODENAME] show the text "0", while the names given keep their
// positions.
TEST_F(UserEffect, MissingNamesShowTheirDefault) {
  Load(0, "[MODENAME]\n0=First\n9=Last\n");
  lighting.FillLayoutNames();
  ASSERT_EQ(view.layoutNames.size(), 10u);
  EXPECT_EQ(view.layoutNames[0], u"First");
  EXPECT_EQ(view.layoutNames[5], u"0");
  EXPECT_EQ(view.layoutNames[9], u"Last");
}

// Settings byte 9 of each profile, with profiles 42 bytes apart, holds its linked colour. A key
// counts as linked when its colour equals that colour, whatever flag the file gave. So profile 0's
// blue key 64 is unlinked and its red key 65 is linked.
TEST_F(UserEffect, LinkedFlagsFollowEachProfilesLinkedColour) {
  // Linked colours: profile 0 red, profile 1 blue, profile 2 black.
  SetSettingsBytes(9, {255, 0, 0});
  SetSettingsBytes(42 + 9, {0, 0, 255});
  SetSettingsBytes(84 + 9, {0, 0, 0});
  ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);
  Load(0, "[Mode0]\n64=0,0,255,1\n65=255,0,0,0\n");
  Load(1, "[Mode0]\n64=255,0,0,1\n65=0,0,255,0\n");

  lighting.RecomputeLinkedFlags();
  const KeyColorTable& table = lighting.KeyColours();
  EXPECT_FALSE(table.Linked(0, 64));
  EXPECT_TRUE(table.Linked(0, 65));
  EXPECT_FALSE(table.Linked(1, 64));
  EXPECT_TRUE(table.Linked(1, 65));
  // Profile 2's table was never loaded: every key is black, like its linked colour.
  EXPECT_TRUE(table.Linked(2, 64));
  EXPECT_TRUE(table.Linked(2, kGKeySlot));
  EXPECT_FALSE(table.Linked(0, kGKeySlot));
  EXPECT_EQ(Sent(), Strings{});
}

// The template is copied byte for byte, CRLF line ends included. The file is then reloaded into
// the names, the layout position, the tool pictures and the base colour, and the table is sent at
// profile 2's addresses.
TEST_F(UserEffect, ResetCopiesTheTemplateAndReloads) {
  const std::string templateText =
      "[PRESENTMODE]\r\nmode=1\r\n[MODENAME]\r\n0=Red\r\n1=Blue\r\n[Mode1]\r\ntool=1\r\n"
      "jcolor=0,0,255\r\ncolor=0,0,0\r\n64=0,0,255,1\r\n";
  WriteFile(TemplateFile(), templateText);
  Load(2, "[PRESENTMODE]\nmode=7\n[MODENAME]\n7=Mine\n");

  EXPECT_TRUE(lighting.ResetUserFile());
  EXPECT_EQ(ReadFile(UserFile(2)), templateText);
  EXPECT_EQ(view.layoutNames[1], u"Blue");
  EXPECT_EQ(view.layoutPosition, 1);
  EXPECT_EQ(view.toolPictures,
            (std::pair<std::string, std::string>{"user1up.bmp", "user2down.bmp"}));
  EXPECT_EQ(lighting.UserEffect().baseColour, Colour(0, 0, 255));
  EXPECT_EQ(Sent(), TableSent(2));
  EXPECT_EQ(KeyColourBytes(1024 + 64 * 3, 3), (std::vector<uint8_t>{0, 0, 255}));
}

// Without a template file the reset returns false, and the user's file and names stay.
TEST_F(UserEffect, ResetWithoutTemplateKeepsTheFile) {
  Load(0, "[MODENAME]\n0=Mine\n");
  EXPECT_FALSE(lighting.ResetUserFile());
  EXPECT_EQ(ReadFile(UserFile(0)), "[MODENAME]\n0=Mine\n");
  EXPECT_EQ(view.layoutNames[0], u"Mine");
}

// Painting writes the edited profile's colour file only where its name holds a regular file
// (or a link to one); anything else is left as it is and named to the user once, however
// many keys are painted.
class UserEffectColourFile : public UserEffect, public ::testing::WithParamInterface<TargetCase> {};

// The file is removed and something of the case's kind is put at its path. Two keys are then
// painted. A refused target must produce exactly one message, and the key colour changes in the
// table either way.
TEST_P(UserEffectColourFile, PaintingWritesOnlyARegularFileAndNamesWhatElseIsThere) {
  const TargetCase& c = GetParam();
  ASSERT_TRUE(lighting.SetEditedProfile(0));
  const std::filesystem::path file = UserFile(0);
  std::filesystem::remove(file);
  RADERU_MAKE_TARGET_OR_SKIP(file, c.kind);
  lighting.SelectTool(kPaintBrush);
  lighting.SetPaintColour(Colour(0, 255, 0));

  EXPECT_TRUE(lighting.PaintKey(kKeyA));
  EXPECT_TRUE(lighting.PaintKey(kKeyS));

  std::string contents;
  EXPECT_EQ(DescribeTarget(file, &contents), KindAfterWrite(c.kind));
  // The keyboard takes the colour either way.
  EXPECT_EQ(lighting.KeyColours().Colour(0, 64), Colour(0, 255, 0));
  if (c.written) {
    EXPECT_TRUE(view.refusedTexts.empty());
    EXPECT_NE(contents.find("64=0,255,0,0"), std::string::npos) << contents;
  } else {
    const std::u16string where = file.u16string();
    EXPECT_EQ(view.refusedTexts, (std::vector<std::u16string>{FormatText(
                                     LangText(c.textKey), {std::u16string_view(where)})}));
  }
}

// One instance runs for each entry of kTargetCases, named by TargetCaseName.
INSTANTIATE_TEST_SUITE_P(Kinds, UserEffectColourFile, ::testing::ValuesIn(kTargetCases),
                         TargetCaseName);

}  // namespace
}  // namespace raderu::test
