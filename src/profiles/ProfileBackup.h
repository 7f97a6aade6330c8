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
// the keyboard took everything and stays on otherwise, so that Apply can be repeated.
int RestoreProfileFile(StoreContext& context, const std::filesystem::path& path);

// Saves the store, as it stands, to `path` under the store lock. The working file is not
// touched. True when the file was written.
bool BackupProfileFile(StoreContext& context, const std::filesystem::path& path);

}  // namespace raderu
