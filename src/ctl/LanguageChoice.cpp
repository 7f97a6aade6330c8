#include "ctl/LanguageChoice.h"

#ifdef RADERU_CTL_QT_SETTINGS
#include "platform/qt/QtSettingsKey.h"
#endif

namespace raderu::ctl {

LanguageChoice::LanguageChoice() {
#ifdef RADERU_CTL_QT_SETTINGS
  key_ = std::make_unique<QtSettingsKey>();
  readOnly_ = std::make_unique<ReadOnlySettingsKey>(*key_);
  scope_ = std::make_unique<LanguageSettingScope>(*readOnly_);
#endif
}

LanguageChoice::~LanguageChoice() = default;

}  // namespace raderu::ctl
