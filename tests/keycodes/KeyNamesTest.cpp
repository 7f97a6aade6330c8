/*
 * Checks how key ids and list indexes become display names read from the current language's text
 * file. The fixture points the app paths into a temporary folder and stores the English file's
 * language id in in-memory settings. It then opens a LanguageSettingScope over those settings.
 * Tests may rewrite the English file or change the stored id, and the next name lookup reflects
 * the change. A text missing from the file gives #Error. An empty text, or a key with no text key,
 * falls back to the UNKNOWN_KEY format filled with the key id.
 */
#include "keycodes/KeyNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/TempDir.h"
#include "platform/AppPaths.h"
#include "platform/LangText.h"
#include "platform/SettingsKey.h"

namespace raderu {
namespace {

using test::TempDir;
using test::WriteFile;

class KeyNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAppPaths(FormAppPaths(dir_ / "Raderu"));
    settings_.WriteDword(u"dwLanguageId", 0x0409);
    language_.emplace(settings_);
    WriteEnglish("UNKNOWN_KEY=Key %04X\n");
    WriteFile(dir_ / "Lang0804.ini", "[TEXT]\nIDS_KEYBOARD_A=\xE9\x94\xAE A\n");
  }
  // Ends the language scope before the members are destroyed, including the temporary folder.
  void TearDown() override { language_.reset(); }

  // The file has no shift texts, so those keys read as #Error. S_ENTER is present but empty. The Z
  // text is 259 units long to test cutting names to a caller's buffer.
  void WriteEnglish(const std::string& unknownKeyLine) {
    WriteFile(dir_ / "Lang0409.ini",
              "[TEXT]\n"
              "IDS_KEYBOARD_A=A\n"
              "IDS_KEYBOARD_ESC=Esc\n"
              "IDS_KEYBOARD_S_ENTER=\n"
              "IDS_KEYBOARD_Z=" +
                  std::string(259, 'z') +
                  "\n"
                  "MEDIA_V_ADD_7=Volume Up\n"
                  "FUNC_KEY_DESC1=First function\n"
                  "FUNC_KEY_DESC11=Last function\n"
                  "IDS_KEYBOARD_ROLL_DOWN=Wheel down\n" +
                  unknownKeyLine);
  }

  TempDir dir_;
  MemorySettingsKey settings_;
  std::optional<LanguageSettingScope> language_;
};

TEST_F(KeyNamesTest, KeyNames) {
  struct Case {
    const char* what;
    KeyId key;
    std::u16string expected;
  };
  for (const Case& c : std::vector<Case>{
           {"a named key", 0x01E, u"A"},
           {"an empty text key (F13)", 0x064, u"Key 0064"},
           {"an empty language text", 0x11C, u"Key 011C"},
           {"a text missing from the file", 0x02A, u"#Error"},
           {"a G key, which has no row", 0x200, u"Key 0200"},
           {"no key", 0x09D, u"Key 009D"},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(KeyName(c.key), c.expected);
  }
}

TEST_F(KeyNamesTest, KeyNameIsCutToTheCallersBuffer) {
  char16_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  // The size counts the terminator. Size 3 writes 2 units plus NUL, returns 2 and leaves buffer[3]
  // untouched. Size 1 writes only the NUL, and size 0 writes nothing.
  EXPECT_EQ(KeyName(0x001, buffer, 3), 2u);
  EXPECT_EQ(std::u16string(buffer), u"Es");
  EXPECT_EQ(buffer[3], u'#');
  EXPECT_EQ(KeyName(0x001, buffer, 4), 3u);
  EXPECT_EQ(std::u16string(buffer), u"Esc");
  EXPECT_EQ(KeyName(0x001, buffer, 1), 0u);
  EXPECT_EQ(buffer[0], u'\0');
  buffer[0] = u'#';
  EXPECT_EQ(KeyName(0x001, buffer, 0), 0u);
  EXPECT_EQ(buffer[0], u'#');

  char16_t full[kKeyNameCapacity];
  // The whole 259-unit Z name fits in a buffer of kKeyNameCapacity.
  EXPECT_EQ(KeyName(0x02C, full, kKeyNameCapacity), 259u);
  EXPECT_EQ(std::u16string(full), std::u16string(259, u'z'));
}

TEST_F(KeyNamesTest, TheUnknownKeyFormatIsOutsideInput) {
  // 252 + 8 units formatted, cut to 259.
  WriteEnglish("UNKNOWN_KEY=" + std::string(252, 'k') + "%08d\n");
  // F13 is 0x064 = 100, so %08d gives 00000100. 252 + 8 = 260 units are cut to 259, which drops
  // the final 0.
  EXPECT_EQ(KeyName(0x064), std::u16string(252, u'k') + u"0000010");
  // A string conversion of the number converts the number it has; the conversions without an
  // argument print nothing.
  WriteEnglish("UNKNOWN_KEY=Key %s %s %d\n");
  EXPECT_EQ(KeyName(0x064), u"Key 100  ");
  // Without an UNKNOWN_KEY line the fallback text itself is missing, so the result is #Error.
  WriteEnglish("");
  EXPECT_EQ(KeyName(0x064), u"#Error");
}

TEST_F(KeyNamesTest, NamesFollowTheCurrentLanguage) {
  EXPECT_EQ(KeyName(0x01E), u"A");
  // Changing only the stored language id is enough; the next lookup reads the other file.
  settings_.WriteDword(u"dwLanguageId", 0x0804);
  EXPECT_EQ(KeyName(0x01E), u"\u952E A");
  EXPECT_EQ(NameAtListPosition(0), u"\u952E A");
}

TEST_F(KeyNamesTest, NamesAtListPositions) {
  // Position 1 is B, which the file lacks, so it reads #Error. Keypad Enter's empty text stays
  // empty here, with no fallback. Positions outside the list give an empty string.
  EXPECT_EQ(NameAtListPosition(0), u"A");
  EXPECT_EQ(NameAtListPosition(37), u"Esc");
  EXPECT_EQ(NameAtListPosition(84), u"");  // keypad Enter, empty text
  EXPECT_EQ(NameAtListPosition(1), u"#Error");
  EXPECT_EQ(NameAtListPosition(111), u"");
  EXPECT_EQ(NameAtListPosition(kNotInList), u"");
}

TEST_F(KeyNamesTest, NamesOfTheLists) {
  // List indexes are 0-based while text keys are 1-based, so MediaName(6) reads MEDIA_V_ADD_7.
  // Out-of-range indexes give an empty string, not #Error.
  EXPECT_EQ(MediaName(6), u"Volume Up");
  EXPECT_EQ(MediaName(0), u"#Error");
  EXPECT_EQ(MediaName(18), u"");
  EXPECT_EQ(KeyboardFunctionName(0), u"First function");
  EXPECT_EQ(KeyboardFunctionName(10), u"Last function");
  EXPECT_EQ(KeyboardFunctionName(11), u"");
  EXPECT_EQ(MouseChoiceName(4), u"Wheel down");
  EXPECT_EQ(MouseChoiceName(5), u"");
}

}  // namespace
}  // namespace raderu
