#pragma once
// Writing the profile store to the keyboard: the snapshot, the macro area and the key maps.
#include <mutex>

#include "profiles/StoreContext.h"

namespace raderu {

// Copies the store into the snapshot: the header block (its file header written for the
// store's n and S), the macro list in its order, and the texts packed into one string area
// (their offsets go into the store's records, as a save does). False, with an empty
// snapshot, when the store has no header block. The caller holds both locks.
bool MakeSnapshot(ProfileStore& store, StoreSnapshot& snapshot);

// The encoding half of WriteToKeyboard, on the snapshot (takes the snapshot lock):
//  1. too little macro space for the macros without names: "EXTRA_MACRO_TOO_LONG"
//     (topmost), failure, nothing written;
//  2. the macro area, with names when they fit;
//  3. the key maps of profiles 0, 1 and 2 (`allProfiles`) or of the current profile only
//     (failure before anything is sent while it is unknown), each encoded from the default
//     key map and the snapshot's block, macros found in the snapshot's own list;
//  4. command 1, command 10 with the whole macro area, command 8 per profile in order,
//     command 2. After a failed data command the remaining ones are not sent, but the
//     group is still closed;
//  5. the names left out: "EXTRA_PROFILE_SPACE_TIGHT" (topmost).
// 1 when the macro area, every key map and command 2 succeeded and, when any request of
// the group needed a second attempt, the macro area (command 9) and the key maps (command 7)
// read back as sent; 0 otherwise.
int WriteKeyMaps(StoreContext& context, bool allProfiles);

// Makes the snapshot (store lock, then snapshot lock) and writes it (WriteKeyMaps). The
// store lock is held only while the snapshot is made: other threads (tooltips, panel
// refreshes) read the store while the keyboard is written, which takes about a second. The
// caller must not hold the store lock (it is recursive: a hold of the caller's would last
// through the whole write).
int WriteToKeyboard(StoreContext& context, bool allProfiles);

// The same for a caller that did something else under the store lock which the write must
// match (the working file saved from the same store): `storeLock` holds the store lock, once,
// and is released as soon as the snapshot is made.
int WriteToKeyboard(StoreContext& context, bool allProfiles,
                    std::unique_lock<std::recursive_mutex>& storeLock);

}  // namespace raderu
