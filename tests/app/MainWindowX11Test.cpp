// The built program on a real X display (Xvfb in CI), used as a person uses it: xdotool
// clicks the profile button and the restore-defaults button at their layout rectangles and
// answers the question; radeructl then reads what the virtual keyboard holds.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>

#include "../support/ProgramCopy.h"
#include "../support/ProgramRun.h"
#include "keycodes/KeyCatalogue.h"
#include "platform/AppPaths.h"
#include "platform/ExeFolder.h"
#include "profiles/ProfileFile.h"
#include "skin/IniFile.h"
#include "skin/SkinLayout.h"

namespace raderu {
namespace {

constexpr int kWaitMs = 20000;
constexpr KeyId kKeyA = 0x01E;
constexpr KeyId kKeyB = 0x030;

QByteArray Xdotool(const QStringList& arguments) {
  return test::RunTool(QStringLiteral("xdotool"), arguments);
}

class MainWindowX11Test : public testing::Test, protected test::ProgramCopy {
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

  QByteArray Ctl(const QStringList& arguments) { return test::RunCtl(image, arguments, env); }

  // Key A sends B in profiles 0 and 1 of the keyboard, written by radeructl's restore.
  void PrepareKeyboard() {
    ProfileStore store;
    ASSERT_EQ(CreateEmptyProfile(store), 1);
    for (int profile : {0, 1}) {
      KeyAssignment& record = store.Block(profile)[CatalogueRow(kKeyA)];
      record.type = static_cast<uint16_t>(AssignmentType::kKey);
      record.value = kKeyB;
    }
    const std::filesystem::path file = home / "remapped.vkp";
    ASSERT_TRUE(SaveProfileFile(file, store, false));
    Ctl({"restore", QString::fromStdString(file.string())});
  }

  // The centre of a control's layout rectangle on the screen.
  QPoint CentreOf(const char16_t* layoutKey) const {
    const CIniFile skin(ExecutableFolder() / "Skins" / "Main.ini");
    const SkinButtonInfo info = ReadSkinButtonInfo(skin, u"BUTTONINFO", layoutKey);
    return windowAt + QPoint(info.x + info.w / 2, info.y + info.h / 2);
  }

  void Click(QPoint at) {
    Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  }

  // Key A's assignment type in a profile of the keyboard, as radeructl reads it.
  int KeyAType(int profile) {
    const QJsonObject map =
        QJsonDocument::fromJson(Ctl({"--json", "keymap", "--profile", QString::number(profile)}))
            .object();
    for (const QJsonValue& position : map.value("positions").toArray()) {
      if (position.toObject().value("keyId").toInt() == kKeyA) {
        return position.toObject().value("type").toInt();
      }
    }
    ADD_FAILURE() << "key A not in the key map of profile " << profile;
    return -1;
  }

  QProcess raderu;
  test::ProgramLog log{raderu};
  QPoint windowAt;
};

TEST_F(MainWindowX11Test, AProfileButtonAndRestoreDefaultsReachTheKeyboard) {
  PrepareKeyboard();
  ASSERT_EQ(KeyAType(1), 2);

  raderu.setProcessEnvironment(env);
  raderu.start(Executable(), {});
  ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
  // Without a notification area (Xvfb has none) the window opens at start.
  ASSERT_TRUE(log.WaitFor("PROF handled"));
  ASSERT_TRUE(log.WaitFor("OPEN handled; visible: true"));
  const std::optional<QPoint> at = test::OpenedWindowAt(log.Text());
  ASSERT_TRUE(at) << log.Text().toStdString();
  windowAt = *at;

  // Profile 2 (the keyboard's profile 1) becomes the keyboard's active profile.
  Click(CentreOf(u"FUNC_PROFILE2"));
  // Restore defaults asks first; its Yes resets the keys of profile 1 and applies.
  Click(CentreOf(u"FUNC_DEFAULT"));
  QByteArray windows;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        windows = test::RunTool(
            "xdotool", {"search", "--onlyvisible", "--pid", QString::number(raderu.processId())});
        return windows.trimmed().split('\n').size() >= 2;
      },
      kWaitMs));
  // The question is the visible window that is not the main window: point at it (the focus
  // follows the pointer without a window manager) and answer Yes.
  for (const QByteArray& id : windows.trimmed().split('\n')) {
    const QByteArray geometry = Xdotool({"getwindowgeometry", "--shell", QString::fromLatin1(id)});
    const QRegularExpressionMatch m =
        QRegularExpression("X=(-?\\d+)\\nY=(-?\\d+)\\nWIDTH=(\\d+)\\nHEIGHT=(\\d+)")
            .match(QString::fromLatin1(geometry));
    ASSERT_TRUE(m.hasMatch()) << geometry.toStdString();
    if (QPoint(m.captured(1).toInt(), m.captured(2).toInt()) == windowAt) continue;
    const QPoint centre(m.captured(1).toInt() + m.captured(3).toInt() / 2,
                        m.captured(2).toInt() + m.captured(4).toInt() / 2);
    Xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
    Xdotool({"key", "alt+y"});
    break;
  }
  ASSERT_TRUE(log.WaitFor("Apply ended: written"));
  // Apply again at its rectangle: nothing is modified any more, nothing is written.
  Click(CentreOf(u"CONTROL2_APPLY"));

  // The close button ends the program.
  Click(CentreOf(u"CONTROL_CLOSE"));
  ASSERT_TRUE(raderu.waitForFinished(kWaitMs));
  EXPECT_EQ(raderu.exitCode(), 0);
  EXPECT_TRUE(log.Text().contains("shutdown done"));

  const QJsonObject status = QJsonDocument::fromJson(Ctl({"--json", "status"})).object();
  EXPECT_EQ(status.value("currentProfile").toInt(), 1);
  EXPECT_EQ(KeyAType(1), 0);  // restored in the profile shown
  EXPECT_EQ(KeyAType(0), 2);  // the other profile keeps its remap
}

}  // namespace
}  // namespace raderu
