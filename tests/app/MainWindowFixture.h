#pragma once
// The real main window in this process: the program's own skin, language files and device
// library from the bin folder, the virtual keyboard on an image in a temporary folder, the
// per-user and settings folders there too. Message boxes are answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../device/VirtualKeyboardFixture.h"
#include "app/AppSession.h"
#include "app/AppState.h"
#include "app/RaderuDlg.h"
#include "platform/ExeFolder.h"
#include "platform/LangText.h"

namespace raderu::test {

inline constexpr int kWaitMs = 10000;

// Sets an environment variable for the life of the object, then puts the old value back.
class WindowTestEnv {
 public:
  WindowTestEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~WindowTestEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  WindowTestEnv(const WindowTestEnv&) = delete;
  WindowTestEnv& operator=(const WindowTestEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class FixedLockLeds : public LockLedSource {
 public:
  LockLedStates ReadLockLeds() override { return {}; }
};

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    AppState& state = TheAppState();
    state.autoOpenDone = true;  // the first attach does not open the window by itself
    state.colourView = false;

    AppPaths paths = FormAppPaths(ExecutableFolder() / "Raderu");
    FormUserPaths(paths, dir / "data");
    SetAppPaths(paths);
    session = std::make_unique<AppSession>(paths, kTestTiming);
    window = std::make_unique<CRaderuDlg>(*session);
    window->SetTrayAvailable(trayAvailable);
    window->SetLockLedSource(std::make_unique<FixedLockLeds>());
    window->SetPromptResponder([this](const std::u16string& text, PromptKind) {
      prompts.push_back(text);
      return answer;
    });
    BeforeStart();
    ASSERT_TRUE(window->OnInitDialog());
    keyboard.ResolveFrom(session->Link());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->InitDone(); }, kWaitMs));
    // The first presence run has attached the keyboard and the store is filled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return session->Presence().Presence() == 1 && window->TrayPicture() == 141; },
        kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->Link().Values().currentProfile.load() == 0; },
                                kWaitMs));
    // The attach's reads (on the keyboard worker) have ended and the window shows them.
    WaitForKeyboard();
    keyboard.Requests();  // the attach's requests are not the test's
  }

  // Until the keyboard worker has nothing under way or queued.
  void WaitForKeyboard() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Jobs().Busy(); }, 60000));
  }

  void TearDown() override {
    if (window && !finishedExit) window->ExitCommand();
    if (session) {
      session->UnbindWindow();
      DrainNotificationThreads(session->Link());
    }
    window.reset();
    session.reset();
    QApplication::processEvents();
  }

  // Windows that plug into the main window before its start (its INIT uses them).
  virtual void BeforeStart() {}

  CPngButton& Button(int id) {
    auto* button = window->ControlAs<CPngButton>(id);
    EXPECT_NE(button, nullptr) << id;
    return *button;
  }

  // Runs Apply and waits until its write has ended.
  void ApplyAndWait() {
    window->ApplyCommand();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Applying(); }, 30000));
  }

  TempDir dir;
  WindowTestEnv virtualKeyboard{"ZURAZID_VIRTUAL", (dir / "keyboard.img").string()};
  WindowTestEnv dataHome{"XDG_DATA_HOME", (dir / "data").string()};
  WindowTestEnv configHome{"XDG_CONFIG_HOME", (dir / "config").string()};
  bool trayAvailable = true;
  std::unique_ptr<AppSession> session;
  std::unique_ptr<CRaderuDlg> window;
  VirtualControls keyboard;
  std::vector<std::u16string> prompts;
  PromptAnswer answer = PromptAnswer::kNo;
  bool finishedExit = false;
};

}  // namespace raderu::test
