#include "profiles/ProfileBackup.h"

#include <mutex>

#include "profiles/KeyboardWrite.h"
#include "profiles/LangText.h"
#include "profiles/ProfileFile.h"
#include "profiles/StoreLocks.h"
#include "profiles/StoreOperations.h"

namespace raderu {
namespace {

int Reject(StoreContext& context) {
  context.prompts.ShowPrompt(LangText("MAIN_PROMPT_INPORT"), u"", PromptKind::kOk, false);
  return kRestoreRejected;
}

}  // namespace

int RestoreProfileFile(StoreContext& context, const std::filesystem::path& path) {
  if (ValidateProfileFile(path, context.prompts) != kProfileFileValid) return Reject(context);
  bool loaded = false;
  bool written = false;
  {
    std::unique_lock lock(StoreLock());
    // The validation reads only the header: a file shorter than its header says fails
    // here, and the store keeps what it had.
    loaded = LoadProfileFile(path, context.store) == 1;
    if (loaded) {
      SaveWorkingFile(context, false);
      // Written without the store lock, from a snapshot of what was saved.
      written = WriteToKeyboard(context, true, lock) == 1;
    }
  }
  if (loaded) {
    std::lock_guard lock(StoreLock());
    context.ui.RefreshPanel();
  }
  if (!loaded) return Reject(context);
  context.ui.SetModified(!written);
  return written ? kRestoreDone : kRestoreNotWritten;
}

bool BackupProfileFile(StoreContext& context, const std::filesystem::path& path) {
  return SaveProfileFile(path, context.store, true);
}

}  // namespace raderu
