/*
 * Function-local statics give each lock one instance, built on first use and shared process-wide.
 */
#include "profiles/StoreLocks.h"

namespace raderu {

std::recursive_mutex& StoreLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::recursive_mutex& SnapshotLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace raderu
