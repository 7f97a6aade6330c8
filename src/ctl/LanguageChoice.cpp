/*
 * Installs the program's settings key, read only, as the language setting, but only when built
 * with RADERU_CTL_QT_SETTINGS. Otherwise nothing is built and the texts follow the system's
 * language.
 */
#include "ctl/LanguageChoice.h"

#include "ctl/Console.h"

#ifdef RADERU_CTL_QT_SETTINGS
#include "platform/SettingsFiles.h"
#include "platform/qt/QtSettingsKey.h"
#endif

namespace raderu::ctl {

LanguageChoice::LanguageChoice([[maybe_unused]] Console& console) {
#ifdef RADERU_CTL_QT_SETTINGS
  auto key = std::make_unique<QtSettingsKey>(false);
  if (key->Problem()) {
    console.Message("the settings file " + ProgramSettingsFile().string() + " is not read (" +
                    *key->Problem() + "); the texts are in the system's language");
  }
  key_ = std::move(key);
  // scope_ refers to readOnly_, which refers to key_. Members go in reverse order of declaration,
  // so the scope is removed first.
  readOnly_ = std::make_unique<ReadOnlySettingsKey>(*key_);
  scope_ = std::make_unique<LanguageSettingScope>(*readOnly_);
#endif
}

LanguageChoice::~LanguageChoice() = default;

}  // namespace raderu::ctl
