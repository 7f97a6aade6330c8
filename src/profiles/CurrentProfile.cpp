/*
 * Keeps the active profile in an atomic cache on the link. A read fills the cache from the device
 * state block only while the cache is negative, and every valid set overwrites it with the new
 * profile or with unknown.
 */
#include "profiles/CurrentProfile.h"

#include <array>

#include "profiles/KeyAssignment.h"

namespace raderu {
namespace {

// Block 3 of the store exists in every file; no profile lies beyond it.
constexpr int kHighestBlock = kAssignmentBlockCount - 1;

}  // namespace

int GetCurrentProfile(CDeviceLink& link) {
  std::atomic<int>& cache = link.Values().currentProfile;
  const int cached = cache.load();
  if (cached >= 0) return cached;
  std::array<uint8_t, kDeviceStateSize> block{};
  if (!Succeeded(link.ReadDeviceState(block))) return kUnknownProfile;
  // A byte above kHighestBlock, such as 5, is reported and cached as unknown, so the next call
  // reads the block again.
  const int profile = block[kStateCurrentProfileByte] <= kHighestBlock
                          ? block[kStateCurrentProfileByte]
                          : kUnknownProfile;
  cache = profile;
  return profile;
}

bool SetCurrentProfile(CDeviceLink& link, int profile) {
  if (profile < 0 || profile >= kProfileCount) return false;
  std::array<uint8_t, kDeviceStateSize> block{};
  bool done = Succeeded(link.ReadDeviceState(block));
  if (done) {
    block[kStateCurrentProfileByte] = static_cast<uint8_t>(profile);
    done = Succeeded(link.WriteDeviceState(block));
  }
  link.Values().currentProfile = done ? profile : kUnknownProfile;
  return done;
}

}  // namespace raderu
