#pragma once
// Which language file radeructl reads its texts from: the language the user chose in the
// window ("dwLanguageId" in the program's settings key) when radeructl is built with Qt,
// otherwise the system's language. radeructl never writes the choice.
#include <memory>

#include "platform/LangText.h"
#include "platform/SettingsKey.h"

namespace raderu::ctl {

// Reads through to another key; every write is refused.
class ReadOnlySettingsKey final : public SettingsKey {
 public:
  explicit ReadOnlySettingsKey(SettingsKey& key) : key_(key) {}
  std::optional<uint32_t> ReadDword(std::u16string_view name) override {
    return key_.ReadDword(name);
  }
  bool WriteDword(std::u16string_view, uint32_t) override { return false; }
  std::filesystem::path StorageFile() const override { return key_.StorageFile(); }

 private:
  SettingsKey& key_;
};

class Console;

// Makes the program's settings key (read only) the language setting for as long as it lives.
// A settings file that cannot be used (a pipe, a device, larger than 4 MiB) is not opened:
// `console` names it, and the texts are those of the system's language.
class LanguageChoice {
 public:
  explicit LanguageChoice(Console& console);
  ~LanguageChoice();
  LanguageChoice(const LanguageChoice&) = delete;
  LanguageChoice& operator=(const LanguageChoice&) = delete;

 private:
  std::unique_ptr<SettingsKey> key_;
  std::unique_ptr<SettingsKey> readOnly_;
  std::unique_ptr<LanguageSettingScope> scope_;
};

}  // namespace raderu::ctl
