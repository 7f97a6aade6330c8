// A later start brings the window forward on Wayland. The built program runs as a Wayland
// client of weston, which runs nested on the X display (Xvfb in CI) and draws its output
// into an X window; xdotool clicks through that window, so the program gets its input from
// the compositor. What weston shows is read back from the X window's pixels.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>

#include "../support/ProgramCopy.h"
#include "platform/ExeFolder.h"
#include "skin/IniFile.h"
#include "skin/SkinLayout.h"

namespace raderu {
namespace {

constexpr int kWaitMs = 20000;
// Weston's output, drawn into an X window at the display's origin (no window manager).
constexpr int kOutputWidth = 1500;
constexpr int kOutputHeight = 950;
// Weston's panel (its clock changes) is above this row.
constexpr int kPanelBottom = 40;
// Smaller changes are the pointer moving; the main window is 1040 x 536.
constexpr int kWindowMinWidth = 900;
constexpr int kWindowMinHeight = 450;
constexpr int kPointerPixels = 3000;

struct Difference {
  QRect bounds;
  int pixels = 0;
};

// Where two pictures of the output differ, below the panel.
Difference Compare(const QImage& a, const QImage& b) {
  Difference d;
  for (int y = kPanelBottom; y < std::min(a.height(), b.height()); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const QRgb p = rowA[x];
      const QRgb q = rowB[x];
      if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
              std::abs(qBlue(p) - qBlue(q)) >
          48) {
        ++d.pixels;
        d.bounds |= QRect(x, y, 1, 1);
      }
    }
  }
  return d;
}

class WaylandActivationTest : public testing::Test, protected test::ProgramCopy {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs an X server";
    }
    if (QStandardPaths::findExecutable("weston").isEmpty()) GTEST_SKIP() << "needs weston";
    socketName =
        QStringLiteral("raderu-test-") + QString::number(QCoreApplication::applicationPid());
    weston.setProcessEnvironment(env);
    weston.start("weston", {"--backend=x11-backend.so", "--use-pixman", "--no-config",
                            QStringLiteral("--width=%1").arg(kOutputWidth),
                            QStringLiteral("--height=%1").arg(kOutputHeight),
                            "--socket=" + socketName, "--idle-time=0"});
    ASSERT_TRUE(weston.waitForStarted(kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::filesystem::exists(home / "run" / socketName.toStdString()); }, kWaitMs));
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("WAYLAND_DISPLAY", socketName);
    // The desktop drawn, without a window on it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          desktop = Grab();
          return desktop.pixelColor(kOutputWidth / 2, kOutputHeight / 2) != QColor(Qt::black);
        },
        kWaitMs));
    QTest::qWait(500);  // the panel and the background finish drawing
    desktop = Grab();
  }

  void TearDown() override {
    for (QProcess* process : {&raderu, &weston}) {
      if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(kWaitMs);
      }
    }
  }

  // The output as weston shows it, with the pointer parked in its bottom-left corner.
  QImage Grab() {
    QProcess::execute("xdotool", {"mousemove", "1", QString::number(kOutputHeight - 2)});
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, 0, 0, kOutputWidth, kOutputHeight)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // Waits until the main window is on the output; its rectangle there.
  std::optional<QRect> WaitForWindow() {
    Difference d;
    const bool shown = QTest::qWaitFor(
        [&] {
          d = Compare(desktop, Grab());
          return d.bounds.width() >= kWindowMinWidth && d.bounds.height() >= kWindowMinHeight;
        },
        kWaitMs);
    if (!shown) return std::nullopt;
    return d.bounds;
  }

  bool WaitForNoWindow(int ms = kWaitMs) {
    return QTest::qWaitFor([&] { return Compare(desktop, Grab()).pixels < kPointerPixels; }, ms);
  }

  void Click(QRect window, const char16_t* layoutKey) {
    const CIniFile skin(ExecutableFolder() / "Skins" / "Main.ini");
    const SkinButtonInfo info = ReadSkinButtonInfo(skin, u"BUTTONINFO", layoutKey);
    const QPoint at = window.topLeft() + QPoint(info.x + info.w / 2, info.y + info.h / 2);
    QProcess::execute(
        "xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  }

  QString socketName;
  QProcess weston, raderu;
  QImage desktop;
};

// Minimised or hidden, with or without an activation token from the launcher (weston acts on
// none: it has no xdg-activation), the window comes back when the program is started again.
TEST_F(WaylandActivationTest, ALaterStartBringsTheWindowBack) {
  struct Case {
    const char16_t* control;
    const char* token;
  };
  const Case cases[] = {{u"CONTROL_MINIMIZE", ""},
                        {u"CONTROL_MINIMIZE", "token-weston-ignores"},
                        {u"CONTROL_CANCEL", ""}};
  raderu.setProcessEnvironment(env);
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
  std::optional<QRect> window = WaitForWindow();
  ASSERT_TRUE(window.has_value()) << "the window never showed";
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.control).toStdString() + " " + c.token);
    Click(*window, c.control);
    // Now and then the first click after the window appeared had no effect under weston
    // (twice in about forty runs; the cause was not found): one more click then. A window
    // that does not go away at all still fails.
    if (!WaitForNoWindow(3000)) Click(*window, c.control);
    ASSERT_TRUE(WaitForNoWindow());

    QProcess second;
    QProcessEnvironment secondEnv = env;
    if (*c.token != '\0') secondEnv.insert("XDG_ACTIVATION_TOKEN", c.token);
    second.setProcessEnvironment(secondEnv);
    second.start(Executable(), {});
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains("OPEN to process"));

    window = WaitForWindow();
    ASSERT_TRUE(window.has_value()) << "the window stayed away";
  }
  EXPECT_EQ(raderu.state(), QProcess::Running);
}

}  // namespace
}  // namespace raderu
