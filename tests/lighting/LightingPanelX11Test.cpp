// The lighting panel of the built program on a real X display (Xvfb in CI), used as a person
// uses it: xdotool clicks the lighting toggle, the brightness slider and the multicolour
// toggle at their layout rectangles; radeructl then reads what the virtual keyboard holds.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "../support/ProgramCopy.h"
#include "../support/ProgramRun.h"
#include "platform/ExeFolder.h"
#include "skin/IniFile.h"
#include "skin/SkinLayout.h"

namespace raderu {
namespace {

constexpr int kWaitMs = 20000;

class LightingPanelX11Test : public testing::Test, protected test::ProgramCopy {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs an X server";
    }
  }

  void TearDown() override {
    if (raderu.state() != QProcess::NotRunning) {
      raderu.kill();
      raderu.waitForFinished(kWaitMs);
    }
  }

  QJsonObject Lighting() {
    return QJsonDocument::fromJson(test::RunCtl(image, {"--json", "lighting"}, env)).object();
  }

  // A point of a control's layout rectangle on the screen, `dx` pixels from its left edge
  // (the centre when negative).
  QPoint PointOf(const char16_t* layoutKey, int dx = -1) const {
    const CIniFile skin(ExecutableFolder() / "Skins" / "Main.ini");
    const SkinButtonInfo info = ReadSkinButtonInfo(skin, u"BUTTONINFO", layoutKey);
    return windowAt + QPoint(info.x + (dx < 0 ? info.w / 2 : dx), info.y + info.h / 2);
  }

  void Click(QPoint at) {
    test::RunTool("xdotool",
                  {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  }

  QProcess raderu;
  test::ProgramLog log{raderu};
  QPoint windowAt;
};

TEST_F(LightingPanelX11Test, ClicksOnTheLightingControlsReachTheKeyboard) {
  raderu.setProcessEnvironment(env);
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
  ASSERT_TRUE(log.WaitFor("PROF handled"));
  ASSERT_TRUE(log.WaitFor("OPEN handled; visible: true"));
  const std::optional<QPoint> at = test::OpenedWindowAt(log.Text());
  ASSERT_TRUE(at) << log.Text().toStdString();
  windowAt = *at;
  // Profile 0 of the factory keyboard: effect 1, brightness 4, multicolour on.

  Click(PointOf(u"CONTROL_DengStaPic"));
  const std::filesystem::path settings = home / "data" / "Dedaziz" / "wskb.ini";
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const CIniFile ini(settings);
        return ini.GetString(u"KEYCOLOR", u"DengCheck", u"").value_or(u"") == u"1";
      },
      kWaitMs));
  Click(PointOf(u"CONTROL_LightSlider", 1));  // the slider's left end: brightness 0
  Click(PointOf(u"CONTROL_HXsjsStaPic"));     // group A's multicolour toggle: off

  // The close button ends the program; the keyboard's memory holds the lighting.
  Click(PointOf(u"CONTROL_CLOSE"));
  ASSERT_TRUE(raderu.waitForFinished(kWaitMs));
  const QJsonObject lighting = Lighting();
  EXPECT_EQ(lighting.value("effect").toInt(), 1);
  EXPECT_EQ(lighting.value("brightness").toInt(), 0);
  EXPECT_FALSE(lighting.value("multicolour").toBool(true));
}

// The lighting view the user left on is on again at the next start, and stays on: its
// controls take clicks, and the stored choice is not switched off behind the user's back.
TEST_F(LightingPanelX11Test, TheLightingViewComesBackAtTheNextStart) {
  const std::filesystem::path settings = home / "data" / "Dedaziz" / "wskb.ini";
  const auto viewStored = [&] {
    return CIniFile(settings).GetString(u"KEYCOLOR", u"DengCheck", u"").value_or(u"");
  };
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    log.Clear();
    raderu.setProcessEnvironment(env);
    raderu.start(Executable(), {});
    ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
    ASSERT_TRUE(log.WaitFor("PROF handled"));
    ASSERT_TRUE(log.WaitFor("OPEN handled; visible: true"));
    const std::optional<QPoint> at = test::OpenedWindowAt(log.Text());
    ASSERT_TRUE(at) << log.Text().toStdString();
    windowAt = *at;
    if (run == 1) {
      Click(PointOf(u"CONTROL_DengStaPic"));
      ASSERT_TRUE(QTest::qWaitFor([&] { return viewStored() == u"1"; }, kWaitMs));
      Click(PointOf(u"CONTROL_LightSlider", 1));  // brightness 0
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return Lighting().value("brightness").toInt() == 0; }, kWaitMs));
    } else {
      // No click on the toggle: the slider is there because the view is.
      const CIniFile skin(ExecutableFolder() / "Skins" / "Main.ini");
      const int width = ReadSkinButtonInfo(skin, u"BUTTONINFO", u"CONTROL_LightSlider").w;
      Click(PointOf(u"CONTROL_LightSlider", width - 2));  // brightness 4
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return Lighting().value("brightness").toInt() == 4; }, kWaitMs));
    }
    Click(PointOf(u"CONTROL_CLOSE"));
    ASSERT_TRUE(raderu.waitForFinished(kWaitMs));
    EXPECT_EQ(viewStored(), u"1");
  }
}

}  // namespace
}  // namespace raderu
