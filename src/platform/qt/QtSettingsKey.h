#pragma once
// Settings areas kept with QSettings in native format. On Windows they land on the registry
// keys the program has always used; on Linux they are files under $XDG_CONFIG_HOME
// (platform/SettingsFiles.h). A settings file that is not a regular file, or is larger than
// the program reads, is never opened (a pipe would hold the program before it has a
// window) nor written: the area then holds only what is set while the program runs, and
// the diagnostic log (category "raderu.settings") says why.
#include <QSettings>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/SettingsKey.h"

namespace raderu {

// HKCU\Software\Dedaziz (Linux: $XDG_CONFIG_HOME/Dedaziz.conf): holds "dwLanguageId".
// Like every QSettings object, one key must not be used by two threads at once.
class QtSettingsKey final : public SettingsKey {
 public:
  // With `logProblem` a settings file that is not used is named on the diagnostic log; a
  // caller that names it itself (radeructl) passes false.
  explicit QtSettingsKey(bool logProblem = true);
  std::optional<uint32_t> ReadDword(std::u16string_view name) override;
  bool WriteDword(std::u16string_view name, uint32_t value) override;
  std::filesystem::path StorageFile() const override;
  // Why the settings file is not used; nothing when it is.
  const std::optional<std::string>& Problem() const { return problem_; }

 private:
  // False when the file was refused at the start or is refused now (checked before every
  // sync, which would read the file whole or wait on a pipe).
  bool FileStillUsable();

  std::unique_ptr<QSettings> settings_;
  std::optional<std::string> problem_;
};

// The per-application settings area HKCU\Software\Raderu_Zuvide\Dedaziz (Linux:
// $XDG_CONFIG_HOME/Raderu_Zuvide/Dedaziz.conf); other parts keep values in section "PROFILES".
std::unique_ptr<QSettings> OpenApplicationSettings();

// QSettings on `file` (native format), or, when SettingsFileProblem refuses it, on no file
// at all; `problem` gets the reason, which is also logged when `logProblem`.
std::unique_ptr<QSettings> OpenSettingsFile(const std::filesystem::path& file,
                                            std::optional<std::string>* problem = nullptr,
                                            bool logProblem = true);

}  // namespace raderu
