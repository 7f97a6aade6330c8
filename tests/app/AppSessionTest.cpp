// The program's owner object without a display: what it binds to the window side, and that
// an unbound window hears nothing more.
#include "app/AppSession.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "../device/VirtualKeyboardFixture.h"
#include "../profiles/StoreTestSupport.h"
#include "profiles/ProfileFile.h"
#include "profiles/StoreLocks.h"

namespace raderu::test {
namespace {

class AppSessionTest : public testing::Test {
 protected:
  AppSessionTest() : environment(dir) {
    ::setenv("ZURAZID_VIRTUAL", (dir / "keyboard.img").c_str(), 1);
    AppPaths paths = Paths();
    paths.deviceLibraryPath = DeviceLibraryPath();
    session = std::make_unique<AppSession>(paths, kTestTiming);
  }
  ~AppSessionTest() override {
    session.reset();
    ::unsetenv("ZURAZID_VIRTUAL");
  }

  // The window's start as far as the core sees it: the library, the window side, the units
  // and the first presence run with the library's count.
  void Start() {
    ASSERT_EQ(session->LoadLibrary(), LinkLoadResult::kReady);
    keyboard.ResolveFrom(session->Link());
    session->BindWindow(window, window, window, sink, nullptr);
    window.context = &session->Context();
    {
      std::lock_guard lock(StoreLock());
      ASSERT_EQ(CreateEmptyProfile(session->Store()), 1);
    }
    session->Link().OpenUnits();
    session->Link().StartPresenceRun(session->Link().KeyboardCount());
    ASSERT_EQ(window.tray.WaitFor(1), std::vector<int>{kTrayPictureKeyboard});
    session->Link().WaitForNotificationThreads();
  }

  TempDir dir;
  StoreEnvironment environment;
  std::unique_ptr<AppSession> session;
  FakeWindow window;
  RecordingSink sink;
  VirtualControls keyboard;
};

TEST_F(AppSessionTest, TheBoundWindowHearsTheAttachAndTheKeyboardsNotifications) {
  Start();
  EXPECT_EQ(session->Presence().Presence(), 1);
  // "VER", "PROF", and the first keyboard's "OPEN".
  const auto messages = window.messages.WaitFor(3);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].message, msg::kOpen);
  EXPECT_EQ(messages[0].wParam, code::kVer);
  EXPECT_EQ(messages[1].message, msg::kProfile);
  EXPECT_EQ(messages[2].message, msg::kOpen);
  EXPECT_EQ(messages[2].wParam, code::kOpen);
  // The window's thread rebuilds the store from the keyboard.
  window.HandlePosted();
  {
    std::lock_guard lock(StoreLock());
    EXPECT_TRUE(session->Store().HasHeaderBlock());
  }
  EXPECT_EQ(session->Link().Values().currentProfile.load(), 0);

  ASSERT_EQ(keyboard.SendConsumer(0x1811), 1);
  ASSERT_EQ(sink.tray.WaitFor(1).size(), 1u);
  EXPECT_TRUE(sink.tray.Now()[0].activity);
  ASSERT_EQ(keyboard.SendConsumer(0x02FF), 1);
  ASSERT_EQ(sink.banks.WaitFor(1).size(), 1u);
  EXPECT_EQ(sink.banks.Now()[0].bank, 1);
  // The bank message went to the bound window as well.
  EXPECT_EQ(
      window.messages.WaitFor(1, [](const WindowMessage& m) { return m.message == msg::kLedBank; })
          .size(),
      1u);
}

TEST_F(AppSessionTest, AnUnboundWindowHearsNothingMore) {
  Start();
  session->UnbindWindow();
  window.messages.Clear();
  ASSERT_EQ(keyboard.SendConsumer(0x02FF), 1);
  ASSERT_EQ(keyboard.Detach(), 1);
  // Every event of the keyboard has been delivered and every run it started has ended.
  ASSERT_EQ(keyboard.WaitIdle(5000), 1);
  session->Link().WaitForNotificationThreads();
  EXPECT_TRUE(window.messages.Now().empty());
  EXPECT_TRUE(sink.banks.Now().empty());
  EXPECT_EQ(session->Presence().Presence(), 1);  // the detach reached no presence run
}

// A thread that comes late (a presence run, an activity update) meets stand-ins once the
// window is unbound; a call into the window that is under way then is counted until it
// returns, so that the window is destroyed only after it.
TEST_F(AppSessionTest, LateCallsMeetStandInsAndCallsUnderWayAreCounted) {
  Start();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> entered;
  std::thread late;
  {
    // The window's side of a call that waits for the window's thread.
    struct Waiting : FakeWindow {
      std::shared_future<void> released;
      std::promise<void>* entered = nullptr;
      bool WaitForInitDone(std::chrono::milliseconds) override {
        entered->set_value();
        released.wait();
        return true;
      }
    };
    Waiting waiting;  // outlives the thread, as the window outlives its drain
    waiting.released = released;
    waiting.entered = &entered;
    session->UnbindWindow();
    session->BindWindow(waiting, waiting, waiting, sink, nullptr);
    StoreContext& bound = session->Context();
    late = std::thread([&bound] { bound.ui.WaitForInitDone(std::chrono::milliseconds(1)); });
    entered.get_future().wait();
    EXPECT_EQ(session->WindowCallsUnderWay(), 1);
    session->UnbindWindow();
    EXPECT_EQ(session->WindowCallsUnderWay(), 1) << "the call under way goes on";
    // Later calls reach nobody: no prompt, no change, no message.
    const size_t promptsBefore = waiting.prompts.Now().size();
    EXPECT_EQ(bound.prompts.ShowPrompt(u"late", u"", PromptKind::kYesNoDefaultNo, false),
              PromptAnswer::kClosed);
    bound.ui.SetModified(true);
    EXPECT_FALSE(bound.ui.IsModified());
    EXPECT_EQ(bound.window.Send(msg::kOpen, code::kOpen, 0), 0);
    EXPECT_EQ(waiting.prompts.Now().size(), promptsBefore);
    EXPECT_FALSE(waiting.modified);
    release.set_value();
    late.join();
    EXPECT_EQ(session->WindowCallsUnderWay(), 0);
  }
}

}  // namespace
}  // namespace raderu::test
