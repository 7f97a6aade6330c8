// The built program as a screen reader meets it: on the X display (Xvfb in CI), with the
// accessibility bus of a private session bus, walked over AT-SPI by accessibility_walk.py
// (pyatspi). Every control is named by the texts a sighted person reads, never by a layout key,
// an address or nothing; the chosen report rate and profile read as checked; the sliders give
// their values and range; the lighting switch works through its accessible action.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <optional>

#include "../support/ProgramCopy.h"
#include "../support/ProgramRun.h"
#include "platform/ExeFolder.h"

namespace raderu {
namespace {

constexpr int kWaitMs = 30000;
const QString kBusLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString kPython = QStringLiteral("/usr/bin/python3");

// The roles a person acts on: each must be named.
bool IsControl(const QString& role) {
  static const QStringList roles = {"push button", "toggle button", "check box", "radio button",
                                    "slider",      "combo box",     "text",      "spin button",
                                    "table",       "list"};
  return roles.contains(role);
}

// A layout key ("CONTROL_DengStaPic", "FLIP_0", "report1"), a web address or a file name is no
// name a person could understand.
bool LooksLikeNoName(const QString& name) {
  static const QRegularExpression layoutKey(
      "^(CONTROL|FUNC|KEY|FLIP|LOCK|REZIDA|COLOR)\\w*$|^[A-Z0-9]+(_[A-Za-z0-9]+)+$|^report\\d$");
  return layoutKey.match(name).hasMatch() || name.contains("://");
}

class AccessibilityX11Test : public testing::Test, protected test::ProgramCopy {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs an X server";
    }
    if (!QFile::exists(kBusLauncher)) GTEST_SKIP() << "at-spi2-core is not installed";
    if (QProcess::execute(kPython, {"-c", "import pyatspi"}) != 0) {
      GTEST_SKIP() << "python3-pyatspi is not installed";
    }
    bus.start(QStringLiteral("dbus-daemon"),
              {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!bus.waitForStarted(kWaitMs)) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, kWaitMs));
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(bus.readLine()).trimmed());
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    env.insert("NO_AT_BRIDGE", "0");
    launcher.setProcessEnvironment(env);
    launcher.start(kBusLauncher, {"--launch-immediately"});
    ASSERT_TRUE(launcher.waitForStarted(kWaitMs));
  }

  void TearDown() override {
    for (QProcess* p : {&walker, &raderu, &launcher, &bus}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(kWaitMs);
      }
    }
  }

  QJsonObject Ctl(const QStringList& arguments) {
    return QJsonDocument::fromJson(test::RunCtl(image, QStringList{"--json"} + arguments, env))
        .object();
  }

  // Everything named `name` in a walk.
  static std::vector<QJsonObject> Named(const QJsonArray& walk, const QString& name) {
    std::vector<QJsonObject> found;
    for (const QJsonValue& v : walk) {
      if (v.toObject().value("name").toString() == name) found.push_back(v.toObject());
    }
    return found;
  }

  static void ExpectEveryControlNamed(const QJsonArray& walk, const char* view) {
    int controls = 0;
    for (const QJsonValue& v : walk) {
      const QJsonObject o = v.toObject();
      const QString role = o.value("role").toString();
      const QString name = o.value("name").toString();
      if (!IsControl(role)) continue;
      ++controls;
      EXPECT_FALSE(name.trimmed().isEmpty())
          << view << ": a " << role.toStdString() << " without a name, described as \""
          << o.value("description").toString().toStdString() << "\"";
      EXPECT_FALSE(LooksLikeNoName(name))
          << view << ": a " << role.toStdString() << " named " << name.toStdString();
    }
    EXPECT_GT(controls, 140) << view;  // the keys alone are 120
  }

  QProcess bus, launcher, raderu, walker;
  test::ProgramLog log{raderu};
};

TEST_F(AccessibilityX11Test, AScreenReaderReadsNamesStatesAndValues) {
  raderu.setProcessEnvironment(env);
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
  ASSERT_TRUE(log.WaitFor("PROF handled"));
  ASSERT_TRUE(log.WaitFor("OPEN handled; visible: true"));

  walker.setProcessEnvironment(env);
  walker.start(kPython, {QStringLiteral(RADERU_ACCESSIBILITY_WALK),
                         QString::number(raderu.processId()), QStringLiteral("Lighting")});
  ASSERT_TRUE(walker.waitForFinished(90000));
  const QByteArray said = walker.readAllStandardError();
  ASSERT_EQ(walker.exitCode(), 0) << said.toStdString();
  const QJsonObject walks = QJsonDocument::fromJson(walker.readAllStandardOutput()).object();
  const QJsonArray keyView = walks.value("keyView").toArray();
  const QJsonArray lightingView = walks.value("lightingView").toArray();
  ExpectEveryControlNamed(keyView, "key view");
  ExpectEveryControlNamed(lightingView, "lighting view");

  // The chosen report rate and profile, as radeructl reads them from the keyboard.
  const int rate = Ctl({"rate"}).value("reportRate").toInt(-1);
  ASSERT_GE(rate, 0);
  for (int i = 0; i < 4; ++i) {
    const auto buttons = Named(keyView, QStringLiteral("Report rate %1").arg(i + 1));
    ASSERT_EQ(buttons.size(), 1u) << i;
    EXPECT_EQ(buttons[0].value("role").toString(), "radio button");
    EXPECT_EQ(buttons[0].value("checked").toBool(), i == rate) << i;
  }
  const int profile = Ctl({"status"}).value("currentProfile").toInt(-1);
  ASSERT_GE(profile, 0);
  for (int p = 0; p < 3; ++p) {
    const auto buttons = Named(keyView, QStringLiteral("Profile %1").arg(p + 1));
    ASSERT_EQ(buttons.size(), 1u) << p;
    EXPECT_EQ(buttons[0].value("role").toString(), "radio button");
    EXPECT_EQ(buttons[0].value("checked").toBool(), p == profile) << p;
  }
  // A key reads as its legend.
  const auto keyA = Named(keyView, QStringLiteral("A"));
  ASSERT_FALSE(keyA.empty());
  EXPECT_EQ(keyA[0].value("role").toString(), "push button");

  // The lighting switch was turned on through its action: it reads as checked, and the
  // brightness slider gives the keyboard's brightness in its range.
  const auto lighting = Named(lightingView, QStringLiteral("Lighting"));
  bool switchChecked = false;
  for (const QJsonObject& o : lighting) {
    if (o.value("role").toString() == "check box") switchChecked = o.value("checked").toBool();
  }
  EXPECT_TRUE(switchChecked);
  const QJsonObject shown = Ctl({"lighting"});
  for (const auto& [name, key] : {std::pair{"Brightness", "brightness"}}) {
    std::optional<QJsonObject> slider;
    for (const QJsonObject& o : Named(lightingView, QString::fromLatin1(name))) {
      if (o.value("role").toString() == "slider") slider = o;
    }
    ASSERT_TRUE(slider) << name;
    EXPECT_EQ(slider->value("minimum").toDouble(), 0.0);
    EXPECT_EQ(slider->value("maximum").toDouble(), 4.0);
    EXPECT_EQ(slider->value("value").toDouble(), shown.value(key).toDouble()) << name;
  }
}

}  // namespace
}  // namespace raderu
