#include "profiles/ProfileBackup.h"

#include <mutex>

#include "platform/LangText.h"
#include "profiles/FileRefusal.h"
#include "profiles/KeyboardWrite.h"
#include "profiles/ProfileFile.h"
#include "profiles/RestoreMarker.h"
#include "profiles/StoreLocks.h"
#include "profiles/StoreOperations.h"

namespace raderu {
namespace {

int Reject(StoreContext& context) {
  context.prompts.ShowPrompt(LangText("MAIN_PROMPT_INPORT"), u"", PromptKind::kOk, false);
  return kRestoreRejected;
}

}  // namespace

int LoadRestoredFile(StoreContext& context, const std::filesystem::path& path) {
  if (ValidateProfileFile(path, context.prompts) != kProfileFileValid) return Reject(context);
  {
    std::lock_guard lock(StoreLock());
    // The validation reads only the header: a file shorter than its header says fails
    // here, and the store keeps what it had.
    if (LoadProfileFile(path, context.store) != 1) return Reject(context);
    // From here until FinishRestore the keyboard may hold a mix of old and new profiles.
    LeaveRestoreMarker(path);
    SaveWorkingFile(context, false);
    // Until the keyboard has taken all three profiles, an Apply writes all three.
    context.allProfilesPending = true;
  }
  return kRestoreDone;
}

bool WriteRestoredProfiles(StoreContext& context) {
  // Written without the store lock, from a snapshot of the store.
  return WriteToKeyboard(context, true) == 1;
}

int FinishRestore(StoreContext& context, bool written) {
  RemoveRestoreMarker();  // a failed write is reported: Apply or the command runs it again
  {
    std::lock_guard lock(StoreLock());
    context.ui.RefreshPanel();
  }
  if (written) context.allProfilesPending = false;
  context.ui.SetModified(!written);
  return written ? kRestoreDone : kRestoreNotWritten;
}

int RestoreProfileFile(StoreContext& context, const std::filesystem::path& path) {
  if (LoadRestoredFile(context, path) != kRestoreDone) return kRestoreRejected;
  return FinishRestore(context, WriteRestoredProfiles(context));
}

namespace {

// BackupProfileFile; `refused` tells whether a refused name was the cause of a failure.
bool Backup(StoreContext& context, const std::filesystem::path& path, bool& refused) {
  ReplaceResult written;
  refused = false;
  if (SaveProfileFile(path, context.store, true, &written)) return true;
  if (written.TargetRefused()) {
    refused = true;
    context.prompts.ShowPrompt(RefusedFileText(path, written), u"", PromptKind::kOk, false);
  }
  return false;
}

}  // namespace

bool BackupProfileFile(StoreContext& context, const std::filesystem::path& path) {
  bool refused = false;
  return Backup(context, path, refused);
}

bool BackupProfileFileAndTellFailure(StoreContext& context, const std::filesystem::path& path) {
  bool refused = false;
  if (Backup(context, path, refused)) return true;
  // A refused name has been named with its cause already.
  if (!refused) context.prompts.ShowPrompt(kBackupFailedText, u"", PromptKind::kOk, false);
  return false;
}

}  // namespace raderu
