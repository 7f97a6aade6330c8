#include "platform/qt/QtSettingsKey.h"

#include <QLoggingCategory>
#include <mutex>
#include <set>

#include "platform/SettingsFiles.h"
#include "platform/qt/QtPath.h"
#include "platform/qt/QtText.h"

namespace raderu {
namespace {

Q_LOGGING_CATEGORY(lcSettings, "raderu.settings", QtWarningMsg)

// Each file is named once per process: the application settings are opened at every use.
bool FirstReportOf(const std::filesystem::path& file) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> reported;
  std::lock_guard lock(mutex);
  return reported.insert(file).second;
}

}  // namespace

QtSettingsKey::QtSettingsKey(bool logProblem) {
#ifdef _WIN32
  settings_ = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Dedaziz"),
                                          QSettings::NativeFormat);
#else
  settings_ = OpenSettingsFile(ProgramSettingsFile(), &problem_, logProblem);
#endif
}

bool QtSettingsKey::FileStillUsable() {
  if (problem_) return false;
#ifdef _WIN32
  return true;
#else
  // The file may have been swapped for a pipe or grown past the bound since the key was
  // opened; QSettings would open and read it whole at the next sync.
  const std::filesystem::path file = FromQPath(settings_->fileName());
  const std::optional<std::string> problem = SettingsFileProblem(file);
  if (problem && FirstReportOf(file)) {
    qCWarning(lcSettings).noquote() << "the settings file" << ToQPath(file)
                                    << "is no longer used:" << QString::fromStdString(*problem)
                                    << "- the settings read before stay and are not kept";
  }
  return !problem;
#endif
}

std::optional<uint32_t> QtSettingsKey::ReadDword(std::u16string_view name) {
  if (FileStillUsable()) settings_->sync();  // another process may have changed it
  const QVariant value = settings_->value(ToQString(name));
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const qulonglong number = value.toString().trimmed().toULongLong(&ok, 0);
  if (!ok || number > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(number);
}

bool QtSettingsKey::WriteDword(std::u16string_view name, uint32_t value) {
  if (!FileStillUsable()) return false;  // the file is left as it is
  settings_->setValue(ToQString(name), static_cast<qulonglong>(value));
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

std::filesystem::path QtSettingsKey::StorageFile() const {
#ifdef _WIN32
  return {};  // the registry
#else
  if (problem_) return {};
  return FromQPath(settings_->fileName());
#endif
}

std::unique_ptr<QSettings> OpenApplicationSettings() {
#ifdef _WIN32
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("Raderu_Zuvide"), QStringLiteral("Dedaziz"));
#else
  return OpenSettingsFile(ApplicationSettingsFile());
#endif
}

std::unique_ptr<QSettings> OpenSettingsFile(const std::filesystem::path& file,
                                            std::optional<std::string>* problem, bool logProblem) {
  std::optional<std::string> refused = SettingsFileProblem(file);
  if (problem != nullptr) *problem = refused;
  if (!refused) return std::make_unique<QSettings>(ToQPath(file), QSettings::NativeFormat);
  if (logProblem && FirstReportOf(file)) {
    qCWarning(lcSettings).noquote() << "the settings file" << ToQPath(file)
                                    << "is not used:" << QString::fromStdString(*refused)
                                    << "- the settings are the defaults and are not kept";
  }
  // A settings object on no file: nothing is read, and every write stays in memory and
  // fails to reach the disk.
  return std::make_unique<QSettings>(QString(), QSettings::NativeFormat);
}

}  // namespace raderu
