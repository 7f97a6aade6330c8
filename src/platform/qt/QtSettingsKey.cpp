#include "platform/qt/QtSettingsKey.h"

#include "platform/qt/QtPath.h"
#include "platform/qt/QtText.h"

namespace raderu {

QtSettingsKey::QtSettingsKey() {
#ifdef _WIN32
  settings_ = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Dedaziz"),
                                          QSettings::NativeFormat);
#else
  settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                          QStringLiteral("Dedaziz"));
#endif
}

std::optional<uint32_t> QtSettingsKey::ReadDword(std::u16string_view name) {
  settings_->sync();  // another process may have changed it
  const QVariant value = settings_->value(ToQString(name));
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const qulonglong number = value.toString().trimmed().toULongLong(&ok, 0);
  if (!ok || number > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(number);
}

bool QtSettingsKey::WriteDword(std::u16string_view name, uint32_t value) {
  settings_->setValue(ToQString(name), static_cast<qulonglong>(value));
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

std::filesystem::path QtSettingsKey::StorageFile() const {
#ifdef _WIN32
  return {};  // the registry
#else
  return FromQPath(settings_->fileName());
#endif
}

std::unique_ptr<QSettings> OpenApplicationSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("Raderu_Zuvide"), QStringLiteral("Dedaziz"));
}

}  // namespace raderu
