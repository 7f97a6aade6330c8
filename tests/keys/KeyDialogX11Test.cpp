// The key setting dialog on a real X server (CI runs this under Xvfb): with a French
// keyboard layout, the key typed as "a" is captured as the physical key it is (the US "Q"
// position), because capture goes by the key code, not by the layout's character.
// RADERU_SCREENSHOT_DIR=<folder> keeps a screenshot of each view for a look by eye.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include "KeyDialogFixture.h"

namespace raderu::test {
namespace {

using namespace composite;

constexpr KeyId kKeyAtUsQ = 0x010;
constexpr int kButtonA = 1058;

class KeyDialogOnX11 : public KeyDialogTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs an X server";
    }
    for (const char* tool : {"setxkbmap", "xdotool"}) {
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
        GTEST_SKIP() << tool << " is not installed";
      }
    }
    KeyDialogTest::SetUp();
  }
  void TearDown() override {
    if (!oldLayout_.isEmpty()) QProcess::execute(QStringLiteral("setxkbmap"), {oldLayout_});
    KeyDialogTest::TearDown();
  }
  void UseLayout(const char* layout) {
    QProcess query;
    query.start(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
    ASSERT_TRUE(query.waitForFinished(5000));
    for (const QByteArray& line : query.readAllStandardOutput().split('\n')) {
      if (line.startsWith("layout:")) oldLayout_ = QString::fromLatin1(line.mid(7).trimmed());
    }
    if (oldLayout_.isEmpty()) oldLayout_ = QStringLiteral("us");
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), {QString::fromLatin1(layout)}), 0);
  }
  // Without a window manager the focus follows the pointer.
  void PointAtDialog() {
    const QPoint centre = dialog->geometry().center();
    QProcess::execute(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  void Type(const QStringList& arguments) {
    QProcess::execute(QStringLiteral("xdotool"), arguments);
  }
  void Screenshot(const char* name) {
    const QByteArray folder = qgetenv("RADERU_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(folder) + "/" +
                                                         name + ".png");
  }

 private:
  QString oldLayout_;  // put back after the test
};

TEST_F(KeyDialogOnX11, CapturesThePhysicalKeyWhateverTheLayout) {
  UseLayout("fr");
  host.buttonRect = QRect(60, 60, 40, 40);
  Open(kButtonA);
  PointAtDialog();
  Type({QStringLiteral("key"), QStringLiteral("a")});  // AZERTY's "a" is the US "Q" key
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->CapturedKey() != 0; }, 5000));
  EXPECT_EQ(dialog->CapturedKey(), kKeyAtUsQ);
  Screenshot("single-key");

  Click(kTabMacro);
  Click(kMacroAdd);
  Click(kRecord);
  Type({QStringLiteral("key"), QStringLiteral("a")});
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->Macros().Events()->rowCount() == 2; }, 5000));
  ASSERT_EQ(dialog->Macros().Events()->rowCount(), 2);
  EXPECT_EQ(dialog->Macros().Events()->Rows()[0].keyId, kKeyAtUsQ);
  Screenshot("recording");
  Click(kRecord);
  Screenshot("macro");
  Click(kTabMedia);
  Screenshot("media");
  Click(kTabFunction);
  Screenshot("function");
}

}  // namespace
}  // namespace raderu::test
