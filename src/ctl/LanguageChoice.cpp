#include "ctl/LanguageChoice.h"

#include "app/AppState.h"
#ifdef RADERU_CTL_QT_SETTINGS
#include "platform/qt/QtSettingsKey.h"
#endif

namespace raderu::ctl {

LanguageChoice::LanguageChoice() {
#ifdef RADERU_CTL_QT_SETTINGS
  key_ = std::make_unique<QtSettingsKey>();
  readOnly_ = std::make_unique<ReadOnlySettingsKey>(*key_);
  TheAppState().settingsKey = readOnly_.get();
#endif
}

LanguageChoice::~LanguageChoice() {
  TheAppState().settingsKey = nullptr;
}

}  // namespace raderu::ctl
