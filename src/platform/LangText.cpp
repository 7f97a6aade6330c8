#include "platform/LangText.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/AppPaths.h"
#include "platform/FileStamp.h"
#include "platform/PrivateProfile.h"
#include "platform/SettingsKey.h"
#include "platform/TextCodec.h"

namespace raderu {
namespace {

constexpr std::array<uint32_t, 3> kLanguagesWithFiles = {0x0409, 0x0804, 0x0404};
constexpr std::u16string_view kLanguageValue = u"dwLanguageId";
constexpr std::u16string_view kMissing = u"#Error";
constexpr uint32_t kTextLength = 259;

std::u16string ReadLanguageValue(std::u16string_view section, std::u16string_view key, int index) {
  return ReadIniValue(LanguageFilePath(index), section, key, kMissing, kTextLength);
}

struct LocaleEntry {
  std::string_view name;
  uint32_t id;
};

// Locale names (language, or language_REGION) and their language identifiers. A name
// with a region not listed falls back to the entry of its language alone.
constexpr LocaleEntry kLocales[] = {
    {"en", 0x0409},    {"en_us", 0x0409},   {"en_gb", 0x0809},   {"en_au", 0x0C09},
    {"en_ca", 0x1009}, {"en_nz", 0x1409},   {"en_ie", 0x1809},   {"en_za", 0x1C09},
    {"en_jm", 0x2009}, {"en_bz", 0x2809},   {"en_tt", 0x2C09},   {"en_ph", 0x3409},
    {"en_in", 0x4009}, {"en_my", 0x4409},   {"en_sg", 0x4809},   {"zh", 0x0804},
    {"zh_cn", 0x0804}, {"zh_tw", 0x0404},   {"zh_hk", 0x0C04},   {"zh_sg", 0x1004},
    {"zh_mo", 0x1404}, {"zh_hans", 0x0804}, {"zh_hant", 0x0404}, {"ar", 0x0401},
    {"bg", 0x0402},    {"ca", 0x0403},      {"cs", 0x0405},      {"da", 0x0406},
    {"de", 0x0407},    {"de_at", 0x0C07},   {"de_ch", 0x0807},   {"el", 0x0408},
    {"es", 0x0C0A},    {"es_mx", 0x080A},   {"fi", 0x040B},      {"fr", 0x040C},
    {"fr_be", 0x080C}, {"fr_ca", 0x0C0C},   {"fr_ch", 0x100C},   {"he", 0x040D},
    {"hu", 0x040E},    {"is", 0x040F},      {"it", 0x0410},      {"ja", 0x0411},
    {"ko", 0x0412},    {"nl", 0x0413},      {"nb", 0x0414},      {"no", 0x0414},
    {"pl", 0x0415},    {"pt", 0x0816},      {"pt_br", 0x0416},   {"ro", 0x0418},
    {"ru", 0x0419},    {"hr", 0x041A},      {"sk", 0x041B},      {"sv", 0x041D},
    {"th", 0x041E},    {"tr", 0x041F},      {"uk", 0x0422},      {"vi", 0x042A},
    {"id", 0x0421},    {"ms", 0x043E},
};

uint32_t LookUpLocale(std::string_view name) {
  for (const auto& entry : kLocales) {
    if (entry.name == name) return entry.id;
  }
  return 0;
}

// The language choice and the key it is kept in. Process-wide because the language texts
// are looked up by free functions from every layer (key names, prompts, radeructl's
// messages); the key itself belongs to whoever made the LanguageSettingScope.
struct LanguageSetting {
  std::mutex mutex;  // guards everything below and every use of *key
  SettingsKey* key = nullptr;
  std::filesystem::path keyFile;  // key->StorageFile(), asked once when the key is installed
  std::optional<uint32_t> cachedId;
  // The key's file when cachedId was read (not racy), or nothing when there was none yet.
  std::optional<FileStamp> cachedStamp;
};

LanguageSetting& TheLanguageSetting() {
  static LanguageSetting setting;
  return setting;
}

// The choice as the key holds it, written back on first use (key may be null).
uint32_t ReadLanguageChoice(SettingsKey* key, bool& wrote) {
  std::optional<uint32_t> stored = key ? key->ReadDword(kLanguageValue) : std::nullopt;
  if (!stored) {
    if (key) wrote = key->WriteDword(kLanguageValue, 0) || wrote;
    stored = 0;
  }
  if (*stored != 0) return *stored;
  uint32_t id = MapSystemLanguage(SystemLanguageId());
  bool known = false;
  for (uint32_t withFile : kLanguagesWithFiles) known = known || id == withFile;
  if (!known) id = 0x0409;
  if (key) wrote = key->WriteDword(kLanguageValue, id) || wrote;
  return id;
}

}  // namespace

LanguageSettingScope::LanguageSettingScope(SettingsKey& key) {
  LanguageSetting& setting = TheLanguageSetting();
  std::lock_guard lock(setting.mutex);
  previous_ = std::exchange(setting.key, &key);
  setting.keyFile = key.StorageFile();
  setting.cachedId.reset();
}

LanguageSettingScope::~LanguageSettingScope() {
  LanguageSetting& setting = TheLanguageSetting();
  std::lock_guard lock(setting.mutex);
  setting.key = previous_;
  setting.keyFile = previous_ ? previous_->StorageFile() : std::filesystem::path();
  setting.cachedId.reset();
}

bool WriteLanguageChoice(uint32_t id) {
  LanguageSetting& setting = TheLanguageSetting();
  std::lock_guard lock(setting.mutex);
  setting.cachedId.reset();
  return setting.key != nullptr && setting.key->WriteDword(kLanguageValue, id);
}

uint32_t LanguageIdOfIndex(int index) {
  constexpr std::array<uint32_t, 4> ids = {0x0409, 0x0804, 0x0404, 0};
  if (index < 0 || index > 3) index = 0;
  return ids[static_cast<size_t>(index)];
}

std::filesystem::path LanguageFilePath(int index) {
  // "Lang%04X.ini" of LanguageIdOfIndex(index), written out: this runs for every lookup.
  constexpr std::array<const char*, 4> names = {"Lang0409.ini", "Lang0804.ini", "Lang0404.ini",
                                                "Lang0000.ini"};
  if (index < 0 || index > 3) index = 0;
  return Paths().exeFolder / names[static_cast<size_t>(index)];
}

uint32_t LanguageIdFromLocaleName(std::string_view name) {
  // "zh_CN.UTF-8@modifier", "zh-Hant-TW" → "zh_cn", "zh_hant_tw"
  name = name.substr(0, name.find_first_of(".@"));
  std::string folded;
  for (char c : name) {
    folded.push_back(c == '-' ? '_' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  if (folded.empty() || folded == "c" || folded == "posix") return 0;
  if (uint32_t id = LookUpLocale(folded)) return id;
  // "zh_hant_tw": try the language with its last part, then the language alone.
  const size_t first = folded.find('_');
  const size_t last = folded.rfind('_');
  if (first != std::string::npos && last != first) {
    if (uint32_t id = LookUpLocale(folded.substr(0, first) + folded.substr(last))) return id;
  }
  if (first != std::string::npos) return LookUpLocale(folded.substr(0, first));
  return 0;
}

uint32_t SystemLanguageId() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const uint32_t id = LanguageIdFromLocaleName(value);
    return id != 0 ? id : 0x0409;
  }
  return 0x0409;
}

uint32_t MapSystemLanguage(uint32_t id) {
  switch (id) {
    case 0x0C04:
      return 0x0804;
    case 0x1004:
      return 0x0404;
    case 0x0809:
    case 0x0C09:
    case 0x1009:
    case 0x1409:
    case 0x1809:
    case 0x1C09:
    case 0x2009:
    case 0x2409:
    case 0x2809:
    case 0x2C09:
      return 0x0409;
    default:
      return id;
  }
}

uint32_t CurrentLanguageId() {
  LanguageSetting& setting = TheLanguageSetting();
  std::lock_guard lock(setting.mutex);
  const std::filesystem::path& file = setting.keyFile;
  const bool inFile = !file.empty();
  // Stamped before reading: a change made while it is read shows at the next lookup. A file
  // that is still missing still holds nothing (radeructl reads, and never writes, the key).
  const std::optional<FileStamp> stamp = inFile ? StampOf(file) : std::nullopt;
  if (inFile && setting.cachedId && stamp == setting.cachedStamp) return *setting.cachedId;
  bool wrote = false;
  const uint32_t id = ReadLanguageChoice(setting.key, wrote);
  // Our own write-back changed the file after the stamp: read once more next time.
  if (inFile && !wrote && !(stamp && IsRacy(*stamp))) {
    setting.cachedId = id;
    setting.cachedStamp = stamp;
  } else {
    setting.cachedId.reset();
  }
  return id;
}

int CurrentLanguageIndex() {
  const uint32_t id = CurrentLanguageId();
  for (size_t i = 0; i < kLanguagesWithFiles.size(); ++i) {
    if (kLanguagesWithFiles[i] == id) return static_cast<int>(i);
  }
  return 0;
}

std::u16string GetLangText(std::u16string_view key, int index) {
  return ReadLanguageValue(u"TEXT", key, index);
}
std::u16string GetLightText(std::u16string_view key, int index) {
  return ReadLanguageValue(u"LIGHT", key, index);
}
std::u16string GetModeText(std::u16string_view key, int index) {
  return ReadLanguageValue(u"MODE", key, index);
}
std::u16string GetLangText(std::string_view asciiKey, int index) {
  return GetLangText(AsciiToUtf16(asciiKey), index);
}
std::u16string GetLightText(std::string_view asciiKey, int index) {
  return GetLightText(AsciiToUtf16(asciiKey), index);
}
std::u16string GetModeText(std::string_view asciiKey, int index) {
  return GetModeText(AsciiToUtf16(asciiKey), index);
}
std::u16string LangText(std::string_view asciiKey) {
  return GetLangText(asciiKey, CurrentLanguageIndex());
}

}  // namespace raderu
