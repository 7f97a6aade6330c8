// The real program on a Wayland compositor with the foreign-toplevel protocol (the tests' own,
// in this process) while Qt itself runs elsewhere (offscreen, or on X11 as on Xwayland, where
// the compositor's list still wins over the X11 one): windows of other applications are
// activated there, and radeructl reads the virtual keyboard's current profile. The program's report
// trace counts the profile commands sent; its log gives its own delay from the focus change.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdio>

#include "../support/FakeCompositor.h"
#include "../support/ProgramCopy.h"
#include "../support/ProgramRun.h"

namespace raderu::test {
namespace {

class AutoSwitchWaylandProgramTest : public testing::TestWithParam<const char*>,
                                     protected ProgramCopy {
 protected:
  void SetUp() override {
    ASSERT_TRUE(compositor.Listening());
    const QString platform = QString::fromLatin1(GetParam());
    if (platform == QStringLiteral("xcb") && !env.contains("DISPLAY")) {
      GTEST_SKIP() << "needs an X server";
    }
    env.insert("QT_QPA_PLATFORM", platform);
    env.insert("WAYLAND_DISPLAY", "wayland-test");
    if (platform != QStringLiteral("xcb")) env.remove("DISPLAY");
  }

  void TearDown() override {
    if (raderu.state() != QProcess::NotRunning) {
      raderu.kill();
      raderu.waitForFinished(kProgramWaitMs);
    }
  }

  QProcessEnvironment CtlEnvironment() const {
    QProcessEnvironment ctlEnv = env;
    ctlEnv.remove("RADERU_TRACE");  // the trace counts the program's commands only
    return ctlEnv;
  }
  QByteArray Ctl(const QStringList& arguments) {
    return RunCtl(image, arguments, CtlEnvironment());
  }

  int CurrentProfile() { return CurrentProfileOf(image, CtlEnvironment()); }

  // The device-state writes (command 4, the block with the current profile) the program sent
  // so far, from its report trace: one per switch.
  int ProfileCommandsSent() { return ProfileCommandsIn(trace); }

  int Count(const QString& text) { return static_cast<int>(log.Text().count(text)); }
  bool WaitForCount(const QString& text, int count) {
    return QTest::qWaitFor([&] { return Count(text) >= count; }, kProgramWaitMs);
  }

  // Activates `window` and waits until the program has decided for it.
  void ActivateAndSettle(int window) {
    const int decided = Count("decided");
    compositor.Activate(window);
    ASSERT_TRUE(WaitForCount("decided", decided + 1)) << log.Text().toStdString();
  }

  FakeCompositor compositor{home / "run" / "wayland-test"};
  QProcess raderu;
  ProgramLog log{raderu};
  std::filesystem::path trace = home / "trace.txt";
};

TEST_P(AutoSwitchWaylandProgramTest, TheActivatedToplevelChoosesTheProfile) {
  compositor.Open("foot", "~", true);
  Ctl({"auto-switch", "add", "rdr.Alpha", "3"});
  Ctl({"auto-switch", "fallback", "2"});
  Ctl({"auto-switch", "on"});
  // radeructl asks the same compositor.
  EXPECT_EQ(QJsonDocument::fromJson(Ctl({"--json", "auto-switch", "list"}))
                .object()
                .value("kind")
                .toString(),
            QStringLiteral("wayland-foreign-toplevel"));

  env.insert("RADERU_TRACE", QString::fromStdString(trace.string()));
  env.insert("QT_LOGGING_RULES", "raderu.start.debug=true;raderu.autoswitch.info=true");
  raderu.setProcessEnvironment(env);
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kProgramWaitMs));
  ASSERT_TRUE(log.WaitFor("the application in front: Wayland foreign-toplevel"))
      << log.Text().toStdString();
  ASSERT_TRUE(log.WaitFor("rules read: 1 rules, on")) << log.Text().toStdString();
  ASSERT_EQ(CurrentProfile(), 0);

  const int alpha = compositor.Open("rdr.alpha", "alpha");
  const int beta = compositor.Open("rdr.beta", "beta");
  QElapsedTimer sinceActivation;
  compositor.Activate(alpha);
  sinceActivation.start();  // the events are on their way to the program
  ASSERT_TRUE(WaitForCount("switching to profile 3", 1)) << log.Text().toStdString();
  std::printf(
      "the switch was handed to the keyboard worker %lld ms after the activated event "
      "was sent (the log's pipe included)\n",
      static_cast<long long>(sinceActivation.elapsed()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentProfile() == 2; }, kProgramWaitMs));
  std::printf("profile switched %lld ms after the activation (radeructl's read included)\n",
              static_cast<long long>(sinceActivation.elapsed()));
  const QRegularExpressionMatch measured =
      QRegularExpression("switching to profile 3 after (\\d+) ms").match(log.Text());
  ASSERT_TRUE(measured.hasMatch()) << log.Text().toStdString();
  std::printf("the program switched %s ms after the focus event\n",
              measured.captured(1).toLatin1().constData());
  EXPECT_EQ(ProfileCommandsSent(), 1);

  compositor.Activate(beta);  // no rule: the fallback
  ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentProfile() == 1; }, kProgramWaitMs));
  EXPECT_EQ(ProfileCommandsSent(), 2);

  // Alt+Tab over alpha back to beta: nothing is sent on the way or at the end.
  compositor.Activate(alpha);
  ActivateAndSettle(beta);
  EXPECT_EQ(ProfileCommandsSent(), 2);

  // This program's own window in front sends nothing, whatever the keyboard's profile.
  Ctl({"profile", "0"});
  const int own = compositor.Open("io.github.raderu.Raderu", "Raderu", true);
  ASSERT_TRUE(WaitForCount("(this program)", 1)) << log.Text().toStdString();
  ActivateAndSettle(own);
  EXPECT_EQ(CurrentProfile(), 0);
  EXPECT_EQ(ProfileCommandsSent(), 2);

  // The compositor goes away: the program says so and goes on.
  compositor.Stop();
  ASSERT_TRUE(log.WaitFor("the Wayland compositor went away")) << log.Text().toStdString();
  EXPECT_EQ(CurrentProfile(), 0);
  EXPECT_EQ(raderu.state(), QProcess::Running);
}

// A compositor without the list (GNOME on Wayland): not available, even with Qt on X11 where
// Xwayland's _NET_ACTIVE_WINDOW would name X11 windows only.
TEST_P(AutoSwitchWaylandProgramTest, ACompositorWithoutTheListLeavesItUnavailable) {
  FakeCompositor plain(home / "run" / "wayland-plain", false);
  ASSERT_TRUE(plain.Listening());
  env.insert("WAYLAND_DISPLAY", "wayland-plain");
  env.insert("QT_LOGGING_RULES", "raderu.start.debug=true;raderu.autoswitch.info=true");
  Ctl({"auto-switch", "on"});
  raderu.setProcessEnvironment(env);
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kProgramWaitMs));
  ASSERT_TRUE(log.WaitFor("OPEN handled")) << log.Text().toStdString();
  ASSERT_TRUE(log.WaitFor("not available on this desktop")) << log.Text().toStdString();
  EXPECT_FALSE(log.Text().contains("the application in front: X11")) << log.Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(QtPlatforms, AutoSwitchWaylandProgramTest,
                         testing::Values("offscreen", "xcb"));

}  // namespace
}  // namespace raderu::test
