// The lock indicators on a real X server (CI runs these under Xvfb): Caps Lock pressed on the
// server's keyboard lights the Caps indicator of a visible window, told by the server
// without polling. Skipped on other platforms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include "lighting/LockIndicators.h"
#include "platform/ExeFolder.h"
#include "platform/qt/DesktopLockLeds.h"
#include "skin/PngButton.h"

namespace raderu {
namespace {

bool PressKey(const char* key) {
  return QProcess::execute(QStringLiteral("xdotool"),
                           {QStringLiteral("key"), QString::fromLatin1(key)}) == 0;
}

TEST(LockLedsOnX11, TheCapsIndicatorFollowsTheServersCapsLock) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "needs an X server (platform " << QGuiApplication::platformName().toStdString()
                 << ")";
  }
  std::unique_ptr<LockLedSource> leds = MakeXkbLockLeds();
  ASSERT_NE(leds, nullptr);
  const bool capsBefore = leds->ReadLockLeds().caps;

  const std::filesystem::path skins = ExecutableFolder() / "Skins";
  const QSize size = LoadSkinPicture(skins / "main_back.jpg").size();
  StateSurfaces surfaces;
  ASSERT_EQ(LoadStateSurfaces(skins, "main", size, surfaces), SkinStatus::kOk);
  QDialog window;
  window.resize(size);
  CLockIndicators indicators(window, CIniFile(skins / "Main.ini"), surfaces, leds.get());
  window.show();
  // The server reports its indicator changes: nothing is polled.
  ASSERT_TRUE(indicators.Following());
  EXPECT_FALSE(indicators.Polling());
  CPngButton& caps = *indicators.Indicator(kCapsIndicatorId);
  ASSERT_TRUE(QTest::qWaitFor([&] { return caps.Chosen() == capsBefore; }, 5000));

  ASSERT_TRUE(PressKey("Caps_Lock"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return caps.Chosen() != capsBefore; }, 5000));
  EXPECT_EQ(leds->ReadLockLeds().caps, !capsBefore);

  ASSERT_TRUE(PressKey("Caps_Lock"));  // the server's lock as it was
  EXPECT_TRUE(QTest::qWaitFor([&] { return caps.Chosen() == capsBefore; }, 5000));
  window.hide();
  EXPECT_FALSE(indicators.Following());
}

}  // namespace
}  // namespace raderu
