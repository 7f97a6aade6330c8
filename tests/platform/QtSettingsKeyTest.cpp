#include "platform/qt/QtSettingsKey.h"

#include <gtest/gtest.h>

#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"

namespace raderu {
namespace {

TEST(QtSettingsKey, DwordsRoundTripAndForeignValuesAreNotDwords) {
  test::TempDir dir;
  const test::ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  {
    QtSettingsKey key;
    EXPECT_FALSE(key.ReadDword(u"dwLanguageId").has_value());
    ASSERT_TRUE(key.WriteDword(u"dwLanguageId", 0x0804));
  }
  QtSettingsKey reopened;
  EXPECT_EQ(reopened.ReadDword(u"dwLanguageId"), 0x0804u);
  EXPECT_TRUE(std::filesystem::exists(dir / "Dedaziz.conf"));

  QSettings(QSettings::NativeFormat, QSettings::UserScope, "Dedaziz")
      .setValue("dwLanguageId", "abc");
  EXPECT_FALSE(reopened.ReadDword(u"dwLanguageId").has_value());

  auto area = OpenApplicationSettings();
  area->setValue("PROFILES/Flip", "1");
  area->sync();
  EXPECT_TRUE(std::filesystem::exists(dir / "Raderu_Zuvide" / "Dedaziz.conf"));
}

}  // namespace
}  // namespace raderu
