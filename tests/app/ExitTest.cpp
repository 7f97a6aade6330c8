// The program's one end, in the real main window run modally as the program runs it: every
// state the end can meet, asked for in every way. The end comes once; every dialog, message
// box, file dialog and menu open then returns as closed by the end and its caller does
// nothing; a write under way finishes; nothing reaches the keyboard afterwards.
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <functional>
#include <optional>
#include <tuple>

#include "../support/FakeFileChooser.h"
#include "MainWindowFixture.h"
#include "app/EndSignals.h"
#include "app/KeyDialogLink.h"
#include "keys/CompositeDialog.h"
#include "platform/qt/ProgramEnd.h"
#include "profiles/CurrentProfile.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileWindows.h"
#include "profiles/StoreLocks.h"

namespace raderu::test {
namespace {

enum class Way { kKill, kEndSignal, kExitItem };
enum class State {
  kHidden,
  kShown,
  kApplyRunning,
  kRestoreRunning,
  kKeyDialogOpen,
  kFileDialogOpen,
  kQuestionOpen,
  kMenuOpen,
};

constexpr int kButtonA = 1058;

// Real file dialogs for the file dialog state; answered by the test otherwise.
class TestFileChooser : public FileChooser {
 public:
  std::optional<std::filesystem::path> Choose(QWidget* parent,
                                              const FileDialogRequest& request) override {
    ++asked;
    if (real) return QtFileChooser().Choose(parent, request);
    return answer;
  }
  bool real = false;
  std::optional<std::filesystem::path> answer;
  int asked = 0;
};

// What a request asks of the keyboard: reads change nothing.
bool IsRead(const Report& request) {
  switch (request[3]) {
    case 3:   // device state
    case 5:   // settings
    case 7:   // key map
    case 9:   // macro area
    case 15:  // default key map
    case 16:  // key colours
      return true;
    default:
      return false;
  }
}

class ExitTest : public MainWindowTest, public testing::WithParamInterface<std::tuple<State, Way>> {
 protected:
  void BeforeStart() override {
    profiles = std::make_unique<ProfileWindows>(*session, *window, files);
    keyDialog = std::make_unique<CKeyDialogLink>(*window, *session);
  }
  void TearDown() override {
    keyDialog.reset();
    MainWindowTest::TearDown();
    profiles.reset();
  }

  // Goes into the state; runs inside the modal run (a dialog's exec() stays there).
  void Enter(State state) {
    switch (state) {
      case State::kHidden:
        break;
      case State::kShown:
        window->OpenCommand();
        break;
      case State::kApplyRunning:
        keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 12, 40);
        window->SetModified(true);
        window->ApplyCommand();
        break;
      case State::kRestoreRunning: {
        files.answer = dir / "restore.vkp";
        ASSERT_TRUE(SaveProfileFile(*files.answer, session->Store(), true));
        keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 24, 40);
        window->OnCommand(main_id::kMenuRestore);
        break;
      }
      case State::kKeyDialogOpen:
        window->OpenCommand();
        Button(kButtonA).click();
        break;
      case State::kFileDialogOpen:
        files.real = true;
        window->OnCommand(main_id::kMenuRestore);
        break;
      case State::kQuestionOpen:
        window->SetPromptResponder({});  // a real message box
        window->OpenCommand();
        window->OnCommand(main_id::kDefaults);
        break;
      case State::kMenuOpen:
        window->OpenCommand();
        window->OnCommand(main_id::kMenu);
        break;
    }
  }

  bool Reached(State state) const {
    switch (state) {
      case State::kHidden:
        return true;
      case State::kShown:
        return window->isVisible();
      case State::kApplyRunning:
      case State::kRestoreRunning:
        return window->Applying();
      case State::kKeyDialogOpen:
        return keyDialog->IsOpen();
      case State::kFileDialogOpen:
        return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
      case State::kQuestionOpen:
        return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
      case State::kMenuOpen:
        return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
    }
    return false;
  }

  void Ask(Way way) {
    switch (way) {
      case Way::kKill:  // what another start's "/Kill" delivers
        window->Link().Send(msg::kKill, code::kKill, 0);
        break;
      case Way::kEndSignal:
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
        break;
      case Way::kExitItem:
        window->OnCommand(main_id::kTrayExit);
        break;
    }
  }

  TestFileChooser files;
  std::unique_ptr<ProfileWindows> profiles;
  std::unique_ptr<CKeyDialogLink> keyDialog;
};

TEST_P(ExitTest, EndsOnceAndNothingReachesTheKeyboardAfterwards) {
  const auto [state, way] = GetParam();
  // As the program: the end signals reach the window as another start's KILL.
  const EndSignals endSignals([this] { window->Dispatch(msg::kKill, code::kKill, 0); });
  QSignalSpy finished(window.get(), &QDialog::finished);
  const int writeCallsBefore = keyboard.WriteCalls();
  std::vector<Report> beforeEnd;
  bool asked = false;
  int askedAgain = 0;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!asked && Reached(state)) {
      for (const Report& r : keyboard.Requests()) beforeEnd.push_back(r);
      asked = true;
      Ask(way);
      return;
    }
    // Asked again, in every way, while the first end is under way: nothing more happens.
    if (asked && askedAgain < 3) Ask(static_cast<Way>(askedAgain++));
  });
  poll.start();
  QTimer::singleShot(0, window.get(), [&] { Enter(state); });
  window->RunModal();
  poll.stop();
  finishedExit = true;

  ASSERT_TRUE(asked);
  EXPECT_EQ(finished.count(), 1) << "the shutdown ran once";
  EXPECT_TRUE(window->ExitRequested());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_FALSE(keyDialog->IsOpen());
  EXPECT_FALSE(profiles->IsOpen());
  EXPECT_FALSE(window->Applying());
  EXPECT_TRUE(session->Link().Closed());
  {
    std::lock_guard lock(StoreLock());
    EXPECT_FALSE(session->Store().HasHeaderBlock());
  }

  // Between the request and the end of the shutdown: a group under way was finished; a
  // closed dialog's caller wrote nothing.
  const std::vector<Report> duringEnd = keyboard.Requests();
  int open = 0;
  for (const Report& r : beforeEnd) open += r[3] == 1 ? 1 : r[3] == 2 ? -1 : 0;
  for (const Report& r : duringEnd) {
    if (state != State::kApplyRunning && state != State::kRestoreRunning) {
      EXPECT_TRUE(IsRead(r)) << "command " << int(r[3]) << " after the end was asked for";
    }
    open += r[3] == 1 ? 1 : r[3] == 2 ? -1 : 0;
  }
  EXPECT_EQ(open, 0) << "every write group begun was ended";
  if (state == State::kFileDialogOpen) {
    EXPECT_EQ(files.asked, 1);
  }

  // After it: the bank key, a keyboard attach, an Apply, a profile switch and the Defaults
  // button send nothing.
  const int writeCallsAtEnd = keyboard.WriteCalls();
  const std::vector<uint8_t> ledReport = keyboard.Area(ZURAZID_AREA_LED_REPORT, 0, 2);
  keyboard.SendConsumer(0x02FF);
  window->SetModified(true);
  window->ApplyCommand();
  window->OnCommand(main_id::kDefaults);
  EXPECT_FALSE(SetCurrentProfile(session->Link(), 1));
  keyboard.Detach();
  keyboard.Attach();
  EXPECT_EQ(keyboard.WaitIdle(kWaitMs), 1);
  session->Link().WaitForNotificationThreads();
  QApplication::processEvents();
  EXPECT_EQ(keyboard.WriteCalls(), writeCallsAtEnd);
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_LED_REPORT, 0, 2), ledReport);
  EXPECT_TRUE(keyboard.Requests().empty());
  EXPECT_GE(writeCallsAtEnd, writeCallsBefore);
}

std::string NameOf(const testing::TestParamInfo<std::tuple<State, Way>>& info) {
  static const char* const kStates[] = {"Hidden",    "Shown",      "ApplyRunning", "RestoreRunning",
                                        "KeyDialog", "FileDialog", "Question",     "Menu"};
  static const char* const kWays[] = {"Kill", "EndSignal", "ExitItem"};
  return std::string(kStates[static_cast<int>(std::get<0>(info.param))]) + "_" +
         kWays[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    StatesAndWays, ExitTest,
    testing::Combine(testing::Values(State::kHidden, State::kShown, State::kApplyRunning,
                                     State::kRestoreRunning, State::kKeyDialogOpen,
                                     State::kFileDialogOpen, State::kQuestionOpen,
                                     State::kMenuOpen),
                     testing::Values(Way::kKill, Way::kEndSignal, Way::kExitItem)),
    NameOf);

}  // namespace
}  // namespace raderu::test
