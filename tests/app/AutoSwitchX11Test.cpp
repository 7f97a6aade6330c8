// The profile switching by the application in front, on a real X display (Xvfb in CI) with a
// real window manager (openbox keeps _NET_ACTIVE_WINDOW): two windows of this test with
// WM_CLASS names of their own are activated with xdotool, and radeructl reads the virtual
// keyboard's current profile; radeructl auto-switch changes the rules while the program runs.
// The program's report trace counts the profile commands sent. The rules dialog, opened from
// the program's menu, offers those windows' class names.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "../support/ProgramCopy.h"
#include "../support/ProgramRun.h"
#include "platform/ExeFolder.h"
#include "skin/IniFile.h"
#include "skin/SkinLayout.h"

namespace raderu {
namespace {

constexpr int kWaitMs = 20000;

xcb_connection_t* Connection() {
  return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

uint32_t Atom(const char* name) {
  xcb_connection_t* c = Connection();
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name),
                            nullptr),
      &free);
  return reply ? reply->atom : 0;
}

// The window manager has taken the screen: it names its check window on the root, and that
// window exists (a window manager that was killed leaves the name behind).
bool WindowManagerRunning() {
  xcb_connection_t* c = Connection();
  const uint32_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
      xcb_get_property_reply(
          c, xcb_get_property(c, 0, root, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
          nullptr),
      &free);
  if (!reply || xcb_get_property_value_length(reply.get()) != 4) return false;
  const uint32_t check = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, check), nullptr), &free);
  return attributes != nullptr;
}

// A window of this test that the program sees as application `instance` / `className`.
std::unique_ptr<QWidget> AppWindow(const QByteArray& instance, const QByteArray& className) {
  auto window = std::make_unique<QWidget>();
  window->resize(200, 120);
  window->setWindowTitle(QString::fromLatin1(instance));
  const QByteArray wmClass = instance + '\0' + className + '\0';
  xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, static_cast<uint32_t>(window->winId()),
                      XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<uint32_t>(wmClass.size()),
                      wmClass.constData());
  xcb_flush(Connection());
  window->show();
  return window;
}

class AutoSwitchX11Test : public testing::Test, protected test::ProgramCopy {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs an X server";
    }
    if (QStandardPaths::findExecutable("openbox").isEmpty()) GTEST_SKIP() << "needs openbox";
    ASSERT_FALSE(WindowManagerRunning()) << "another window manager runs on this display";
    if (startWindowManager) StartWindowManager();
  }

  void StartWindowManager() {
    windowManager.start("openbox", {"--sm-disable", "--config-file", "/dev/null"});
    ASSERT_TRUE(windowManager.waitForStarted(kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(WindowManagerRunning, kWaitMs));
  }

  void TearDown() override {
    if (raderu.state() != QProcess::NotRunning) {
      raderu.kill();
      raderu.waitForFinished(kWaitMs);
    }
    // Ended, not killed: it gives the screen back for the tests after this one.
    if (windowManager.state() != QProcess::NotRunning) {
      windowManager.terminate();
      if (!windowManager.waitForFinished(kWaitMs)) windowManager.kill();
      windowManager.waitForFinished(kWaitMs);
    }
  }

  QProcessEnvironment CtlEnvironment() const {
    QProcessEnvironment ctlEnv = env;
    ctlEnv.remove("RADERU_TRACE");  // the trace counts the program's commands only
    return ctlEnv;
  }
  QByteArray Ctl(const QStringList& arguments) {
    return test::RunCtl(image, arguments, CtlEnvironment());
  }

  int CurrentProfile() { return test::CurrentProfileOf(image, CtlEnvironment()); }

  // The device-state writes (command 4, the block with the current profile) the program sent
  // so far, from its report trace: one per switch.
  int ProfileCommandsSent() { return test::ProfileCommandsIn(trace); }

  int Count(const QString& text) {
    log += QString::fromLocal8Bit(raderu.readAllStandardError());
    return static_cast<int>(log.count(text));
  }
  bool WaitForCount(const QString& text, int count) {
    return QTest::qWaitFor([&] { return Count(text) >= count; }, kWaitMs);
  }

  void Activate(const QString& window) {
    QProcess xdotool;
    xdotool.start("xdotool", {"windowactivate", "--sync", window});
    ASSERT_TRUE(xdotool.waitForFinished(kWaitMs));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
  }
  void Activate(const QWidget& window) { Activate(QString::number(window.winId())); }

  // Activates `window` and waits until the program has decided for it.
  void ActivateAndSettle(const QString& window) {
    const int decided = Count("decided");
    Activate(window);
    ASSERT_TRUE(WaitForCount("decided", decided + 1)) << log.toStdString();
  }

  QProcess windowManager, raderu;
  bool startWindowManager = true;
  QString log;
  std::filesystem::path trace = home / "trace.txt";
};

TEST_F(AutoSwitchX11Test, TheApplicationInFrontChoosesTheProfile) {
  // No settings file yet: the program watches its folder for it.
  env.insert("RADERU_TRACE", QString::fromStdString(trace.string()));
  env.insert("QT_LOGGING_RULES", "raderu.start.debug=true;raderu.autoswitch.info=true");
  raderu.setProcessEnvironment(env);
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
  ASSERT_TRUE(WaitForCount("OPEN handled; visible: true", 1)) << log.toStdString();
  ASSERT_TRUE(WaitForCount("rules read: 0 rules, off", 1)) << log.toStdString();
  ASSERT_EQ(CurrentProfile(), 0);

  const auto alpha = AppWindow("rdr-alpha", "RdrAlpha");
  const auto beta = AppWindow("rdr-beta", "RdrBeta");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(alpha.get()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(beta.get()));
  QProcess search;
  search.start("xdotool",
               {"search", "--onlyvisible", "--pid", QString::number(raderu.processId())});
  ASSERT_TRUE(search.waitForFinished(kWaitMs));
  const QString own =
      QString::fromLatin1(search.readAllStandardOutput().trimmed().split('\n').front());
  ASSERT_FALSE(own.isEmpty());
  const int seenOff = Count("in front:");
  Activate(own);  // switched off: seen, nothing decided
  ASSERT_TRUE(WaitForCount("in front:", seenOff + 1)) << log.toStdString();
  ASSERT_EQ(ProfileCommandsSent(), 0);

  // Switched on with radeructl while the program runs: it reads each change at once.
  Ctl({"auto-switch", "add", "RDRALPHA", "3"});
  Ctl({"auto-switch", "fallback", "2"});
  Ctl({"auto-switch", "on"});
  ASSERT_TRUE(WaitForCount("rules read: 1 rules, on", 1)) << log.toStdString();

  QElapsedTimer sinceActivation;
  sinceActivation.start();
  Activate(*alpha);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentProfile() == 2; }, kWaitMs));
  std::printf("profile switched %lld ms after the activation (radeructl's read included)\n",
              static_cast<long long>(sinceActivation.elapsed()));
  EXPECT_EQ(ProfileCommandsSent(), 1);
  // The program's own measure: from the focus event to the switch handed to the worker.
  ASSERT_TRUE(WaitForCount("switching to profile 3", 1)) << log.toStdString();
  const QRegularExpressionMatch measured =
      QRegularExpression("switching to profile 3 after (\\d+) ms").match(log);
  ASSERT_TRUE(measured.hasMatch()) << log.toStdString();
  std::printf("the program switched %s ms after the focus event\n",
              measured.captured(1).toLatin1().constData());

  Activate(*beta);  // no rule: the fallback
  ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentProfile() == 1; }, kWaitMs));
  EXPECT_EQ(ProfileCommandsSent(), 2);
  ASSERT_TRUE(raderu.state() == QProcess::Running);

  // The same application again (through this program's window): nothing is sent.
  ActivateAndSettle(own);
  ActivateAndSettle(QString::number(beta->winId()));
  EXPECT_EQ(ProfileCommandsSent(), 2);

  // This program's window in front sends nothing, whatever the keyboard's profile.
  Ctl({"profile", "0"});
  ActivateAndSettle(own);
  EXPECT_EQ(CurrentProfile(), 0);
  EXPECT_EQ(ProfileCommandsSent(), 2);

  // Switched off: nothing.
  Ctl({"auto-switch", "off"});
  ASSERT_TRUE(WaitForCount("rules read: 1 rules, off", 1)) << log.toStdString();
  Activate(*alpha);
  const int seen = Count("in front:");
  Activate(*beta);
  ASSERT_TRUE(WaitForCount("in front:", seen + 1));
  EXPECT_EQ(CurrentProfile(), 0);
  EXPECT_EQ(ProfileCommandsSent(), 2);
}

// The number of windows of process `pid` that are shown (a popup menu is one).
int ShownWindows(qint64 pid) {
  QProcess search;
  search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
  if (!search.waitForFinished(kWaitMs)) return -1;
  return static_cast<int>(search.readAllStandardOutput().trimmed().split('\n').size());
}

// The rules dialog of the real program, opened from its menu button and then used with the
// keyboard alone: the first of the applications it offers is chosen (nothing is typed), so the
// rule that OK stores names one of the test windows' class names; the running program reads it
// at once. Where the focus is the program says itself (its focus diagnostics).
TEST_F(AutoSwitchX11Test, TheDialogOffersTheApplicationsWithWindowsOpen) {
  constexpr int kRulesDialog = 150, kOk = 1, kAdd = 1206;
  env.insert("QT_LOGGING_RULES",
             "raderu.start.debug=true;raderu.autoswitch.info=true;raderu.focus.debug=true");
  raderu.setProcessEnvironment(env);
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
  ASSERT_TRUE(WaitForCount("OPEN handled; visible: true", 1)) << log.toStdString();
  ASSERT_TRUE(WaitForCount("rules read: 0 rules, off", 1)) << log.toStdString();
  const auto beta = AppWindow("rdr-beta", "RdrBeta");
  const auto alpha = AppWindow("rdr-alpha", "RdrAlpha");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(alpha.get()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(beta.get()));

  // The menu button, by its skin record, then the fourth item of its menu.
  QProcess search;
  search.start("xdotool",
               {"search", "--onlyvisible", "--pid", QString::number(raderu.processId())});
  ASSERT_TRUE(search.waitForFinished(kWaitMs));
  const QString own =
      QString::fromLatin1(search.readAllStandardOutput().trimmed().split('\n').front());
  Activate(own);
  const QByteArray geometry = test::RunTool("xdotool", {"getwindowgeometry", "--shell", own});
  const QRegularExpressionMatch at =
      QRegularExpression("X=(-?\\d+)\\s+Y=(-?\\d+)").match(QString::fromLatin1(geometry));
  ASSERT_TRUE(at.hasMatch()) << geometry.toStdString();
  const SkinButtonInfo menu = ReadSkinButtonInfo(
      CIniFile(ExecutableFolder() / "Skins" / "Main.ini"), u"BUTTONINFO", u"CONTROL_MENU");
  const int windows = ShownWindows(raderu.processId());
  test::RunTool("xdotool",
                {"mousemove", QString::number(at.captured(1).toInt() + menu.x + menu.w / 2),
                 QString::number(at.captured(2).toInt() + menu.y + menu.h / 2), "click", "1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownWindows(raderu.processId()) > windows; }, kWaitMs));
  const auto focusIn = [](int window, int control) {
    return QStringLiteral("focus: window %1 control %2 ").arg(window).arg(control);
  };
  test::RunTool("xdotool", {"key", "Down", "Down", "Down", "Down", "Return"});
  ASSERT_TRUE(WaitForCount(focusIn(kRulesDialog, 1202), 1)) << log.toStdString();

  // Tab to the application field, open its list, take the first entry.
  const auto focusLines = [&] { return Count("focus: window"); };
  for (const char* key : {"Tab", "Tab"}) {
    const int before = focusLines();
    test::RunTool("xdotool", {"key", key});
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusLines() > before; }, kWaitMs));
  }
  const int listed = ShownWindows(raderu.processId());
  test::RunTool("xdotool", {"key", "alt+Down"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownWindows(raderu.processId()) > listed; }, kWaitMs));
  test::RunTool("xdotool", {"key", "Home", "Return"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownWindows(raderu.processId()) == listed; }, kWaitMs));
  // Its profile: the second; then "+", then on to OK.
  test::RunTool("xdotool", {"key", "Tab", "Down", "Tab"});
  ASSERT_TRUE(WaitForCount(focusIn(kRulesDialog, kAdd), 1)) << log.toStdString();
  test::RunTool("xdotool", {"key", "space"});
  for (int i = 0; i < 3; ++i) test::RunTool("xdotool", {"key", "Tab"});
  ASSERT_TRUE(WaitForCount(focusIn(kRulesDialog, kOk), 1)) << log.toStdString();
  test::RunTool("xdotool", {"key", "space"});

  // The running program reads the stored rule at once; radeructl reads the same.
  ASSERT_TRUE(WaitForCount("rules read: 1 rules, off", 1)) << log.toStdString();
  const QJsonArray rules = QJsonDocument::fromJson(Ctl({"auto-switch", "list", "--json"}))
                               .object()
                               .value("rules")
                               .toArray();
  ASSERT_EQ(rules.size(), 1);
  // The applications are offered in alphabetical order, this program's own window left out.
  EXPECT_EQ(rules[0].toObject().value("app").toString(), "RdrAlpha");
  EXPECT_EQ(rules[0].toObject().value("profile").toInt(), 2);
}

// A session whose window manager starts after this program (an autostart that comes first):
// the program says at first that the desktop does not tell the application in front, and
// switches once the window manager keeps _NET_ACTIVE_WINDOW, without a restart.
class AutoSwitchLateWindowManagerX11Test : public AutoSwitchX11Test {
 protected:
  AutoSwitchLateWindowManagerX11Test() { startWindowManager = false; }
};

TEST_F(AutoSwitchLateWindowManagerX11Test, AWindowManagerStartedLaterIsWatched) {
  env.insert("RADERU_TRACE", QString::fromStdString(trace.string()));
  env.insert("QT_LOGGING_RULES", "raderu.start.debug=true;raderu.autoswitch.info=true");
  raderu.setProcessEnvironment(env);
  Ctl({"auto-switch", "add", "RdrAlpha", "3"});
  Ctl({"auto-switch", "on"});
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
  ASSERT_TRUE(WaitForCount("OPEN handled; visible: true", 1)) << log.toStdString();
  ASSERT_TRUE(WaitForCount("rules read: 1 rules, on", 1)) << log.toStdString();
  EXPECT_EQ(Count("(once a window manager keeps it)"), 1) << log.toStdString();
  ASSERT_EQ(CurrentProfile(), 0);

  StartWindowManager();
  const auto alpha = AppWindow("rdr-alpha", "RdrAlpha");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(alpha.get()));
  Activate(*alpha);
  ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentProfile() == 2; }, kWaitMs)) << log.toStdString();
  EXPECT_EQ(ProfileCommandsSent(), 1);
}

}  // namespace
}  // namespace raderu
