// Switching the keyboard's active profile, with and without unapplied changes.
#include <gtest/gtest.h>

#include "StoreKeyboardFixture.h"
#include "profiles/CurrentProfile.h"
#include "profiles/ProfileFile.h"
#include "profiles/UserFolder.h"

namespace raderu::test {
namespace {

// Drives SwitchProfile against the virtual keyboard, checking afterwards the keyboard's state byte
// 10 (its active profile), the link's current profile, the store's record of kA in profile 1,
// profile 1's key map and the prompts the fake window showed. Every test calls Start first so the
// store and working file exist. An unapplied edit is a record of type 2 put into profile 1 while
// window.modified or window.managerChanges is set.
constexpr KeyId kA = 0x01E;

class StoreSwitch : public StoreKeyboardTest {};

TEST_F(StoreSwitch, Cases) {
  // Picks which window flag marks the edit as unapplied: modified for the main window,
  // managerChanges for the profile manager; kNone writes no edit at all.
  enum class Edit { kNone, kMainWindow, kProfileManager };
  struct Case {
    const char* what;
    int asked;
    bool keyDialogOpen;
    Edit edit;
    PromptAnswer answer;
    // The value SwitchProfile returns; the loop expects exactly one panel refresh and one menu
    // rebuild when it is 1, none otherwise.
    int result;
    int keyboardProfile;  // afterwards; it starts at 1
    std::vector<ShownPrompt> prompts;
    bool editKept;     // the store still holds the unapplied edit
    bool editWritten;  // the keyboard's key map of profile 1 holds it
  };
  const ShownPrompt question{Shown("PROFILE_SELECT_PROMPT"), PromptKind::kYesNoDefaultNo, false};
  // Worked cases: asking for 5 leaves the keyboard on profile 0, asking for -1 leaves it on 1, and
  // an open key dialog refuses with result 0 and a single OK prompt while the edit stays in the
  // store unwritten.
  const Case cases[] = {
      {"nothing unapplied", 2, false, Edit::kNone, PromptAnswer::kNo, 1, 2, {}, false, false},
      {"3 or more selects 0", 5, false, Edit::kNone, PromptAnswer::kNo, 1, 0, {}, false, false},
      {"the default menu item switches nothing",
       -1,
       false,
       Edit::kNone,
       PromptAnswer::kNo,
       1,
       1,
       {},
       false,
       false},
      {"key dialog open",
       2,
       true,
       Edit::kMainWindow,
       PromptAnswer::kNo,
       0,
       1,
       {{Shown("PROFILE_SEELCT_PROMPT2"), PromptKind::kOk, false}},
       true,
       false},
      {"unapplied, No",
       2,
       false,
       Edit::kMainWindow,
       PromptAnswer::kNo,
       1,
       2,
       {question},
       false,
       false},
      {"unapplied, Yes",
       2,
       false,
       Edit::kMainWindow,
       PromptAnswer::kYes,
       1,
       2,
       {question},
       true,
       true},
      {"profile manager unapplied, No",
       0,
       false,
       Edit::kProfileManager,
       PromptAnswer::kNo,
       1,
       0,
       {question},
       false,
       false},
  };
  Start();
  const std::vector<uint8_t> mapBefore = KeyMapOf(1);
  const std::string workingFile = ReadFile(WorkingFilePath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same working file, profile 1 and freshly loaded store, so a Yes
    // that wrote the edit or a No that dropped it cannot leak into the next case.
    WriteFile(WorkingFilePath(), workingFile);
    ASSERT_TRUE(SetCurrentProfile(link, 1));
    {
      std::lock_guard lock(StoreLock());
      ASSERT_EQ(LoadProfileFile(WorkingFilePath(), store), 1);
      if (c.edit != Edit::kNone) RecordOf(1, kA) = {2, 0, 0x030, 0, 0};
    }
    window.modified = c.edit == Edit::kMainWindow;
    window.managerChanges = c.edit == Edit::kProfileManager;
    window.keyDialogOpen = c.keyDialogOpen;
    window.answer = c.answer;
    const size_t shownBefore = window.prompts.Now().size();
    const int refreshes = window.panelRefreshes;
    const int menus = window.menuRebuilds;
    // Draining the recorded requests here makes Commands() below see only the requests of this one
    // switch.
    keyboard.Requests();

    EXPECT_EQ(SwitchProfile(context, c.asked), c.result);

    const std::vector<ShownPrompt> shown = window.prompts.Now();
    EXPECT_EQ(std::vector<ShownPrompt>(shown.begin() + shownBefore, shown.end()), c.prompts);
    EXPECT_EQ(StateByte(10), c.keyboardProfile);
    EXPECT_EQ(link.Values().currentProfile, c.keyboardProfile);
    {
      std::lock_guard lock(StoreLock());
      EXPECT_EQ(RecordOf(1, kA).type, c.editKept ? 2 : 0);
    }
    // Only the Yes case writes profile 1's map; the restore at the end of the loop puts the old
    // map back.
    EXPECT_EQ(KeyMapOf(1) != mapBefore, c.editWritten);
    EXPECT_FALSE(window.modified && c.result == 1) << "a switch leaves nothing unapplied";
    EXPECT_EQ(window.panelRefreshes - refreshes, c.result == 1 ? 1 : 0);
    EXPECT_EQ(window.menuRebuilds - menus, c.result == 1 ? 1 : 0);
    const std::vector<int> commands = Commands();
    // A refused switch and the default menu item must not send any command 4 request.
    if (c.result == 0 || c.asked < 0) {
      EXPECT_EQ(std::count(commands.begin(), commands.end(), 4), 0) << "nothing written";
    }
    if (c.editWritten) {
      // Put the keyboard back for the next case.
      keyboard.WriteArea(ZURAZID_AREA_KEY_MAPS, 378, mapBefore.data(), 378);
    }
  }
}

TEST_F(StoreSwitch, ASwitchAskedForWhileTheQuestionIsShowingChangesNothing) {
  Start();
  window.modified = true;
  window.answer = PromptAnswer::kNo;
  int inner = -1;
  // The nested SwitchProfile runs while the outer question is on screen; it still returns 1, yet
  // no second question appears and the outer answered switch to profile 1 decides the state byte.
  window.whilePromptShown = [&] { inner = SwitchProfile(context, 2); };
  EXPECT_EQ(SwitchProfile(context, 1), 1);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(window.prompts.Now().size(), 1u) << "one question";
  EXPECT_EQ(StateByte(10), 1) << "the answered switch wins";
}

// The program's end closes the question about unapplied changes: nothing is written,
// reverted or switched. Coming while the "apply first" write runs, it lets that write finish
// and stops the switch.
TEST_F(StoreSwitch, TheProgramsEndStopsASwitch) {
  Start();
  const std::vector<uint8_t> mapBefore = KeyMapOf(1);
  const std::string workingFile = ReadFile(WorkingFilePath());
  // Without the apply, the question is closed (kClosed) as the program ends; with it, Yes starts
  // the apply and ending is already set when the answer arrives, so the write finishes but the
  // switch stops.
  for (const bool duringApply : {false, true}) {
    SCOPED_TRACE(duringApply ? "during the apply" : "during the question");
    WriteFile(WorkingFilePath(), workingFile);
    ASSERT_TRUE(SetCurrentProfile(link, 1));
    {
      std::lock_guard lock(StoreLock());
      ASSERT_EQ(LoadProfileFile(WorkingFilePath(), store), 1);
      RecordOf(1, kA) = {2, 0, 0x030, 0, 0};
    }
    window.modified = true;
    window.ending = false;
    window.answer = duringApply ? PromptAnswer::kYes : PromptAnswer::kClosed;
    window.whilePromptShown = [&] { window.ending = duringApply; };
    keyboard.Requests();

    // kSwitchDone comes back even though the keyboard stays on profile 1.
    EXPECT_EQ(SwitchProfile(context, 2), kSwitchDone);

    EXPECT_EQ(StateByte(10), 1) << "not switched";
    EXPECT_EQ(KeyMapOf(1) != mapBefore, duringApply) << "written only by the apply under way";
    {
      std::lock_guard lock(StoreLock());
      EXPECT_EQ(RecordOf(1, kA).type, 2) << "the edit is kept";
    }
    const std::vector<int> commands = Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 4), 0);
    if (!duringApply) {
      EXPECT_TRUE(window.modified);
      // A closed question must not even send command 1.
      EXPECT_EQ(std::count(commands.begin(), commands.end(), 1), 0) << "no group begun";
    }
    keyboard.WriteArea(ZURAZID_AREA_KEY_MAPS, 378, mapBefore.data(), 378);
  }
}

// The caller (radeructl's "profile N") learns from the result whether the keyboard took it.
TEST_F(StoreSwitch, AProfileTheKeyboardDidNotTakeIsReported) {
  Start();
  ASSERT_TRUE(SetCurrentProfile(link, 1));
  // The NONE fault with count 1 lets one request through before the three refusals take effect.
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 1, 0);       // the state block is read
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);  // its write is refused
  EXPECT_EQ(SwitchProfile(context, 2), kSwitchNotTaken);
  EXPECT_EQ(StateByte(10), 1);
  // After the refused write the link no longer claims a current profile; the second attempt, with
  // no faults left, switches to 2.
  EXPECT_EQ(link.Values().currentProfile, -1) << "unknown after a failed switch";
  EXPECT_EQ(SwitchProfile(context, 2), kSwitchDone);
  EXPECT_EQ(StateByte(10), 2);
}

TEST_F(StoreSwitch, TheProfileManagerRowFollowsASwitchWithoutChanges) {
  Start();
  EXPECT_EQ(SwitchProfile(context, 2), 1);
  // A switch to 2 with nothing unapplied selects row 2 in the profile manager.
  EXPECT_EQ(window.selectedRows.Now(), std::vector<int>{2});
}

}  // namespace
}  // namespace raderu::test
