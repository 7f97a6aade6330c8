#pragma once
// Display texts from the language file "Lang%04X.ini" in the program folder, chosen by
// language identifier; the choice is kept as "dwLanguageId" in the program's settings key.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace raderu {

class SettingsKey;

// Makes `key` the settings key that holds the language choice, for as long as the scope
// lives (the one made before it comes back afterwards). The program makes one at start,
// radeructl one for its run, tests their own. Every use of the key by the lookups below, on
// any thread, goes through one lock: a key (a QSettings object in the program) is never used
// by two threads at once.
class LanguageSettingScope {
 public:
  explicit LanguageSettingScope(SettingsKey& key);
  ~LanguageSettingScope();
  LanguageSettingScope(const LanguageSettingScope&) = delete;
  LanguageSettingScope& operator=(const LanguageSettingScope&) = delete;

 private:
  SettingsKey* previous_;
};

// Stores a new choice through the scope's key (the window's language menu); false when
// there is no key or it refused the value. The next lookup sees it.
bool WriteLanguageChoice(uint32_t id);

// Language index 0, 1, 2, 3 → 0x0409 (English), 0x0804 (Simplified Chinese), 0x0404
// (Traditional Chinese), 0. An index above 3 counts as 0.
uint32_t LanguageIdOfIndex(int index);

// Program folder + "Lang" + the identifier as four upper-case hex digits + ".ini".
std::filesystem::path LanguageFilePath(int index);

// The stored choice; on first use the system language, mapped and limited to the three
// languages above (English otherwise), written back once. Without a key, that language
// without writing. The choice is cached: it is read again only when the key's file has
// changed since (identity, size, times), or on every call when the key keeps no file, so a
// choice changed by another process is still seen at the next lookup.
uint32_t CurrentLanguageId();

// Position of CurrentLanguageId() in 0x0409, 0x0804, 0x0404; 0 when none. Asked anew by
// every caller for each lookup.
int CurrentLanguageIndex();

// Texts of sections "TEXT", "LIGHT" and "MODE". A missing key or file gives "#Error", a
// present but empty value "", and a value is cut at 259 characters.
std::u16string GetLangText(std::u16string_view key, int index);
std::u16string GetLightText(std::u16string_view key, int index);
std::u16string GetModeText(std::u16string_view key, int index);
std::u16string GetLangText(std::string_view asciiKey, int index);
std::u16string GetLightText(std::string_view asciiKey, int index);
std::u16string GetModeText(std::string_view asciiKey, int index);

// The same with CurrentLanguageIndex().
std::u16string LangText(std::string_view asciiKey);

// The system's default language identifier, from the locale environment (LC_ALL,
// LC_MESSAGES, LANG); 0x0409 when none is set or known.
uint32_t SystemLanguageId();
// "zh_CN.UTF-8" → 0x0804, "en_GB" → 0x0809, ...; 0 when unknown.
uint32_t LanguageIdFromLocaleName(std::string_view name);
// 0x0C04 → 0x0804, 0x1004 → 0x0404, the English variants → 0x0409, others unchanged.
uint32_t MapSystemLanguage(uint32_t id);

}  // namespace raderu
