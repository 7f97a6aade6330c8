/*
 * Checks that names for new macros take the MACRO_NEW_PREFIX text of the chosen language file.
 * Each test first runs SetUp, which points the application paths into a fresh temporary folder,
 * stores language id 0x0409 in an in-memory settings key, and opens a LanguageSettingScope over
 * that key. It then writes Lang0409.ini, whose name carries the same id.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../support/TempDir.h"
#include "macros/MacroArea.h"
#include "platform/AppPaths.h"
#include "platform/LangText.h"
#include "platform/SettingsKey.h"

namespace raderu {
namespace {

using test::TempDir;
using test::WriteFile;

class MacroNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAppPaths(FormAppPaths(dir_ / "Raderu"));
    settings_.WriteDword(u"dwLanguageId", 0x0409);
    language_.emplace(settings_);
    WriteFile(dir_ / "Lang0409.ini", "[TEXT]\nMACRO_NEW_PREFIX=\"Macro \"\n");
  }
  // Ends the language scope after each test.
  void TearDown() override { language_.reset(); }

  TempDir dir_;
  MemorySettingsKey settings_;
  std::optional<LanguageSettingScope> language_;
};

TEST_F(MacroNamesTest, NewMacrosTakeThePrefixOfTheLanguageFile) {
  EXPECT_EQ(NewMacroName(1), u"Macro 1");
  EXPECT_EQ(NewMacroName(12), u"Macro 12");
}

TEST_F(MacroNamesTest, AnAreaWithoutNamesIsNamedFromTheLanguageFile) {
  MacroList list(3);
  for (MacroRecord& m : list) SetMacroName(m, u"kept on the PC only");
  const MacroAreaSize size = MeasureMacroArea(list);
  std::vector<uint8_t> area(size.withoutNames);
  // The area is sized for a build without names and built with false, so the names set above are
  // not written to it.
  ASSERT_EQ(BuildMacroArea(list, area, false), 1);
  const MacroList decoded = DecodeMacroArea(area);
  ASSERT_EQ(decoded.size(), 3u);
  // Decoded records get the prefix plus their 1-based position; for example, the third record
  // becomes "Macro 3" rather than the name set on the PC.
  EXPECT_EQ(MacroName(decoded[0]), u"Macro 1");
  EXPECT_EQ(MacroName(decoded[1]), u"Macro 2");
  EXPECT_EQ(MacroName(decoded[2]), u"Macro 3");
}

}  // namespace
}  // namespace raderu
