#pragma once
// Display texts from the language file "Lang%04X.ini" in the program folder, chosen by
// language identifier; the choice is kept as "dwLanguageId" in the program's settings key.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace raderu {

// Language index 0, 1, 2, 3 → 0x0409 (English), 0x0804 (Simplified Chinese), 0x0404
// (Traditional Chinese), 0. An index above 3 counts as 0.
uint32_t LanguageIdOfIndex(int index);

// Program folder + "Lang" + the identifier as four upper-case hex digits + ".ini".
std::filesystem::path LanguageFilePath(int index);

// The stored choice; on first use the system language, mapped and limited to the three
// languages above (English otherwise), written back once. Uses TheAppState().settingsKey.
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
