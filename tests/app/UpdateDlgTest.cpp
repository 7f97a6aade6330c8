// The firmware update dialog on the real main window against the in-process virtual
// keyboard: its three refusals with what the keyboard received, the updater started, the
// path kept across closing, the backup's two messages and the menu item that opens it.
#include <sys/stat.h>

#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include "../support/FakeFileChooser.h"
#include "MainWindowFixture.h"
#include "app/UpdateDlg.h"
#include "platform/qt/QtPath.h"
#include "platform/qt/QtText.h"
#include "profiles/ProfileFile.h"
#include "skin/ColorStatic.h"

namespace raderu::test {
namespace {

constexpr uint8_t kBootModeCommand = 0xEE;

class UpdateDlgTest : public MainWindowTest {
 protected:
  void BeforeStart() override {
    update = std::make_unique<CRaderu_DlgUpdate>(*session, *window, files, window.get());
    window->SetFirmwareUpdateRoute(update.get());
  }
  void TearDown() override {
    if (window) window->SetFirmwareUpdateRoute(nullptr);
    update.reset();
    MainWindowTest::TearDown();
  }

  CRaderu_DlgUpdate& Open() {
    EXPECT_TRUE(update->OnInitDialog());
    update->show();
    return *update;
  }
  std::vector<int> Commands() const {
    std::vector<int> commands;
    for (const Report& r : keyboard.Requests()) commands.push_back(r[3]);
    return commands;
  }
  QString PathShown() const { return update->ControlAs<ColorStatic>(update_id::kPath)->text(); }
  std::filesystem::path Script(const char* name, const std::string& body, mode_t mode) {
    const std::filesystem::path file = dir / name;
    WriteFile(file, "#!/bin/sh\n" + body);
    ::chmod(file.c_str(), mode);
    return file;
  }

  FakeFileChooser files;
  std::unique_ptr<CRaderu_DlgUpdate> update;
};

TEST_F(UpdateDlgTest, WithoutAnUpdaterFileNothingIsSent) {
  Open();
  prompts.clear();
  update->StartUpdate();
  files.answers.push_back(dir / "no-such-updater");
  update->ChooseUpdater();
  update->StartUpdate();
  EXPECT_EQ(prompts, (std::vector<std::u16string>{kNoUpdaterText, kNoUpdaterText}));
  EXPECT_TRUE(keyboard.Requests().empty());
  EXPECT_TRUE(update->isVisible());
}

// An updater this user may not run is told before the keyboard is touched: the boot mode
// would leave it without its firmware's functions until it is unplugged.
TEST_F(UpdateDlgTest, AnUpdaterThatMayNotRunIsToldAndNothingIsSent) {
  Open();
  const std::filesystem::path updater = Script("not-executable", "exit 0\n", 0644);
  files.answers.push_back(updater);
  update->ChooseUpdater();
  prompts.clear();
  update->StartUpdate();
  WaitForKeyboard();
  EXPECT_EQ(prompts, (std::vector<std::u16string>{kUpdaterFailedText}));
  EXPECT_TRUE(keyboard.Requests().empty());
  EXPECT_EQ(update->UpdateFilePath(), updater) << "kept for another try";
  EXPECT_TRUE(update->isVisible());
}

// One that may run but cannot start (its interpreter is missing) can only be told after the
// boot-mode packet.
TEST_F(UpdateDlgTest, AnUpdaterThatCannotStartComesAfterTheBootModePacket) {
  Open();
  const std::filesystem::path updater = dir / "no-interpreter";
  WriteFile(updater, "#!/nonexistent/interpreter\n");
  ::chmod(updater.c_str(), 0755);
  files.answers.push_back(updater);
  update->ChooseUpdater();
  prompts.clear();
  update->StartUpdate();
  WaitForKeyboard();  // the boot-mode packet goes on the keyboard worker
  EXPECT_EQ(prompts, (std::vector<std::u16string>{kUpdaterFailedText}));
  EXPECT_EQ(Commands(), (std::vector<int>{kBootModeCommand}));
  EXPECT_TRUE(update->UpdateFilePath().empty());
  EXPECT_TRUE(PathShown().isEmpty());
}

// The pointer rests on "更新" and the click closes the dialog before the tooltip's delay has
// run out: the tooltip must not appear after the dialog has gone (it stayed for seconds).
TEST_F(UpdateDlgTest, NoTooltipComesAfterTheDialog) {
  Open();
  QWidget* start = update->Control(update_id::kStart);
  const QPointF at = QRectF(start->rect()).center();
  QMouseEvent move(QEvent::MouseMove, at, start->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(start, &move);
  update->reject();
  QTest::qWait(600);  // twice the tooltip's delay
  EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(UpdateDlgTest, WithoutAKeyboardTheBootModePacketIsWrittenAndRefused) {
  ASSERT_EQ(keyboard.Detach(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return session->Presence().Presence() == 0; }, kWaitMs));
  Open();
  files.answers.push_back(Script("updater", "exit 0\n", 0755));
  update->ChooseUpdater();
  const int writesBefore = keyboard.WriteCalls();
  prompts.clear();
  update->StartUpdate();
  WaitForKeyboard();
  EXPECT_EQ(prompts, (std::vector<std::u16string>{kNoBootModeText}));
  EXPECT_EQ(keyboard.WriteCalls(), writesBefore + 1);
  EXPECT_FALSE(update->UpdateFilePath().empty()) << "kept for another try";
}

TEST_F(UpdateDlgTest, TheUpdaterStartsOnItsOwnAfterTheBootModePacketAndTheDialogCloses) {
  const std::filesystem::path started = dir / "started";
  const std::filesystem::path updater =
      Script("updater",
             "pwd > '" + started.string() + ".tmp' && mv '" + started.string() + ".tmp' '" +
                 started.string() + "'\n",
             0755);
  Open();
  files.answers.push_back(updater);
  update->ChooseUpdater();
  ASSERT_EQ(files.requests.size(), 1u);
  const FileDialogRequest& asked = files.requests[0];
  EXPECT_EQ(asked.kind, FileDialogRequest::Kind::kOpen);
  EXPECT_EQ(asked.initialName, QStringLiteral("*.exe"));
  EXPECT_EQ(asked.startFolder, ToQPath(session->Paths().packageFolder));
  EXPECT_TRUE(asked.filter.startsWith(QStringLiteral("MyType Files (*.exe)|*.exe|")));
  EXPECT_EQ(PathShown(), ToQPath(updater));

  prompts.clear();
  update->StartUpdate();
  // The boot-mode packet goes on the keyboard worker, not on this thread.
  EXPECT_TRUE(window->Jobs().Pending(KeyboardJob::kWindowRequest));
  WaitForKeyboard();
  EXPECT_TRUE(prompts.empty());
  EXPECT_FALSE(update->isVisible());
  EXPECT_TRUE(update->UpdateFilePath().empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(started); }, kWaitMs));
  const std::vector<Report> requests = keyboard.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0][3], kBootModeCommand);
}

TEST_F(UpdateDlgTest, TheChosenPathOutlivesClosingTheDialog) {
  const std::filesystem::path updater = Script("updater", "exit 0\n", 0755);
  Open();
  files.answers.push_back(updater);
  update->ChooseUpdater();
  update->reject();  // closed without "cancel update"
  Open();
  EXPECT_EQ(update->UpdateFilePath(), updater);
  EXPECT_EQ(PathShown(), ToQPath(updater));

  update->ChooseUpdater();  // the file dialog cancelled
  EXPECT_TRUE(update->UpdateFilePath().empty());
  EXPECT_TRUE(PathShown().isEmpty());

  files.answers.push_back(updater);
  update->ChooseUpdater();
  update->CancelUpdate();
  EXPECT_FALSE(update->isVisible());
  EXPECT_TRUE(update->UpdateFilePath().empty());
  EXPECT_TRUE(keyboard.Requests().empty());
}

TEST_F(UpdateDlgTest, BackupReportsSuccessAndFailure) {
  Open();
  prompts.clear();
  const std::filesystem::path file = dir / "before-update.vkp";
  files.answers.push_back(file);
  files.answers.push_back(dir / "no-such-folder" / "backup.vkp");
  update->Backup();
  update->Backup();
  update->Backup();  // cancelled: nothing
  EXPECT_EQ(prompts, (std::vector<std::u16string>{kBackupDoneText, kBackupFailedText}));
  ASSERT_EQ(files.requests.size(), 3u);
  EXPECT_EQ(files.requests[0].kind, FileDialogRequest::Kind::kSave);
  EXPECT_EQ(files.requests[0].defaultExtension, QStringLiteral("vkp"));
  EXPECT_EQ(files.requests[0].filter, QStringLiteral("(*.vkp)|*.vkp|(*.*)|*.*||"));
  EXPECT_EQ(ValidateProfileFile(file, *window), kProfileFileValid);
  EXPECT_TRUE(keyboard.Requests().empty());
}

TEST_F(UpdateDlgTest, TheMenuButtonsPopupOpensTheDialog) {
  std::unique_ptr<QMenu> menu = window->BuildMainMenu();
  QAction* item = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == ToQString(LangText("MENU_FIRMWARE_UPDATE"))) item = action;
  }
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  bool wasOpen = false;
  QTimer::singleShot(0, update.get(), [&] {
    wasOpen = update->IsOpen();
    update->CancelUpdate();
  });
  item->trigger();  // modal: returns when the dialog has closed
  EXPECT_TRUE(wasOpen);
  EXPECT_FALSE(update->IsOpen());
}

}  // namespace
}  // namespace raderu::test
