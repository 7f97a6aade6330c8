#pragma once
// The lock that stands for the instance mutex: an exclusive lock on a per-user file in the
// runtime folder, held for as long as this process is the running instance. The system drops
// it when the process ends however it ends, so a crash leaves nothing that blocks a later start.
#include <filesystem>

namespace raderu {

class InstanceLock {
 public:
  enum class Result {
    kTaken,          // this process holds the lock now
    kHeldElsewhere,  // another process holds it
    kFailed,         // the file cannot be made or is not ours (another owner, a link, no file)
  };

  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  ~InstanceLock();

  // Opens the file (created owner-only when missing, never through a link) and takes its
  // lock without waiting.
  Result Take(const std::filesystem::path& path);
  bool IsHeld() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace raderu
