/*
 * Holds the single-instance lock as an open descriptor on a lock file with an exclusive flock on
 * it, so the lock lasts exactly as long as fd_ is open. Take first releases any earlier lock, then
 * opens, checks and locks the file. Release and the destructor close the descriptor, and the move
 * operations hand it over and leave -1 behind, so only one object ever closes it.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace raderu {

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  Release();
}

InstanceLock::Result InstanceLock::Take(const std::filesystem::path& path) {
  Release();
  // O_NOFOLLOW makes the open fail on a symbolic link, and O_CLOEXEC keeps the descriptor, and
  // with it the lock, out of programs this process starts.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return Result::kFailed;
  struct stat info {};
  // Only a regular file owned by the effective user is locked; any other file found at the path is
  // refused.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
    close(fd);
    return Result::kFailed;
  }
  int rc = 0;
  // The call is retried only when a signal interrupts it; because of LOCK_NB, a lock held
  // elsewhere returns at once with EWOULDBLOCK.
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // errno is read before close, which may change it.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? Result::kHeldElsewhere : Result::kFailed;
  }
  fd_ = fd;
  return Result::kTaken;
}

void InstanceLock::Release() {
  if (fd_ >= 0) close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

}  // namespace raderu
