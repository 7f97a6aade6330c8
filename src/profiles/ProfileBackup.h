#pragma once
// The cores of the backup and restore commands; the file dialogs that choose the path are
// the windows'.
#include <filesystem>

#include "profiles/StoreContext.h"

namespace raderu {

// Results of RestoreProfileFile.
inline constexpr int kRestoreDone = 1;         // loaded, saved, written to the keyboard
inline constexpr int kRestoreRejected = 0;     // nothing changed ("MAIN_PROMPT_INPORT" shown)
inline constexpr int kRestoreNotWritten = -1;  // loaded, but the keyboard was not written

// Validates the file ("MAIN_PROMPT_INPORT" in an OK box when it is not valid, after
// "PROFILE_FORMAT_ERROR" for a malformed one); then, under the store lock, loads it into
// the store, saves the working file (when it exists), writes all three profiles to the
// keyboard and refreshes the keyboard panel. The main window's modified state ends when
// the keyboard took everything and stays on otherwise, so that Apply can be repeated; that
// Apply then writes all three profiles (StoreContext::allProfilesPending).
// The three steps below, one after the other on the calling thread.
int RestoreProfileFile(StoreContext& context, const std::filesystem::path& path);

// The steps of a restore, for a window that writes the keyboard off its own thread:
// 1. On the window's thread: the check, then under the store lock the load and the save of
//    the working file. kRestoreRejected (nothing changed, the message shown) or kRestoreDone.
int LoadRestoredFile(StoreContext& context, const std::filesystem::path& path);
// 2. On any thread: all three profiles from the store to the keyboard. True when written.
bool WriteRestoredProfiles(StoreContext& context);
// 3. On the window's thread: the keyboard panel and the modified state by the write's
//    result. kRestoreDone or kRestoreNotWritten.
int FinishRestore(StoreContext& context, bool written);

// Saves the store, as it stands, to `path` under the store lock. The working file is not
// touched. True when the file was written. A name taken by something that is not a regular
// file (a folder, pipe, device, socket) is left alone and named in an OK box
// (RefusedFileText).
bool BackupProfileFile(StoreContext& context, const std::filesystem::path& path);

// The backup's two messages, the same in every language.
inline constexpr char16_t kBackupDoneText[] = u"备份成功!";
inline constexpr char16_t kBackupFailedText[] = u"备份失败,请重新备份!";

// The backup of the main window's menu: BackupProfileFile, and a write that failed for
// another reason than a refused name (a folder the user may not write to, a full disk) is
// told in an OK box with kBackupFailedText. True when the file was written.
bool BackupProfileFileAndTellFailure(StoreContext& context, const std::filesystem::path& path);

}  // namespace raderu
