// The three language files, read as the program reads its texts.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "SkinFiles.h"
#include "keycodes/KeyCatalogue.h"
#include "keycodes/KeyLists.h"
#include "platform/LangText.h"
#include "platform/PrivateProfile.h"
#include "platform/TextFormat.h"

namespace raderu::skintest {
namespace {

// Language indexes 0 English, 1 Simplified Chinese, 2 Traditional Chinese.
constexpr int kLanguages = 3;

// Converts the program's own path for a language index into a QString, so these tests open exactly
// the file the program reads.
QString LanguageFile(int language) {
  return QString::fromStdString(LanguageFilePath(language).string());
}

// Keeps only the text after the last '/', the file name, to keep failure messages short.
QString Name(int language) {
  return LanguageFile(language).section('/', -1);
}

// Text keys of the windows, menus, messages and the about box.
QStringList WindowTextKeys() {
  // Each key here is looked up in section TEXT and must hold non-blank text in every language, so
  // a window text the program starts to show must be added to this list.
  QStringList keys = {"MAIN_CAPTION",
                      "MAIN_HELP_PROMPT",
                      "MAIN_CLOSE_PROMPT",
                      "MAIN_MINIMIZE_PROMPT",
                      "MAIN_MENU_PROMPT",
                      "MAIN_PROMPT_DEFAULT",
                      "MAIN_PROMPT_INPORT",
                      "MAIN_NO_DEVICE_PROMPT",
                      "MAIN_SWITCH_FUNCTION_TEXT",
                      "MAIN_SWITCH_COLOR_TEXT",
                      "MAIN_DEFAULT_MATRIX_PROMPT",
                      "KEYBOARD_TRAY_DESC",
                      "PROFILE_1",
                      "PROFILE_2",
                      "PROFILE_3",
                      "PROFILE_MACRO",
                      "PROFILE_DEFAULT",
                      "PROFILE_OK",
                      "PROFILE_CANCLE",
                      "PROFILE_APPLY",
                      "EXTRA_MACRO_TOO_LONG",
                      "EXTRA_PROFILE_SPACE_TIGHT",
                      "PROFILE_FORMAT_ERROR",
                      "FILE_REFUSED_FOLDER",
                      "FILE_REFUSED_PIPE",
                      "FILE_REFUSED_DEVICE",
                      "FILE_REFUSED_SOCKET",
                      "FILE_REFUSED_OTHER",
                      "FILE_REFUSED_LOOP",
                      "RESTORE_UNFINISHED_PROMPT",
                      "MENU_11",
                      "MENU_22",
                      "MENU_33",
                      "MENU_1",
                      "MENU_2",
                      "MENU_FIRMWARE_UPDATE",
                      "MENU_AUTO_SWITCH",
                      "AUTO_TITLE",
                      "AUTO_AVAILABLE",
                      "AUTO_NOT_AVAILABLE",
                      "AUTO_ENABLED",
                      "AUTO_RULES",
                      "AUTO_COLUMN_APP",
                      "AUTO_COLUMN_PROFILE",
                      "AUTO_APP_FIELD",
                      "AUTO_PROFILE_FIELD",
                      "AUTO_ADD",
                      "AUTO_REMOVE",
                      "AUTO_FALLBACK",
                      "AUTO_LEAVE",
                      "AUTO_BAD_NAME",
                      "AUTO_RULES_FULL",
                      "AUTO_SAVE_FAILED",
                      "DEFAULT_PROFILE_NAME",
                      "PROFILE_TIP",
                      "PROFILE_SELECT_PROMPT",
                      "PROFILE_SEELCT_PROMPT2",
                      "KEY_PROMPT",
                      "KEY_PROMPT_SET",
                      "KEY_PROMPT_SINGLE",
                      "KEY_PROMPT_MACRO",
                      "KEY_PROMPT_MEDIA",
                      "KEY_PROMPT_FUNCTION",
                      "UNKNOWN_KEY",
                      "MACRO_CYCLES",
                      "RECORD_DELAY",
                      "IDS_MACRO_KB_KEY",
                      "IDS_MACRO_MOU_KEY",
                      "SINGLE_STATIC",
                      "MACRO_NAME_SETTING",
                      "MEDIA_EDIT_TISHI",
                      "FUNCTION_TISHI",
                      "MACRO_EDIT_TISHI",
                      "KEY_SETTING_TISHI",
                      "SINGLE_KEY",
                      "MULTI_MEDIA",
                      "FUNCTION_KEY",
                      "MACRO_SETTING",
                      "A_RECORD",
                      "MACRO_OK",
                      "MACRO_CANCLE",
                      "A_TOP",
                      "A_UP",
                      "A_DOWN",
                      "A_BOTTOM",
                      "A_DELETE",
                      "A_CLEAR",
                      "COMPOSITE_PROMPT_CLEAR",
                      "COMPOSITE_PROMPT_OSK",
                      "COMPOSITE_OSK_NONE",
                      "MACRO_KEYS_TISHI",
                      "MACRO_ACTION_TISHI",
                      "MACRO_DELAY_MS",
                      "MACRO_ERR_MAX",
                      "MACRO_NEW_PREFIX",
                      "MACRO_ACTION_ERR_DELAY_MAX",
                      "MACRO_ACTION_ERR_MODIFY",
                      "MACRO_ACTION_RECORD",
                      "MACRO_ACTION_STOP_RECORD",
                      "MACRO_ACTION_CLEAR_CONFIRM",
                      "MACRO_ACTION_RECORD_DELAY",
                      "MACRO_DELETE_CONFIRM_OF_KEYS",
                      "MACRO_DEFAULT_NAME",
                      "PROFILE_NEW",
                      "LANG_ABOUT_TITLE",
                      "GUANYU_JIESHAO",
                      "GUANYU_BANQUAN",
                      "LANG_ABOUT_OK"};
  // Adds FUNC_KEY_DESC1 through FUNC_KEY_DESC11, which is 11 keys.
  for (int i = 1; i <= 11; ++i) keys << QStringLiteral("FUNC_KEY_DESC%1").arg(i);
  // Adds the pairs A1, B1 through A5, B5 in that interleaved order, which is 10 keys.
  for (int i = 1; i <= 5; ++i) keys << QStringLiteral("A%1").arg(i) << QStringLiteral("B%1").arg(i);
  return keys;
}

// The display names of the key catalogue.
QStringList KeyNameKeys() {
  QStringList names = {"ESC",          "MINUS",       "EQU",
                       "BS",           "TAB",         "SB1",
                       "SB2",          "ENTER",       "LCTRL",
                       "SEM",          "QUOT",        "AID1",
                       "LSHIFT",       "AV",          "COMMA",
                       "PER",          "VIR",         "RSHIFT",
                       "S_AST",        "LALT",        "SPACE",
                       "CAPS",         "PAUSE",       "SCROLL",
                       "S_MINUS",      "S_PLUS",      "S_DEL",
                       "SYSREQ",       "K45",         "ROMA",
                       "KL",           "KR",          "K56",
                       "CHG",          "N_CHG",       "K14",
                       "K107",         "S_ENTER",     "RCTRL",
                       "S_VIR",        "PRINT",       "RALT",
                       "NUM",          "BREAK",       "HOME",
                       "UP",           "PAGE_UP",     "LEFT",
                       "RIGHT",        "END",         "DOWN",
                       "PAGE_DOWN",    "INSERT",      "DELETE",
                       "LWIN",         "RWIN",        "APP",
                       "POWER",        "SLEEP",       "ROLL_UP",
                       "ROLL_DOWN",    "WAKE",        "MOU_PANLEFT",
                       "MOU_PANRIGHT", "MOU_DBCLICK", "MOU_LEFT",
                       "MOU_RIGHT",    "MOU_MIDDLE",  "FUNC_ZOOMOUT",
                       "FUNC_ZOOMIN",  "FUNC_COPY",   "FUNC_CUT",
                       "FUNC_PASTE",   "FUNC_MINI",   "FUNC_MAXI",
                       "FUNC_WORD",    "FUNC_EXCEL",  "FUNC_POWERPOINT",
                       "FUNC_CALENDAR"};
  // Adds the single letters "A" through "Z" by stepping the UTF-16 code unit.
  for (QChar c = 'A'; c <= 'Z'; c = QChar(c.unicode() + 1)) names << QString(c);
  // Adds the pairs "0", "S_0" through "9", "S_9".
  for (int i = 0; i <= 9; ++i) names << QString::number(i) << QStringLiteral("S_%1").arg(i);
  for (int i = 1; i <= 12; ++i) names << QStringLiteral("F%1").arg(i);
  QStringList keys;
  for (const QString& n : names) keys << "IDS_KEYBOARD_" + n;
  // The media names are already full keys, so they are appended without the IDS_KEYBOARD_ prefix.
  return keys + QStringList{"MEDIA_PALYER_1",       "MEDIA_PALY_PAUSE_2",    "MEDIA_STOP_PALY_3",
                            "MEDIA_PREV_TRACK_4",   "MEDIA_Next_TRACK_5",    "MEDIA_V_LOW_6",
                            "MEDIA_V_ADD_7",        "MEDIA_MUTE_8",          "MEDIA_WWW_HOME_9",
                            "MEDIA_WWW_REFRESH_10", "MEDIA_WWW_STOP_11",     "MEDIA_WWW_BACK_12",
                            "MEDIA_WWW_FORWARD_13", "MEDIA_WWW_FAVORITE_14", "MEDIA_WWW_SEARCH_15",
                            "MEDIA_MY_PC_16",       "MEDIA_CALC_17",         "MEDIA_MAIL_18"};
}

// These keys are looked up in section LIGHT, not TEXT.
const QStringList kLightKeys = {"Usb",   "Deng",   "Light", "FX",  "Speed",
                                "Color", "JColor", "DC",    "Tool"};

// The printf conversions of a text, in order ("%%" is none).
QStringList Conversions(const QString& text) {
  // The pattern matches "%%" or a conversion made of optional flags, a width, a precision, a
  // length modifier and a final letter. "%%" comes first in the alternation, so "%%d" is read as
  // an escaped percent followed by the plain letter d. Example: "%-5.2lld" matches whole because
  // "ll" is tried before "l".
  static const QRegularExpression conversion(
      QStringLiteral("%%|%[-+ #0]*(\\d+|\\*)?(\\.(\\d+|\\*))?(hh|h|ll|l|I64|z)?[a-zA-Z]"));
  QStringList found;
  for (auto it = conversion.globalMatch(text); it.hasNext();) {
    const QString c = it.next().captured(0);
    if (c != "%%") found << c;
  }
  return found;
}

// A text as the program looks it up ("#Error" when missing).
QString Text(int language, const QString& section, const QString& key) {
  const std::u16string k = key.toStdU16String();
  if (section == "LIGHT") return QString::fromStdU16String(GetLightText(k, language));
  if (section == "MODE") return QString::fromStdU16String(GetModeText(k, language));
  return QString::fromStdU16String(GetLangText(k, language));
}

TEST(LanguageFiles, EveryTextTheProgramShowsIsThereInEveryLanguage) {
  // The ASSERT on file existence ends the whole test at the first missing file, so the remaining
  // languages go unchecked.
  for (int language = 0; language < kLanguages; ++language) {
    ASSERT_TRUE(QFile::exists(LanguageFile(language))) << qPrintable(LanguageFile(language));
    for (const QString& key : WindowTextKeys() + KeyNameKeys()) {
      const QString text = Text(language, "TEXT", key);
      EXPECT_NE(text, "#Error") << qPrintable(Name(language)) << ": " << qPrintable(key);
      // TEXT values must also hold something besides spaces. The LIGHT check below only rejects
      // empty and "#Error".
      EXPECT_FALSE(text.trimmed().isEmpty())
          << qPrintable(Name(language)) << ": " << qPrintable(key);
    }
    for (const QString& key : kLightKeys) {
      const QString text = Text(language, "LIGHT", key);
      EXPECT_FALSE(text.isEmpty() || text == "#Error")
          << qPrintable(Name(language)) << ": " << qPrintable(key);
    }
  }
}

// The same, straight from the program's key catalogue and its lists.
TEST(LanguageFiles, EveryNameTheKeyCatalogueUsesIsThere) {
  // The keys come from the program's catalogue and lists rather than from a hand-written list, so
  // a key added there is checked here without any edit.
  QStringList keys;
  // Empty text keys are skipped, so entries without a display name are not looked up.
  auto add = [&keys](std::string_view key) {
    if (!key.empty()) keys << QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
  };
  for (int row = 0; row < kCatalogueRowCount; ++row)
    add(CatalogueEntry(static_cast<uint16_t>(row)).textKey);
  for (int i = 0; i < kMediaCount; ++i) add(MediaAt(i).textKey);
  for (int i = 0; i < kKeyboardFunctionCount; ++i) add(KeyboardFunctionTextKey(i));
  for (int i = 0; i < kMouseChoiceCount; ++i) add(MouseChoiceAt(i).textKey);
  // Without this guard, empty lists would let the loop below pass without checking anything.
  ASSERT_FALSE(keys.isEmpty());
  for (int language = 0; language < kLanguages; ++language) {
    for (const QString& key : keys) {
      const QString text = Text(language, "TEXT", key);
      EXPECT_FALSE(text.isEmpty() || text == "#Error")
          << qPrintable(Name(language)) << ": " << qPrintable(key);
    }
  }
}

// The program cuts a text at 259 characters.
TEST(LanguageFiles, NoTextIsCutShort) {
  for (int language = 0; language < kLanguages; ++language) {
    for (const char* section : {"TEXT", "LIGHT", "MODE"}) {
      for (const QString& key : IniKeys(LanguageFile(language), section)) {
        // The program's lookup in Text cuts long values. This read passes the larger size 4095 to
        // get the whole value, so the two differ only when a value is longer than the program's
        // limit.
        const std::u16string whole =
            ReadIniValue(LanguageFilePath(language), QString(section).toStdU16String(),
                         key.toStdU16String(), u"", 4095);
        EXPECT_EQ(Text(language, section, key), QString::fromStdU16String(whole))
            << qPrintable(Name(language)) << ": " << qPrintable(key);
      }
    }
  }
}

TEST(LanguageFiles, EveryEffectHasItsOwnName) {
  for (int language = 0; language < kLanguages; ++language) {
    QSet<QString> names;
    // Effects are numbered 1 to 20, and each effect's name is stored under its number in section
    // MODE.
    for (int effect = 1; effect <= 20; ++effect) {
      const QString name = Text(language, "MODE", QString::number(effect));
      ASSERT_FALSE(name.isEmpty() || name == "#Error")
          << qPrintable(Name(language)) << ": effect " << effect;
      names.insert(name);
    }
    // Any two effects with the same name collapse into one set entry, so a duplicate drops the
    // count below 20.
    EXPECT_EQ(names.size(), 20) << qPrintable(Name(language)) << ": two effects share a name";
  }
}

struct Placeholder {
  const char* key;
  // The number is ignored for "%s" cases, which are formatted with a sample path instead.
  int64_t number;          // the argument the program passes, 0 for a path
  const char* conversion;  // what the text must hold exactly once
};

TEST(LanguageFiles, MessagesTakeTheArgumentsTheProgramPasses) {
  // "integer" accepts any of d, i, u, x or X. "%s" cases are formatted with a sample path, and any
  // other string must match the conversion exactly.
  const Placeholder cases[] = {{"UNKNOWN_KEY", 0x64, "integer"},
                               {"MACRO_ERR_MAX", 100, "%d"},
                               {"MACRO_ACTION_ERR_DELAY_MAX", 40000, "%d"},
                               {"PROFILE_FORMAT_ERROR", 0, "%s"},
                               {"FILE_REFUSED_FOLDER", 0, "%s"},
                               {"FILE_REFUSED_PIPE", 0, "%s"},
                               {"FILE_REFUSED_DEVICE", 0, "%s"},
                               {"FILE_REFUSED_SOCKET", 0, "%s"},
                               {"FILE_REFUSED_OTHER", 0, "%s"},
                               {"FILE_REFUSED_LOOP", 0, "%s"},
                               {"AUTO_SAVE_FAILED", 0, "%s"}};
  for (int language = 0; language < kLanguages; ++language) {
    const QString file = Name(language);
    for (const Placeholder& c : cases) {
      const QString text = Text(language, "TEXT", c.key);
      const QStringList conversions = Conversions(text);
      // This ASSERT ends the test at the first text that does not hold exactly one conversion, so
      // later keys and languages are not reached.
      ASSERT_EQ(conversions.size(), 1) << qPrintable(file) << ": " << c.key;
      std::u16string formatted;
      if (QLatin1String(c.conversion) == QLatin1String("integer")) {
        // Only the final letter of the conversion is checked, so "%04X" passes through its 'X'.
        EXPECT_TRUE(QString("diuxX").contains(conversions[0].back())) << qPrintable(text);
        formatted = FormatText(text.toStdU16String(), {c.number});
        // 0x64 is 100. A hex conversion prints it as "64", which is what this check looks for.
        EXPECT_TRUE(QString::fromStdU16String(formatted).contains("64"))
            << qPrintable(file) << ": " << qPrintable(QString::fromStdU16String(formatted));
      } else if (QLatin1String(c.conversion) == QLatin1String("%s")) {
        EXPECT_EQ(conversions[0], "%s") << qPrintable(file);
        // The sample path has to appear whole in the result, so the "%s" must really take the
        // string argument.
        formatted = FormatText(text.toStdU16String(), {std::u16string_view(u"/home/a/b.vkp")});
        EXPECT_TRUE(QString::fromStdU16String(formatted).contains("/home/a/b.vkp"));
      } else {
        EXPECT_EQ(conversions[0], c.conversion) << qPrintable(file) << ": " << c.key;
        formatted = FormatText(text.toStdU16String(), {c.number});
        // Example: MACRO_ERR_MAX with "%d" and 100 must produce text containing "100".
        EXPECT_TRUE(QString::fromStdU16String(formatted).contains(QString::number(c.number)));
      }
    }
  }
}

// No file may miss a text another has, and a text must take the same arguments in every
// language; texts that take none have no conversion at all.
TEST(LanguageFiles, AllFilesHoldTheSameKeysWithTheSameConversions) {
  for (const char* section : {"TEXT", "LIGHT", "MODE"}) {
    // English is the reference: each other file's keys are compared with it.
    const QStringList english = IniKeys(LanguageFile(0), section);
    ASSERT_FALSE(english.isEmpty()) << section;
    for (int language = 1; language < kLanguages; ++language) {
      const QStringList keys = IniKeys(LanguageFile(language), section);
      // The comparison uses sets, so key order and repeated keys do not count, only the keys
      // present.
      EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
                QSet<QString>(english.begin(), english.end()))
          << qPrintable(Name(language)) << " [" << section << "]";
      for (const QString& key : keys) {
        // The QStringList comparison also checks the order of the conversions, so "%s … %d" and
        // "%d … %s" differ. A key missing from English looks up to "#Error", which has no
        // conversions.
        EXPECT_EQ(Conversions(Text(language, section, key)), Conversions(Text(0, section, key)))
            << qPrintable(Name(language)) << ": " << qPrintable(key);
      }
    }
  }
  const QStringList formatted = {
      "UNKNOWN_KEY",          "MACRO_ERR_MAX",           "MACRO_ACTION_ERR_DELAY_MAX",
      "PROFILE_FORMAT_ERROR", "MACRO_GAUGE_FITS",        "MACRO_GAUGE_NO_NAMES",
      "MACRO_GAUGE_TOO_LONG", "MACRO_GAUGE_NO_KEYBOARD", "FILE_REFUSED_FOLDER",
      "FILE_REFUSED_PIPE",    "FILE_REFUSED_DEVICE",     "FILE_REFUSED_SOCKET",
      "FILE_REFUSED_OTHER",   "FILE_REFUSED_LOOP",       "RESTORE_UNFINISHED_PROMPT",
      "MAIN_HELP_NOT_OPENED", "AUTO_SAVE_FAILED"};
  for (const QString& key : IniKeys(LanguageFile(0), "TEXT")) {
    if (formatted.contains(key)) continue;
    EXPECT_TRUE(Conversions(Text(0, "TEXT", key)).isEmpty()) << qPrintable(key);
  }
}

// Tooltips are built by appending texts: spaces at their ends must survive the INI reader.
TEST(LanguageFiles, TooltipPiecesKeepTheirSpaces) {
  // The pieces are joined the way the program builds a key tooltip. The expected string only comes
  // out if spaces at both ends of each piece survive the INI reader.
  const QString tip = Text(0, "TEXT", "IDS_KEYBOARD_A") + Text(0, "TEXT", "KEY_PROMPT_SET") +
                      Text(0, "TEXT", "KEY_PROMPT_SINGLE") + Text(0, "TEXT", "IDS_KEYBOARD_B") +
                      ")";
  EXPECT_EQ(tip, "A \u2014 changed (key: B)");
  // MACRO_NEW_PREFIX must end in a space so that appending a number gives "Macro 1".
  EXPECT_EQ(Text(0, "TEXT", "MACRO_NEW_PREFIX") + "1", "Macro 1");
}

TEST(LanguageFiles, ChineseFilesAreInChinese) {
  // \p{Han} matches any Han ideograph, so a file still holding only English text fails.
  static const QRegularExpression han(QStringLiteral("\\p{Han}"));
  for (int language : {1, 2}) {
    for (const char* key : {"MAIN_NO_DEVICE_PROMPT", "PROFILE_OK", "MACRO_ERR_MAX"}) {
      EXPECT_TRUE(Text(language, "TEXT", key).contains(han))
          << qPrintable(Name(language)) << ": " << key;
    }
    for (const char* key : {"Light", "Speed"}) {
      EXPECT_TRUE(Text(language, "LIGHT", key).contains(han))
          << qPrintable(Name(language)) << ": " << key;
    }
  }
  // Simplified and Traditional files must differ on this text, which catches one file copied over
  // the other.
  EXPECT_NE(Text(1, "TEXT", "MACRO_SETTING"), Text(2, "TEXT", "MACRO_SETTING"));
}

// The delay option is stored under the looked-up text of this key, so the text names a
// setting: the same plain name in every language keeps the option across a language change.
TEST(LanguageFiles, DelayOptionHasOneSettingName) {
  // The value is used as a setting name, so it must be plain ASCII letters and digits starting
  // with a letter.
  const QString name = Text(0, "TEXT", "MACRO_ACTION_RECORD_DELAY");
  EXPECT_TRUE(QRegularExpression("^[A-Za-z][A-Za-z0-9]*$").match(name).hasMatch())
      << qPrintable(name);
  for (int language = 1; language < kLanguages; ++language) {
    // The value must match English exactly, not just be translated, so a language change still
    // finds the stored option.
    EXPECT_EQ(Text(language, "TEXT", "MACRO_ACTION_RECORD_DELAY"), name)
        << qPrintable(Name(language));
  }
}

TEST(LanguageFiles, FilesAreUtf8) {
  for (int language = 0; language < kLanguages; ++language) {
    QFile f(LanguageFile(language));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(Name(language));
    const QByteArray bytes = f.readAll();
    // QString::fromUtf8 replaces invalid byte sequences with U+FFFD, so finding that character
    // means the bytes are not valid UTF-8.
    EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter))
        << qPrintable(Name(language));
  }
}

}  // namespace
}  // namespace raderu::skintest
