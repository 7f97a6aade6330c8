#pragma once
// Settings areas kept with QSettings in native format. On Windows they land on the registry
// keys the program has always used; on Linux they are files under $XDG_CONFIG_HOME.
#include <QSettings>
#include <memory>

#include "platform/SettingsKey.h"

namespace raderu {

// HKCU\Software\Dedaziz (Linux: $XDG_CONFIG_HOME/Dedaziz.conf): holds "dwLanguageId".
// Like every QSettings object, one key must not be used by two threads at once.
class QtSettingsKey final : public SettingsKey {
 public:
  QtSettingsKey();
  std::optional<uint32_t> ReadDword(std::u16string_view name) override;
  bool WriteDword(std::u16string_view name, uint32_t value) override;
  std::filesystem::path StorageFile() const override;

 private:
  std::unique_ptr<QSettings> settings_;
};

// The per-application settings area HKCU\Software\Raderu_Zuvide\Dedaziz (Linux:
// $XDG_CONFIG_HOME/Raderu_Zuvide/Dedaziz.conf); other parts keep values in section "PROFILES".
std::unique_ptr<QSettings> OpenApplicationSettings();

}  // namespace raderu
