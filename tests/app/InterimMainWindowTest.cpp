/*
 * Tests the interim main window against a skin in a temporary program folder and user folders
 * under a temporary data folder. The fixture writes the main skin, points the XDG data and config
 * homes at the data folder, and forms the app paths before any window exists. Each test runs
 * OnInitDialog, waits for InitDone, then drives the window mostly through Link().Send, checking
 * its visibility, the finished signal, the socket file and the link published in the app state.
 */
#include "app/InterimMainWindow.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "AppFixture.h"
#include "app/AppState.h"
#include "platform/MainWindowLink.h"

namespace raderu {
namespace {

class InterimMainWindowTest : public testing::Test {
 protected:
  InterimMainWindowTest() {
    test::WriteMainSkin(program.path());
    // Set before the paths are formed below, so the user folders land under the temporary data
    // folder rather than the real home.
    setenv("XDG_DATA_HOME", (data / "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (data / "config").c_str(), 1);
    // Formed once, as start-up forms them before the window.
    paths = FormAppPaths(program / "Raderu");
    FormUserPaths(paths, DefaultDataHome());
    SetAppPaths(paths);
  }

  test::TempDir program, data;
  AppPaths paths;
};

TEST_F(InterimMainWindowTest, StartsHiddenAndAnswersOpenAndKill) {
  InterimMainWindow window(paths);
  window.SetTrayAvailable(true);
  auto server = std::make_unique<InstanceServer>();
  const QString socket = QString::fromStdString((data / "VA77Z31U-test").string());
  ASSERT_TRUE(server->Listen(socket));
  // The window takes over the server; the kill at the end releases it, which the socket file's
  // removal shows.
  window.SetInstanceMutex(std::move(server));
  ASSERT_EQ(window.OnInitDialog(), SkinStatus::kOk);
  EXPECT_EQ(window.size(), QSize(160, 90));
  EXPECT_EQ(TheAppState().mainWindow.load(), &window.Link());
  EXPECT_TRUE(std::filesystem::is_directory(data / "share" / "Dedaziz"));

  // The window is set up asynchronously, so visibility is only checked after InitDone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.InitDone(); }, 3000));
  EXPECT_FALSE(window.isVisible());

  window.Link().Send(msg::kOpen, code::kVer, 0);  // sent by the first attach: nothing
  EXPECT_FALSE(window.isVisible());
  window.Link().Send(msg::kOpen, code::kOpen, 0);
  EXPECT_TRUE(window.isVisible());

  window.reject();  // Cancel hides; the program goes on
  EXPECT_FALSE(window.isVisible());
  window.Link().Send(msg::kOpen, code::kOpen, 0);
  EXPECT_TRUE(window.isVisible());

  QSignalSpy finished(&window, &QDialog::finished);
  window.Link().Send(msg::kKill, code::kOpen, 0);  // wrong code: nothing
  EXPECT_EQ(finished.count(), 0);
  window.Link().Send(msg::kKill, code::kKill, 0);
  // A matching kill ends the dialog exactly once and clears the published link.
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(std::filesystem::exists(socket.toStdString()));  // the mutex is released
  EXPECT_EQ(TheAppState().mainWindow.load(), nullptr);
}

TEST_F(InterimMainWindowTest, AMissingMainSkinEndsTheStart) {
  // Without the mask the skin cannot load, so the start ends before the link is published.
  std::filesystem::remove(program / "Skins" / "main_mask.bmp");
  InterimMainWindow window(paths);
  EXPECT_EQ(window.OnInitDialog(), SkinStatus::kEndProgram);
  EXPECT_EQ(TheAppState().mainWindow.load(), nullptr);
}

TEST_F(InterimMainWindowTest, OpensAtStartWhereThereIsNoNotificationArea) {
  InterimMainWindow window(paths);
  // With no tray to return to, the window shows itself once set up instead of staying hidden.
  window.SetTrayAvailable(false);
  ASSERT_EQ(window.OnInitDialog(), SkinStatus::kOk);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.InitDone(); }, 3000));
  EXPECT_TRUE(window.isVisible());
  window.Link().Send(msg::kKill, code::kKill, 0);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace raderu
