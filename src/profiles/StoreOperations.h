#pragma once
// The profile store's operations around the working file: Apply, reload from the keyboard
// and profile switching.
#include "profiles/StoreContext.h"

namespace raderu {

// When the working file exists, saves the store onto it (SaveProfileFile); when it does
// not, writes nothing and fails. With `takeLock` the store lock is taken here.
bool SaveWorkingFile(StoreContext& context, bool takeLock);

// The main window's Apply without its progress pictures: when the main window is in its
// modified state, save the working file and write the current profile to the keyboard; the
// modified state ends only when both succeeded. The file is saved and the snapshot made
// under the store lock; the keyboard is written without it (the caller must not hold it).
// 1 when there was nothing to apply or both succeeded, 0 otherwise.
int ApplyChanges(StoreContext& context);

// Rebuilds the store from the keyboard through the working file (BuildProfileFileFrom-
// Keyboard, then LoadProfileFile); when the keyboard cannot be read the store becomes an
// empty profile. Refreshes the keyboard panel and, unless `keepModified`, ends the main
// window's modified state. Runs on the window's thread (the PROF message).
void ReloadStore(StoreContext& context, bool keepModified);

// Makes `profile` the keyboard's active profile (3 or more counts as 0; -1, the profile
// menu's default item, switches nothing). Refused (kSwitchRefused) with
// "PROFILE_SEELCT_PROMPT2" while the key setting dialog is open. With unapplied changes in the main
// window or the profile manager, asks "PROFILE_SELECT_PROMPT": Yes applies first, No ends the
// modified state and reloads the store from the working file (only while the current profile is
// known). Then refreshes the keyboard panel and the profile menu: kSwitchDone, or kSwitchNotTaken
// when the keyboard did not take the profile (its current profile is then unknown).
inline constexpr int kSwitchRefused = 0;
inline constexpr int kSwitchDone = 1;
inline constexpr int kSwitchNotTaken = 2;
int SwitchProfile(StoreContext& context, int profile);

}  // namespace raderu
