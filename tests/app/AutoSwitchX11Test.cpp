// The profile switching by the application in front, on a real X display (Xvfb in CI) with a
// real window manager (openbox keeps _NET_ACTIVE_WINDOW): two windows of this test with
// WM_CLASS names of their own are activated with xdotool, and radeructl reads the virtual
// keyboard's current profile; radeructl auto-switch changes the rules while the program runs.
// The program's report trace counts the profile commands sent.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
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
#include "platform/ExeFolder.h"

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

  QByteArray Ctl(const QStringList& arguments) {
    QProcess ctl;
    QProcessEnvironment ctlEnv = env;
    ctlEnv.remove("RADERU_TRACE");  // the trace counts the program's commands only
    ctl.setProcessEnvironment(ctlEnv);
    ctl.start(QString::fromStdString((ExecutableFolder() / "radeructl").string()),
              QStringList{"--virtual", QString::fromStdString(image.string())} + arguments);
    if (!ctl.waitForFinished(kWaitMs) || ctl.exitCode() != 0) {
      ADD_FAILURE() << "radeructl " << arguments.join(' ').toStdString() << ": "
                    << ctl.readAllStandardError().toStdString();
      return {};
    }
    return ctl.readAllStandardOutput();
  }

  int CurrentProfile() {
    return QJsonDocument::fromJson(Ctl({"--json", "status"}))
        .object()
        .value("currentProfile")
        .toInt(-1);
  }

  // The device-state writes (command 4, the block with the current profile) the program sent
  // so far, from its report trace: one per switch.
  int ProfileCommandsSent() {
    QFile file(QString::fromStdString(trace.string()));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    int count = 0;
    // The report id, the check value, then the command.
    const QRegularExpression command4("> control\\s+04 [0-9a-f]{2} [0-9a-f]{2} 04 ");
    for (const QByteArray& line : file.readAll().split('\n')) {
      if (command4.match(QString::fromLatin1(line)).hasMatch()) ++count;
    }
    return count;
  }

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

}  // namespace
}  // namespace raderu
