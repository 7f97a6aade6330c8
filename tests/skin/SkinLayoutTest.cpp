/*
 * Tests how BUTTONINFO records of a skin INI file become button rectangles. Each record is x,y,w,h
 * separated by commas, with spaces allowed around the numbers. The cases show that a missing,
 * empty or non-existent record falls back to 1,1,1,1. A record placed at 1,1 counts as unused
 * whatever its size. The second test pins down two things in CIniFile::GetString: an empty result
 * with an empty default gives no value, and section names match regardless of case.
 */
#include "skin/SkinLayout.h"

#include <gtest/gtest.h>

#include "../support/TempDir.h"

namespace raderu {
namespace {

TEST(SkinLayout, RecordsAndTheirFallbacks) {
  test::TempDir dir;
  test::WriteFile(dir / "Main.ini",
                  "[BUTTONINFO]\nKEY_01E=100,200,40,38\nSPACED= 5, 6,7,8\nHIDDEN=1,1,20,20\n"
                  "PARTIAL=10,20,x,4\nEMPTY=\nNEG=-3,-4,10,10\n");
  CIniFile skin(dir / "Main.ini");
  struct Case {
    std::u16string_view key;
    int x, y, w, h;
    bool unused;
  } cases[] = {
      {u"KEY_01E", 100, 200, 40, 38, false}, {u"key_01e", 100, 200, 40, 38, false},
      {u"SPACED", 5, 6, 7, 8, false},        {u"HIDDEN", 1, 1, 20, 20, true},
      {u"MISSING", 1, 1, 1, 1, true},        {u"PARTIAL", 10, 20, 1, 1, false},
      {u"EMPTY", 1, 1, 1, 1, true},          {u"NEG", -3, -4, 10, 10, false},
  };
  for (const auto& c : cases) {
    // PARTIAL traces the fallback: 10 and 20 parse, "x" fails, and the valid 4 after it still
    // gives h = 1, so reading stops at the first bad field. The record is not unused because its
    // position is not 1,1. NEG shows negative positions are kept.
    const SkinButtonInfo info = ReadSkinButtonInfo(skin, u"BUTTONINFO", c.key);
    EXPECT_EQ(info.x, c.x);
    EXPECT_EQ(info.y, c.y);
    EXPECT_EQ(info.w, c.w);
    EXPECT_EQ(info.h, c.h);
    EXPECT_EQ(info.IsUnused(), c.unused);
  }
  // A file that does not exist reads like a missing key, so the record is unused.
  const SkinButtonInfo noFile = ReadSkinButtonInfo(CIniFile(dir / "none.ini"), u"BUTTONINFO", u"X");
  EXPECT_TRUE(noFile.IsUnused());
}

TEST(IniFile, GetStringGivesNothingForEmptyResults) {
  test::TempDir dir;
  CIniFile ini(dir / "u.ini");
  // Nothing was written and the default is empty, so the result is no value rather than an empty
  // string.
  EXPECT_FALSE(ini.GetString(u"PRESENTMODE", u"mode", u"").has_value());
  EXPECT_EQ(ini.GetString(u"PRESENTMODE", u"mode", u"0"), u"0");
  ASSERT_TRUE(ini.WriteString(u"PRESENTMODE", u"mode", u"3"));
  EXPECT_EQ(ini.GetString(u"PRESENTMODE", u"mode", u"0"), u"3");
  ASSERT_TRUE(ini.WriteString(u"Mode3", u"64", u"0,0,255,1"));
  // The record was written under "Mode3" and is read back under "mode3", which checks that section
  // lookup ignores case.
  EXPECT_EQ(ini.GetString(u"mode3", u"64", u"255,0,0,1"), u"0,0,255,1");
}

}  // namespace
}  // namespace raderu
