// The built program on a real X display (Xvfb in CI), used with the keyboard alone, as the X
// server delivers it (xdotool types through XTest): Tab into the on-screen keyboard, the
// arrows to key A, Enter opens its key setting dialog, B is captured, Tab to OK, Enter, Tab
// to Apply, Enter. radeructl then reads that the keyboard sends B for A. Where the focus is
// the program says itself (its focus diagnostics); nothing is clicked.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <optional>

#include "../support/ProgramCopy.h"
#include "../support/ProgramRun.h"
#include "keycodes/KeyCatalogue.h"
#include "platform/ExeFolder.h"
#include "skin/IniFile.h"
#include "skin/SkinLayout.h"

namespace raderu {
namespace {

constexpr int kWaitMs = 20000;
constexpr int kMainWindow = 102, kKeyDialog = 134;
constexpr int kKeyAButton = 1058, kApplyButton = 1006, kOkButton = 1, kKeyField = 1127;
constexpr KeyId kKeyA = 0x01E, kKeyB = 0x030;  // A's skin record is KEY_01E

struct Focus {
  int window = 0;
  int control = 0;
  QRect at;  // in its window
};

// The on-screen keyboard's buttons: G keys, the main keys, Fn and D1-D6.
bool IsKeyButton(int control) {
  return (control >= 1000 && control <= 1004) || (control >= 1010 && control <= 1120) ||
         (control >= 1140 && control <= 1143) || control == 1174;
}

class KeyboardOnlyX11Test : public testing::Test, protected test::ProgramCopy {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs an X server";
    }
    env.insert("QT_LOGGING_RULES", "raderu.start.debug=true;raderu.focus.debug=true");
  }

  void TearDown() override {
    if (raderu.state() != QProcess::NotRunning) {
      raderu.kill();
      raderu.waitForFinished(kWaitMs);
    }
  }

  void Key(const char* key) { test::RunTool(QStringLiteral("xdotool"), {"key", key}, env); }

  std::vector<Focus> FocusLines() {
    std::vector<Focus> lines;
    static const QRegularExpression line(
        "focus: window (\\d+) control (-?\\d+) at (-?\\d+) (-?\\d+) (\\d+) (\\d+)");
    for (auto it = line.globalMatch(log.Text()); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      lines.push_back({m.captured(1).toInt(), m.captured(2).toInt(),
                       QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt(),
                             m.captured(6).toInt())});
    }
    return lines;
  }

  // Presses `key` and waits until the focus has moved; the focus afterwards.
  std::optional<Focus> PressAndFollow(const char* key) {
    const size_t before = FocusLines().size();
    Key(key);
    if (!QTest::qWaitFor([&] { return FocusLines().size() > before; }, kWaitMs)) {
      ADD_FAILURE() << "the focus did not move with " << key << "; the program said:\n"
                    << log.Text().right(1500).toStdString();
      return std::nullopt;
    }
    return FocusLines().back();
  }

  // Tab until the focus is on a control that `wanted` accepts; at most `limit` presses.
  std::optional<Focus> TabUntil(const std::function<bool(const Focus&)>& wanted, int limit = 60) {
    for (int i = 0; i < limit; ++i) {
      const std::optional<Focus> focus = PressAndFollow("Tab");
      if (!focus) return std::nullopt;
      if (wanted(*focus)) return focus;
    }
    ADD_FAILURE() << "Tab never reached the control";
    return std::nullopt;
  }

  QByteArray Ctl(const QStringList& arguments) { return test::RunCtl(image, arguments, env); }

  QJsonObject KeyMapEntry(KeyId key) {
    const QJsonObject map =
        QJsonDocument::fromJson(Ctl({"--json", "keymap", "--profile", "0"})).object();
    for (const QJsonValue& position : map.value("positions").toArray()) {
      if (position.toObject().value("keyId").toInt() == static_cast<int>(key)) {
        return position.toObject();
      }
    }
    ADD_FAILURE() << "key " << key << " not in the key map";
    return {};
  }

  QProcess raderu;
  test::ProgramLog log{raderu};
};

TEST_F(KeyboardOnlyX11Test, RemapsAKeyWithTheKeyboardAlone) {
  const QJsonValue entryOfB = KeyMapEntry(kKeyB).value("entry");
  ASSERT_EQ(KeyMapEntry(kKeyA).value("type").toInt(), 0);

  raderu.setProcessEnvironment(env);
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
  ASSERT_TRUE(log.WaitFor("PROF handled"));
  ASSERT_TRUE(log.WaitFor("OPEN handled; visible: true"));
  const std::optional<QPoint> at = test::OpenedWindowAt(log.Text());
  ASSERT_TRUE(at) << log.Text().toStdString();
  // Without a window manager the keyboard goes where the pointer is: over the window's title.
  const QPoint windowAt = *at;
  test::RunTool(QStringLiteral("xdotool"), {"mousemove", QString::number(windowAt.x() + 400),
                                            QString::number(windowAt.y() + 20)});

  // Tab into the on-screen keyboard, then the arrows towards key A, by where the focus is.
  std::optional<Focus> focus =
      TabUntil([](const Focus& f) { return f.window == kMainWindow && IsKeyButton(f.control); });
  ASSERT_TRUE(focus);
  const CIniFile skin(ExecutableFolder() / "Skins" / "Main.ini");
  const SkinButtonInfo a = ReadSkinButtonInfo(skin, u"BUTTONINFO", u"KEY_01E");
  const QPoint target(a.x + a.w / 2, a.y + a.h / 2);
  for (int step = 0; step < 30 && focus->control != kKeyAButton; ++step) {
    const QPoint from = focus->at.center();
    const char* arrow = std::abs(target.y() - from.y()) > focus->at.height() / 2
                            ? (target.y() > from.y() ? "Down" : "Up")
                            : (target.x() > from.x() ? "Right" : "Left");
    focus = PressAndFollow(arrow);
    ASSERT_TRUE(focus);
    ASSERT_EQ(focus->window, kMainWindow);
    ASSERT_TRUE(IsKeyButton(focus->control)) << focus->control;
  }
  ASSERT_EQ(focus->control, kKeyAButton);

  // Enter opens A's key setting dialog with its key field waiting for the key.
  focus = PressAndFollow("Return");
  ASSERT_TRUE(focus);
  ASSERT_EQ(focus->window, kKeyDialog);
  ASSERT_EQ(focus->control, kKeyField);
  Key("b");
  focus = TabUntil([](const Focus& f) { return f.window == kKeyDialog && f.control == kOkButton; });
  ASSERT_TRUE(focus);
  // OK stores the assignment and closes the dialog; the focus returns to the main window.
  focus = PressAndFollow("Return");
  ASSERT_TRUE(focus);
  ASSERT_EQ(focus->window, kMainWindow);
  focus =
      TabUntil([](const Focus& f) { return f.window == kMainWindow && f.control == kApplyButton; });
  ASSERT_TRUE(focus);
  Key("Return");
  ASSERT_TRUE(log.WaitFor("Apply ended: written"));

  const QJsonObject a2 = KeyMapEntry(kKeyA);
  EXPECT_EQ(a2.value("type").toInt(), 2);
  EXPECT_EQ(a2.value("value").toInt(), static_cast<int>(kKeyB));
  EXPECT_EQ(a2.value("entry"), entryOfB);  // the keyboard sends B for A
}

}  // namespace
}  // namespace raderu
