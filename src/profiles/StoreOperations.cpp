#include "profiles/StoreOperations.h"

#include <mutex>
#include <vector>

#include "platform/LangText.h"
#include "profiles/CurrentProfile.h"
#include "profiles/KeyboardWrite.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileFromKeyboard.h"
#include "profiles/StoreLocks.h"
#include "profiles/UserFolder.h"

namespace raderu {
namespace {

// "No" to the switch question: back to what the working file holds. Without a known
// profile the store stays as it is rather than being left without records.
void RevertToWorkingFile(StoreContext& context) {
  if (GetCurrentProfile(context.link) < 0 || !EnsureUserFolder()) return;
  std::lock_guard lock(StoreLock());
  LoadProfileFile(WorkingFilePath(), context.store);
}

// Steps 3 and 4 of a switch: the question about unapplied changes, then the keyboard. True
// unless the keyboard was asked and did not take the profile.
bool SelectProfile(StoreContext& context, int profile) {
  StoreUi& ui = context.ui;
  // -1, the profile menu's default item, asks nothing of the keyboard.
  const auto setProfile = [&] { return profile < 0 || SetCurrentProfile(context.link, profile); };
  if (!ui.ProfileManagerHasChanges() && !ui.IsModified()) {
    const bool taken = setProfile();
    ui.SelectProfileManagerRow(profile);
    return taken;
  }
  // A switch asked for while the question is on screen waits for its answer: it changes
  // nothing.
  if (context.switchQuestionShowing.exchange(true)) return true;
  const PromptAnswer answer = context.prompts.ShowPrompt(LangText("PROFILE_SELECT_PROMPT"), u"",
                                                         PromptKind::kYesNoDefaultNo, false);
  context.switchQuestionShowing = false;
  // The end of the program closed the question: neither the changes nor the keyboard.
  if (answer == PromptAnswer::kClosed) return true;
  if (answer == PromptAnswer::kYes) {
    ui.RunApply();
    // The end came while the changes were written: they are; the switch is not made.
    if (ui.ProgramEnding()) return true;
  } else {
    ui.SetModified(false);
    RevertToWorkingFile(context);
  }
  return setProfile();
}

}  // namespace

bool SaveWorkingFile(StoreContext& context, bool takeLock) {
  if (!EnsureUserFolder()) return false;
  const std::filesystem::path working = WorkingFilePath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(working, ec)) return false;
  return SaveProfileFile(working, context.store, takeLock);
}

int ApplyChanges(StoreContext& context) {
  if (!context.ui.IsModified()) return 1;
  // The working file and the snapshot are made from the same store; the keyboard is written
  // without the store lock.
  std::unique_lock lock(StoreLock());
  const bool saved = SaveWorkingFile(context, false);
  const bool allProfiles = context.allProfilesPending.load();
  const bool written = WriteToKeyboard(context, allProfiles, lock) == 1;
  if (written && allProfiles) context.allProfilesPending = false;
  if (!saved || !written) return 0;
  context.ui.SetModified(false);
  return 1;
}

void ReloadStore(StoreContext& context, bool keepModified) {
  // Without a folder of our own nothing is written: the store starts empty instead.
  const bool haveFolder = EnsureUserFolder();
  const std::filesystem::path working = WorkingFilePath();
  // The store is loaded from the bytes the working file now holds, not read back from it.
  std::vector<uint8_t> workingBytes;
  const bool built =
      haveFolder && GetCurrentProfile(context.link) >= 0 &&
      BuildProfileFileFromKeyboard(working, context.link, nullptr, &workingBytes) == 1;
  {
    std::lock_guard lock(StoreLock());
    if (!built || LoadProfileBytes(workingBytes, context.store) != 1) {
      context.store.FreeStore();
      CreateEmptyProfile(context.store);
    }
    // The store is what the keyboard holds now (or nothing of a restore).
    context.allProfilesPending = false;
    context.ui.RefreshPanel();
  }
  if (!keepModified) context.ui.SetModified(false);
}

int SwitchProfile(StoreContext& context, int profile) {
  if (profile >= kProfileCount) profile = 0;
  if (context.ui.IsKeyDialogOpen()) {
    context.prompts.ShowPrompt(LangText("PROFILE_SEELCT_PROMPT2"), u"", PromptKind::kOk, false);
    return kSwitchRefused;
  }
  const bool taken = SelectProfile(context, profile);
  {
    std::lock_guard lock(StoreLock());
    context.ui.RefreshPanel();
  }
  context.ui.RebuildProfileMenu();
  return taken ? kSwitchDone : kSwitchNotTaken;
}

}  // namespace raderu
