/*
 * Loads and saves the auto-switch settings as text key/value pairs in the "AutoSwitch" group of
 * the program settings file, converting them with DecodeAutoSwitch and EncodeAutoSwitch.
 */
#include "platform/qt/AutoSwitchStore.h"

#include "platform/SettingsFiles.h"
#include "platform/qt/QtSettingsKey.h"

namespace raderu {
namespace {

const QString kGroup = QStringLiteral("AutoSwitch");

}  // namespace

AutoSwitchSettings LoadAutoSwitch() {
  const auto settings = OpenSettingsFile(AutoSwitchFile());
  settings->beginGroup(kGroup);
  AutoSwitchValues values;
  // Every key of the group is read as text; decoding decides what the values mean.
  for (const QString& key : settings->childKeys()) {
    values[key.toStdString()] = settings->value(key).toString().toStdString();
  }
  return DecodeAutoSwitch(values);
}

bool SaveAutoSwitch(const AutoSwitchSettings& autoSwitch, std::optional<std::string>* problem) {
  std::optional<std::string> refused;
  const auto settings = OpenSettingsFile(AutoSwitchFile(), &refused, false);
  if (problem != nullptr) *problem = refused;
  if (refused) return false;
  settings->remove(kGroup);  // rules that were removed go too
  settings->beginGroup(kGroup);
  for (const auto& [key, value] : EncodeAutoSwitch(autoSwitch)) {
    settings->setValue(QString::fromStdString(key), QString::fromStdString(value));
  }
  settings->endGroup();
  settings->sync();
  // sync writes the file, and any write or format failure reported by status gives false.
  return settings->status() == QSettings::NoError;
}

std::filesystem::path AutoSwitchFile() {
  return ProgramSettingsFile();
}

}  // namespace raderu
