// The main window's side of the profile switching by application: what the focus watch would
// report is handed to the window's AutoSwitchLink, and the virtual keyboard shows what was
// sent. The focus watch itself runs on a real X display (AutoSwitchX11Test.cpp).
#include <QSignalSpy>
#include <algorithm>

#include "MainWindowFixture.h"
#include "app/AutoSwitchDlg.h"
#include "app/MainIds.h"
#include "profiles/CurrentProfile.h"

namespace raderu::test {
namespace {

constexpr uint8_t kWriteStateCommand = 4;

class AutoSwitchWindowTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(window->AutoSwitch(), nullptr);
    AutoSwitchSettings settings;
    settings.enabled = true;
    settings.fallback = 1;
    settings.rules = {{"Gimp", 2}};
    window->AutoSwitch()->Switcher().SetSettings(settings);
  }

  // Reports a focus change and waits until its settle time has passed and the keyboard
  // worker has done what it was asked.
  void Focus(std::vector<std::string> ids, bool own = false) {
    window->AutoSwitch()->FocusChanged({std::move(ids), own});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->AutoSwitch()->Settling(); }, kWaitMs));
    WaitForKeyboard();
  }

  int KeyboardProfile() const {
    return keyboard.Area(ZURAZID_AREA_DEVICE_STATE, kStateCurrentProfileByte, 1).at(0);
  }

  // Device-state writes (the switch) since the last call.
  long StateWrites() const {
    const auto requests = keyboard.Requests();
    return std::count_if(requests.begin(), requests.end(),
                         [](const auto& r) { return r[3] == kWriteStateCommand; });
  }
};

TEST_F(AutoSwitchWindowTest, TheApplicationsProfileIsSwitchedToOnceAndTheWindowFollows) {
  Focus({"gimp-2.10", "Gimp"});
  EXPECT_EQ(KeyboardProfile(), 2);
  EXPECT_EQ(StateWrites(), 1);
  // The window follows as after any switch made elsewhere: the third button is chosen.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Button(main_id::kProfile1 + 2).Chosen(); }, kWaitMs));

  Focus({"xterm", "XTerm"});  // the fallback
  EXPECT_EQ(KeyboardProfile(), 1);
  EXPECT_EQ(StateWrites(), 1);
  Focus({"xterm", "XTerm"});  // the same again: nothing
  EXPECT_EQ(StateWrites(), 0);
  Focus({"raderu"}, true);  // this program's own window
  Focus({"gimp"}, true);
  EXPECT_EQ(KeyboardProfile(), 1);
  EXPECT_EQ(StateWrites(), 0);
}

// A keyboard that stops answering: the switch waits on the keyboard worker, the window's
// thread runs on (a queued call comes through, the rules dialog opens and stores), and the
// next focus change is switched to once the keyboard answers again.
TEST_F(AutoSwitchWindowTest, ASilentKeyboardHoldsOnlyTheWorker) {
  // Every attempt of the switch's first request goes unanswered.
  ASSERT_EQ(keyboard.InjectFault(ZURAZID_FAULT_NO_ANSWER, 3, 0), 1);
  window->AutoSwitch()->FocusChanged({{"gimp"}, false});
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Jobs().Busy(); }, kWaitMs));

  bool queuedCallRan = false;
  QMetaObject::invokeMethod(
      window.get(), [&] { queuedCallRan = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return queuedCallRan; }, kWaitMs));
  EXPECT_TRUE(window->Jobs().Busy());
  window->OnCommand(main_id::kAutoSwitchRules);
  ASSERT_NE(window->AutoSwitchDialog(), nullptr);
  EXPECT_TRUE(window->AutoSwitchDialog()->IsOpen());
  window->AutoSwitchDialog()->reject();
  EXPECT_TRUE(window->Jobs().Busy());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Jobs().Busy(); }, 60000));
  keyboard.Requests();
  Focus({"xterm", "XTerm"});  // the keyboard answers again: the fallback is sent
  EXPECT_EQ(KeyboardProfile(), 1);
}

TEST_F(AutoSwitchWindowTest, UnappliedChangesHoldTheSwitchUntilTheyAreAppliedOrCancelled) {
  window->SetModified(true);
  Focus({"Gimp"});
  EXPECT_EQ(KeyboardProfile(), 0);
  EXPECT_EQ(StateWrites(), 0);
  EXPECT_TRUE(prompts.empty());  // no question about the changes for a switch nobody asked for
  EXPECT_TRUE(window->AutoSwitch()->Switcher().Waiting());

  ApplyAndWait();  // the changes are written: the switch follows
  ASSERT_TRUE(QTest::qWaitFor([&] { return KeyboardProfile() == 2; }, kWaitMs));
  WaitForKeyboard();
  EXPECT_EQ(StateWrites(), 1);

  // Changes dropped (No to them when a profile button asks) release it too.
  window->SetModified(true);
  Focus({"xterm"});
  EXPECT_EQ(KeyboardProfile(), 2);
  window->SetModified(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return KeyboardProfile() == 1; }, kWaitMs));
  WaitForKeyboard();
  EXPECT_EQ(StateWrites(), 1);
}

TEST_F(AutoSwitchWindowTest, NothingWithoutAKeyboard) {
  keyboard.Detach();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session->Presence().Presence() == 0; }, kWaitMs));
  WaitForKeyboard();
  QSignalSpy started(&window->Jobs(), &KeyboardJobs::Started);
  Focus({"Gimp"});
  EXPECT_EQ(started.count(), 0);  // not even asked of the worker
}

}  // namespace
}  // namespace raderu::test
