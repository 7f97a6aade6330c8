/*
 * Checks the AutoSwitcher flow. FocusChanged restarts one settle timer with kSettleMs, and Settled
 * chooses a profile from the rules and calls Switch only when it differs from the current one.
 * While edits are unapplied, the switch waits until EditsEnded finds none left, and a focus on
 * this program drops a waiting switch. Fakes stand in for the timer and keyboard, so the test
 * decides when time passes.
 */
#include "platform/AutoSwitcher.h"

#include <gtest/gtest.h>

namespace raderu {
namespace {

// A timer that runs out only when the test says so.
class FakeTimer final : public SettleTimer {
 public:
  // Counts the starts and keeps the last duration, so tests can check restarts and kSettleMs.
  void Start(int ms) override {
    running = true;
    lastMs = ms;
    ++starts;
  }
  void Stop() override { running = false; }
  bool running = false;
  int lastMs = 0;
  int starts = 0;
};

// A keyboard that takes every switch at once, as the worker's job would.
class FakeKeyboard final : public AutoSwitchKeyboard {
 public:
  bool Attached() const override { return attached; }
  std::optional<int> CurrentProfile() const override { return current; }
  bool EditsUnapplied() const override { return edits; }
  // Also updates current, so a later decision sees this profile as already set.
  void Switch(int profile) override {
    switches.push_back(profile);
    current = profile;
  }
  bool attached = true;
  // Starts at profile 0, the same as the fixture's fallback.
  std::optional<int> current = 0;
  bool edits = false;
  std::vector<int> switches;
};

class AutoSwitcherTest : public ::testing::Test {
 protected:
  AutoSwitcherTest() {
    AutoSwitchSettings settings;
    settings.enabled = true;
    settings.fallback = 0;
    settings.rules = {{"Gimp", 2}, {"kate", 1}};
    switcher.SetSettings(settings);
  }
  void Focus(std::vector<std::string> ids, bool own = false) {
    switcher.FocusChanged({std::move(ids), own});
  }
  // The settle time passes with the focus still.
  void Settle() {
    // Runs out only a running timer, once per start. Tests call Settled directly to model a late
    // or stray run-out.
    if (!timer.running) return;
    timer.running = false;
    switcher.Settled();
  }

  FakeTimer timer;
  FakeKeyboard keyboard;
  // Declared after timer and keyboard because members are built in declaration order, and the
  // switcher is given both.
  AutoSwitcher switcher{timer, keyboard};
};

TEST_F(AutoSwitcherTest, SwitchesOnceAfterTheSettleTimeToTheRuleOrFallback) {
  Focus({"gimp-2.10", "Gimp"});
  EXPECT_TRUE(keyboard.switches.empty());  // nothing before the focus was still
  EXPECT_TRUE(timer.running);
  EXPECT_EQ(timer.lastMs, AutoSwitcher::kSettleMs);
  Settle();
  // "Gimp" matches the rule for profile 2; "gimp-2.10" matches no rule.
  EXPECT_EQ(keyboard.switches, std::vector<int>{2});
  switcher.Settled();  // a late second run-out decides nothing again
  EXPECT_EQ(keyboard.switches, std::vector<int>{2});

  Focus({"xterm", "XTerm"});
  Settle();
  // xterm has no rule, so the fallback, profile 0, is sent.
  EXPECT_EQ(keyboard.switches, (std::vector<int>{2, 0}));
}

TEST_F(AutoSwitcherTest, AltTabThroughWindowsWritesOnlyForTheLastOne) {
  Focus({"kate"});
  Focus({"gimp", "Gimp"});
  Focus({"xterm"});
  Focus({"kate"});
  // Four focus changes restart the one timer, and only kate's profile 1 is applied.
  EXPECT_EQ(timer.starts, 4);  // one timer, restarted
  Settle();
  EXPECT_EQ(keyboard.switches, std::vector<int>{1});
}

TEST_F(AutoSwitcherTest, NothingWhenTheProfileMatchesOrNothingApplies) {
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    bool own;
    bool attached;
    std::optional<int> fallback;
  };
  const Case cases[] = {
      {"profile already current", {"Gimp"}, false, true, 0},
      {"fallback already current", {"xterm"}, false, true, 2},
      {"own window in front", {"raderu"}, true, true, 0},
      {"own window even with a rule", {"Gimp"}, true, true, 0},
      {"no keyboard", {"kate"}, false, false, 0},
      {"no rule, fallback leaves it", {"xterm"}, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    FakeTimer caseTimer;
    FakeKeyboard caseKeyboard;
    // The current profile is 2 in every case, so Gimp's rule and a fallback of 2 both match it
    // already.
    caseKeyboard.current = 2;
    caseKeyboard.attached = c.attached;
    AutoSwitcher caseSwitcher(caseTimer, caseKeyboard);
    // Copies the fixture's rules, so each case differs only in fallback, ownership and attachment.
    AutoSwitchSettings settings = switcher.Settings();
    settings.fallback = c.fallback;
    caseSwitcher.SetSettings(settings);
    caseSwitcher.FocusChanged({c.ids, c.own});
    caseSwitcher.Settled();
    EXPECT_TRUE(caseKeyboard.switches.empty()) << c.what;
    caseSwitcher.EditsEnded();  // nothing was waiting
    EXPECT_TRUE(caseKeyboard.switches.empty()) << c.what;
  }
}

TEST_F(AutoSwitcherTest, AFocusChangeBackToTheSameApplicationSendsNothing) {
  Focus({"kate"});
  Settle();
  Focus({"kate"});
  Settle();
  // The second settle finds profile 1 already current, so it sends nothing.
  EXPECT_EQ(keyboard.switches, std::vector<int>{1});
}

TEST_F(AutoSwitcherTest, UnappliedEditsHoldTheSwitchUntilTheyEnd) {
  keyboard.edits = true;
  Focus({"Gimp"});
  Settle();
  EXPECT_TRUE(keyboard.switches.empty());
  // Waiting reports a decided switch that is held back by edits.
  EXPECT_TRUE(switcher.Waiting());
  switcher.EditsEnded();  // called while edits remain (another editor): still waits
  EXPECT_TRUE(keyboard.switches.empty());
  keyboard.edits = false;
  switcher.EditsEnded();
  EXPECT_EQ(keyboard.switches, std::vector<int>{2});
  EXPECT_FALSE(switcher.Waiting());
  // Once the held switch has been sent, another EditsEnded sends nothing.
  switcher.EditsEnded();
  EXPECT_EQ(keyboard.switches, std::vector<int>{2});
}

TEST_F(AutoSwitcherTest, AWaitingSwitchIsDroppedWhenTheFocusMovesToThisProgram) {
  keyboard.edits = true;
  Focus({"Gimp"});
  Settle();
  Focus({"raderu"}, true);  // back to apply the edits
  keyboard.edits = false;
  switcher.EditsEnded();
  Settle();
  // Focus on this program dropped the held switch, so neither EditsEnded nor the settle sends it.
  EXPECT_TRUE(keyboard.switches.empty());
  Focus({"Gimp"});
  Settle();
  // A new focus on Gimp decides again and switches.
  EXPECT_EQ(keyboard.switches, std::vector<int>{2});
}

TEST_F(AutoSwitcherTest, SwitchedOffNothingIsDecided) {
  Focus({"Gimp"});
  AutoSwitchSettings off = switcher.Settings();
  off.enabled = false;
  switcher.SetSettings(off);
  // Switching off stops the running timer, and Settled then decides nothing.
  EXPECT_FALSE(timer.running);
  switcher.Settled();
  Focus({"kate"});
  EXPECT_FALSE(timer.running);  // no timer started while off
  Settle();
  EXPECT_TRUE(keyboard.switches.empty());
}

TEST_F(AutoSwitcherTest, AnUnknownCurrentProfileIsSwitched) {
  keyboard.current.reset();
  Focus({"xterm"});
  Settle();
  // An unknown current profile counts as different, so the fallback 0 is sent.
  EXPECT_EQ(keyboard.switches, std::vector<int>{0});
}

}  // namespace
}  // namespace raderu
