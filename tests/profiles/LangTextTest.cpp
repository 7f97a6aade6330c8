/*
 * Checks how language texts are looked up in the Lang<id>.ini files and how the language is chosen
 * and remembered. Each fixture test gets a fresh temporary folder, a settings key held in memory
 * and the locale variables saved, so a test sees only the two language files written in SetUp and
 * the LANG values it sets. Index 0 is English (0x0409) and index 1 is Simplified Chinese (0x0804);
 * there is no file for index 2 (0x0404). The first call to CurrentLanguageId stores its choice
 * under dwLanguageId, and later calls read that stored value.
 */
#include "profiles/LangText.h"

#include <gtest/gtest.h>

#include <list>

#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"
#include "app/AppPaths.h"
#include "app/AppState.h"
#include "platform/SettingsKey.h"

namespace raderu {
namespace {

using test::TempDir;
using test::ScopedEnv;
using test::WriteFile;

class LangTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The app paths are built under dir_/"Raderu", yet the tests below expect the language files
    // directly in dir_.
    AppPaths paths = FormAppPaths(dir_ / "Raderu");
    SetAppPaths(paths);
    TheAppState().settingsKey = &settings_;
    // Each of the three locale variables gets a ScopedEnv built with nullptr, so the tests start
    // from the same locale whatever the environment running them has set.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) locale_.emplace_back(v, nullptr);
    // LONG holds 300 characters so the length limit on a text can be seen, EMPTY has a key with no
    // value, and the [LIGHT] and [MODE] sections feed GetLightText and GetModeText.
    WriteFile(dir_ / "Lang0409.ini",
              "[TEXT]\nMAIN_CAPTION=Keyboard settings\nEMPTY=\nLONG=" + std::string(300, 'x') +
                  "\n[LIGHT]\nSpeed=Speed\n[MODE]\n1=Wave\n");
    // The value is UTF-8 bytes in the file, and the lookup must give them back as two UTF-16
    // units.
    WriteFile(dir_ / "Lang0804.ini", "[TEXT]\nMAIN_CAPTION=\xE9\x94\xAE\xE7\x9B\x98\n");
  }
  void TearDown() override {
    TheAppState().settingsKey = nullptr;
    while (!locale_.empty()) locale_.pop_back();  // the latest first: back to how the test began
  }
  // Each call adds one more ScopedEnv, and all of them stay alive until TearDown.
  void SetLang(const char* value) { locale_.emplace_back("LANG", value); }

  // A std::list never moves its elements when new ones are added, so each ScopedEnv stays at its
  // address until it is destroyed.
  std::list<ScopedEnv> locale_;

  TempDir dir_;
  MemorySettingsKey settings_;
};

TEST_F(LangTextTest, LanguageTableAndFileNames) {
  EXPECT_EQ(LanguageIdOfIndex(0), 0x0409u);
  EXPECT_EQ(LanguageIdOfIndex(1), 0x0804u);
  EXPECT_EQ(LanguageIdOfIndex(2), 0x0404u);
  // Index 3 is part of the table but has id 0, while index 7 lies past the table and falls back to
  // English; LanguageFilePath(3) still forms Lang0000.ini from that 0.
  EXPECT_EQ(LanguageIdOfIndex(3), 0u);
  EXPECT_EQ(LanguageIdOfIndex(7), 0x0409u);
  EXPECT_EQ(LanguageFilePath(2), dir_ / "Lang0404.ini");
  EXPECT_EQ(LanguageFilePath(3), dir_ / "Lang0000.ini");
}

TEST_F(LangTextTest, TextsMissingEmptyAndCut) {
  EXPECT_EQ(GetLangText("MAIN_CAPTION", 0), u"Keyboard settings");
  // The key is matched without regard to case.
  EXPECT_EQ(GetLangText("main_caption", 1), u"\u952E\u76D8");
  // An empty value gives an empty text, which is not the same as the "#Error" returned for a
  // missing key or file.
  EXPECT_EQ(GetLangText("EMPTY", 0), u"");
  EXPECT_EQ(GetLangText("NOT_THERE", 0), u"#Error");
  EXPECT_EQ(GetLangText("MAIN_CAPTION", 2), u"#Error");  // no Lang0404.ini
  // A 300-character value comes back cut to 259 units.
  EXPECT_EQ(GetLangText("LONG", 0), std::u16string(259, u'x'));
  EXPECT_EQ(GetLangText("MAIN_CAPTION", 7), u"Keyboard settings");  // index 7 reads index 0
  EXPECT_EQ(GetLightText("Speed", 0), u"Speed");
  EXPECT_EQ(GetModeText("1", 0), u"Wave");
  EXPECT_EQ(GetModeText("19", 0), u"#Error");
}

TEST_F(LangTextTest, FirstRunTakesTheMappedSystemLanguageAndWritesItOnce) {
  struct Case {
    const char* lang;
    uint32_t expected;
  } cases[] = {
      {"en_AU.UTF-8", 0x0409},  // 0x0C09 maps to English
      {"zh_HK.UTF-8", 0x0804},  // 0x0C04
      {"zh_SG", 0x0404},        // 0x1004
      {"zh_TW.UTF-8", 0x0404},
      {"zh_CN.UTF-8", 0x0804},
      {"de_DE.UTF-8", 0x0409},  // no file for German: English
      {"C", 0x0409},
  };
  for (const auto& c : cases) {
    settings_.Erase(u"dwLanguageId");
    SetLang(c.lang);
    // The stored id was erased, so this call maps the LANG value, returns the result and writes it
    // to settings.
    EXPECT_EQ(CurrentLanguageId(), c.expected) << c.lang;
    EXPECT_EQ(settings_.ReadDword(u"dwLanguageId"), c.expected) << c.lang;
    SetLang("zh_CN.UTF-8");
    // The id stored on the first run wins over the later LANG value.
    EXPECT_EQ(CurrentLanguageId(), c.expected) << "the choice stays: " << c.lang;
  }
}

TEST_F(LangTextTest, StoredChoiceWithoutFileReadsEnglishAndStays) {
  settings_.WriteDword(u"dwLanguageId", 0x0411);
  // 0x0411 has no language file, so reading falls back to index 0, but the stored id stays 0x0411
  // and is not rewritten.
  EXPECT_EQ(CurrentLanguageIndex(), 0);
  EXPECT_EQ(LangText("MAIN_CAPTION"), u"Keyboard settings");
  EXPECT_EQ(settings_.ReadDword(u"dwLanguageId"), 0x0411u);
  settings_.WriteDword(u"dwLanguageId", 0x0804);
  EXPECT_EQ(CurrentLanguageIndex(), 1);
}

TEST_F(LangTextTest, AValueThatIsNotADwordIsReplacedByZeroAndThenChosen) {
  settings_.StoreNonDword(u"dwLanguageId");
  SetLang("zh_TW");
  // The value that is not a dword does not block the choice: LANG zh_TW is mapped and then stored.
  EXPECT_EQ(CurrentLanguageId(), 0x0404u);
  EXPECT_EQ(settings_.ReadDword(u"dwLanguageId"), 0x0404u);
}

TEST(LocaleNames, MapToLanguageIdentifiers) {
  struct Case {
    const char* name;
    uint32_t id;
  } cases[] = {{"en_US.UTF-8", 0x0409}, {"en_GB", 0x0809},     {"en", 0x0409},
               {"en_XX", 0x0409},       {"zh-Hant-TW", 0x0404}, {"zh_Hans_CN", 0x0804},
               {"ja_JP.eucJP", 0x0411}, {"fr_CA@euro", 0x0C0C}, {"POSIX", 0},
               {"", 0},                 {"xx_YY", 0}};
  // The codeset after '.', the modifier after '@' and a script part such as Hant are skipped. An
  // unknown region falls back to its language's main id (en_XX gives 0x0409), and unknown or empty
  // names give 0.
  for (const auto& c : cases) EXPECT_EQ(LanguageIdFromLocaleName(c.name), c.id) << c.name;
  // 0x2C09 maps to English, while an id such as 0x0411 passes through unchanged even though no
  // file exists for it.
  EXPECT_EQ(MapSystemLanguage(0x2C09), 0x0409u);
  EXPECT_EQ(MapSystemLanguage(0x0411), 0x0411u);
}

}  // namespace
}  // namespace raderu
