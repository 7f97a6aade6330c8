#pragma once
// The two process-wide recursive locks of the profile store.
//
// Lock order: when both are needed, take StoreLock() before SnapshotLock(), never the other
// way round. Both are recursive: a thread may take a lock it already holds.
#include <mutex>

namespace raderu {

// Guards every read or change of the profile store (key assignments, macro list, texts).
std::recursive_mutex& StoreLock();

// Guards the snapshot and the whole encode-and-write to the keyboard.
std::recursive_mutex& SnapshotLock();

}  // namespace raderu
