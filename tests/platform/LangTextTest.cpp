/*
 * Tests the language texts: the table from an index to a language identifier and its LangXXXX.ini
 * file, lookups in the [TEXT], [LIGHT] and [MODE] sections, and how the chosen language is found.
 * The fixture points the program's paths at a temporary folder, binds the language choice to an
 * in-memory key and unsets the locale variables, so only a LANG set by a test counts. A derived
 * fixture keeps the choice in a settings file instead. It checks that the file is read again only
 * after it changed, and that lookups from several threads never use the key at the same time.
 */
#include "platform/LangText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <list>
#include <optional>
#include <thread>
#include <vector>

#include "../support/FileSettingsKey.h"
#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"
#include "platform/AppPaths.h"
#include "platform/FileStamp.h"
#include "platform/SettingsKey.h"

namespace raderu {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

class LangTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lang0409.ini and Lang0804.ini are written into dir_, and LanguageFilePath(2) is expected
    // under dir_, so the language files are looked up in the folder that holds "Raderu".
    AppPaths paths = FormAppPaths(dir_ / "Raderu");
    SetAppPaths(paths);
    // Binds settings_ as the key that dwLanguageId is read from and written to for the length of
    // the test.
    language_.emplace(settings_);
    // Each ScopedEnv unsets one variable until it is destroyed; with LC_ALL and LC_MESSAGES unset,
    // the locale comes from LANG alone.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) locale_.emplace_back(v, nullptr);
    // LONG holds 300 characters so that the cut to 259 can be seen, and EMPTY shows that an empty
    // value comes back empty rather than as #Error.
    WriteFile(dir_ / "Lang0409.ini",
              "[TEXT]\nMAIN_CAPTION=Keyboard settings\nEMPTY=\nLONG=" + std::string(300, 'x') +
                  "\n[LIGHT]\nSpeed=Speed\n[MODE]\n1=Wave\n");
    WriteFile(dir_ / "Lang0804.ini", "[TEXT]\nMAIN_CAPTION=\xE9\x94\xAE\xE7\x9B\x98\n");
  }
  void TearDown() override {
    language_.reset();
    while (!locale_.empty()) locale_.pop_back();  // the latest first: back to how the test began
  }
  // Each new value is pushed onto locale_, so TearDown undoes them in reverse order and LANG ends
  // as it was before the test.
  void SetLang(const char* value) { locale_.emplace_back("LANG", value); }

  // A list never moves its elements when one is added, and pop_back removes the newest first.
  std::list<ScopedEnv> locale_;

  TempDir dir_;
  MemorySettingsKey settings_;
  std::optional<LanguageSettingScope> language_;
};

TEST_F(LangTextTest, LanguageTableAndFileNames) {
  // An index past the table, such as 7, falls back to index 0's 0x0409, while index 3 gives 0.
  EXPECT_EQ(LanguageIdOfIndex(0), 0x0409u);
  EXPECT_EQ(LanguageIdOfIndex(1), 0x0804u);
  EXPECT_EQ(LanguageIdOfIndex(2), 0x0404u);
  EXPECT_EQ(LanguageIdOfIndex(3), 0u);
  EXPECT_EQ(LanguageIdOfIndex(7), 0x0409u);
  // The identifier becomes four hex digits in the name: 0x0404 gives Lang0404.ini, and 0 gives
  // Lang0000.ini.
  EXPECT_EQ(LanguageFilePath(2), dir_ / "Lang0404.ini");
  EXPECT_EQ(LanguageFilePath(3), dir_ / "Lang0000.ini");
}

TEST_F(LangTextTest, TextsMissingEmptyAndCut) {
  // Keys match case-insensitively, so main_caption finds MAIN_CAPTION. A missing key or a missing
  // file reads "#Error", and LONG's 300 characters come back cut to 259.
  EXPECT_EQ(GetLangText("MAIN_CAPTION", 0), u"Keyboard settings");
  EXPECT_EQ(GetLangText("main_caption", 1), u"\u952E\u76D8");
  EXPECT_EQ(GetLangText("EMPTY", 0), u"");
  EXPECT_EQ(GetLangText("NOT_THERE", 0), u"#Error");
  EXPECT_EQ(GetLangText("MAIN_CAPTION", 2), u"#Error");  // no Lang0404.ini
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
      {"zh_TW.UTF-8", 0x0404}, {"zh_CN.UTF-8", 0x0804},
      {"de_DE.UTF-8", 0x0409},  // no file for German: English
      {"C", 0x0409},
  };
  // Each case clears the stored choice, so the lookup takes LANG, maps it and stores it. Setting
  // zh_CN afterwards must change nothing, because the stored value now wins.
  for (const auto& c : cases) {
    settings_.Erase(u"dwLanguageId");
    SetLang(c.lang);
    EXPECT_EQ(CurrentLanguageId(), c.expected) << c.lang;
    EXPECT_EQ(settings_.ReadDword(u"dwLanguageId"), c.expected) << c.lang;
    SetLang("zh_CN.UTF-8");
    EXPECT_EQ(CurrentLanguageId(), c.expected) << "the choice stays: " << c.lang;
  }
}

TEST_F(LangTextTest, StoredChoiceWithoutFileReadsEnglishAndStays) {
  // 0x0411 has no language file here, so index 0 and English texts are used, yet the stored value
  // is not rewritten. Once 0x0804 is stored, index 1 follows at once.
  settings_.WriteDword(u"dwLanguageId", 0x0411);
  EXPECT_EQ(CurrentLanguageIndex(), 0);
  EXPECT_EQ(LangText("MAIN_CAPTION"), u"Keyboard settings");
  EXPECT_EQ(settings_.ReadDword(u"dwLanguageId"), 0x0411u);
  settings_.WriteDword(u"dwLanguageId", 0x0804);
  EXPECT_EQ(CurrentLanguageIndex(), 1);
}

TEST_F(LangTextTest, AValueThatIsNotADwordIsReplacedByZeroAndThenChosen) {
  // A value of another type under the name counts as no choice: LANG zh_TW gives 0x0404, which is
  // then stored as a dword.
  settings_.StoreNonDword(u"dwLanguageId");
  SetLang("zh_TW");
  EXPECT_EQ(CurrentLanguageId(), 0x0404u);
  EXPECT_EQ(settings_.ReadDword(u"dwLanguageId"), 0x0404u);
}

// The program's key lives in a file: the choice is read from it once and again only after
// the file changed.
class LanguageChoiceInFileTest : public LangTextTest {
 protected:
  void SetUp() override {
    LangTextTest::SetUp();
    // Drops the in-memory scope before binding fileKey_, so lookups go through the file-backed key
    // only.
    language_.reset();
    fileLanguage_.emplace(fileKey_);
  }
  void TearDown() override {
    // The file scope ends before the base tear-down restores the environment.
    fileLanguage_.reset();
    LangTextTest::TearDown();
  }

  // Waits until the file's times can be trusted (a change within the timestamp granularity
  // of a read is always read again); false when that does not come.
  bool WaitUntilSettled() {
    // Without this wait, a stamp still inside the timestamp granularity would make each lookup
    // read the file again, and the read count checked later would grow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto stamp = StampOf(fileKey_.StorageFile());
      if (stamp && !IsRacy(*stamp)) return true;
      std::this_thread::yield();
    }
    return false;
  }

  test::FileSettingsKey fileKey_{dir_ / "Dedaziz.conf"};
  std::optional<LanguageSettingScope> fileLanguage_;
};

TEST_F(LanguageChoiceInFileTest, ReadOnceWhileTheFileIsUnchangedAndAgainAfterAChange) {
  // 2052 is 0x0804 written in decimal, which is how the file holds the identifier.
  WriteFile(dir_ / "Dedaziz.conf", "[Settings]\ndwLanguageId=2052\n");
  ASSERT_TRUE(WaitUntilSettled());
  EXPECT_EQ(CurrentLanguageId(), 0x0804u);
  const int readsAfterFirst = fileKey_.reads();
  // Fifty lookups on the unchanged file must not read it again.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(LangText("MAIN_CAPTION"), u"\u952E\u76D8");
  EXPECT_EQ(fileKey_.reads(), readsAfterFirst);

  // Another process chooses English: seen at the next lookup, without waiting.
  WriteFile(dir_ / "Dedaziz.conf", "[Settings]\ndwLanguageId=1033\n");
  // 1033 is 0x0409, so the English caption is expected.
  EXPECT_EQ(LangText("MAIN_CAPTION"), u"Keyboard settings");
  // The window's own choice, written through the setting.
  ASSERT_TRUE(WriteLanguageChoice(0x0804));
  EXPECT_EQ(CurrentLanguageIndex(), 1);
}

// radeructl: a key it may not write, and no settings file yet.
TEST_F(LanguageChoiceInFileTest, WithoutASettingsFileTheChoiceIsReadOnceUntilOneAppears) {
  // readOnly makes the key refuse writes: the language from LANG is used but not stored, and with
  // no file the choice is not read again.
  fileKey_.readOnly = true;
  setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(CurrentLanguageId(), 0x0804u);
  const int readsAfterFirst = fileKey_.reads();
  EXPECT_EQ(CurrentLanguageId(), 0x0804u);
  EXPECT_EQ(fileKey_.reads(), readsAfterFirst);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Dedaziz.conf")) << "nothing written";

  // 1028 is 0x0404, so the new file's choice wins over LANG's 0x0804.
  WriteFile(dir_ / "Dedaziz.conf", "[Settings]\ndwLanguageId=1028\n");
  EXPECT_EQ(CurrentLanguageId(), 0x0404u);
}

TEST_F(LanguageChoiceInFileTest, FirstUseWritesTheSystemLanguageAndThenReadsItBack) {
  setenv("LANG", "zh_TW.UTF-8", 1);
  // The first lookup stores 0x0404 in the file, so the later LANG change is ignored.
  EXPECT_EQ(CurrentLanguageId(), 0x0404u);
  EXPECT_EQ(fileKey_.ReadDword(u"dwLanguageId"), 0x0404u);
  setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(CurrentLanguageId(), 0x0404u);
}

// Tooltips on the window's thread, presence threads and the apply path look texts up at the
// same time, while the choice changes: the key is never used by two threads at once.
TEST_F(LanguageChoiceInFileTest, LookupsFromManyThreadsNeverShareTheKey) {
  WriteFile(dir_ / "Dedaziz.conf", "[Settings]\ndwLanguageId=1033\n");
  // Four readers of 300 lookups each race 40 alternating writes. Every text must be one of the two
  // captions, never #Error.
  std::vector<std::thread> threads;
  std::atomic<bool> wrongText{false};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        const std::u16string text = LangText("MAIN_CAPTION");
        if (text != u"Keyboard settings" && text != u"\u952E\u76D8") wrongText = true;
      }
    });
  }
  for (int i = 0; i < 40; ++i) WriteLanguageChoice(i % 2 ? 0x0409 : 0x0804);
  for (auto& thread : threads) thread.join();
  // fileKey_ records any overlapping use by two threads, and none is allowed.
  EXPECT_FALSE(fileKey_.usedByTwoThreadsAtOnce());
  EXPECT_FALSE(wrongText.load());
}

TEST(LocaleNames, MapToLanguageIdentifiers) {
  struct Case {
    const char* name;
    uint32_t id;
  } cases[] = {{"en_US.UTF-8", 0x0409},
               {"en_GB", 0x0809},
               {"en", 0x0409},
               {"en_XX", 0x0409},
               {"zh-Hant-TW", 0x0404},
               {"zh_Hans_CN", 0x0804},
               {"ja_JP.eucJP", 0x0411},
               {"fr_CA@euro", 0x0C0C},
               {"POSIX", 0},
               {"", 0},
               {"xx_YY", 0}};
  // Codeset and modifier suffixes are ignored, '-' and '_' both separate, and script tags are
  // accepted. An unknown region takes the language's main identifier (en_XX gives 0x0409), and
  // POSIX, an empty name or an unknown language give 0.
  for (const auto& c : cases) EXPECT_EQ(LanguageIdFromLocaleName(c.name), c.id) << c.name;
  // 0x2C09 is folded onto 0x0409, while 0x0411 is left as it is.
  EXPECT_EQ(MapSystemLanguage(0x2C09), 0x0409u);
  EXPECT_EQ(MapSystemLanguage(0x0411), 0x0411u);
}

}  // namespace
}  // namespace raderu
