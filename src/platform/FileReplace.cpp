#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace raderu {
namespace {

std::atomic<uint32_t> gTemporaryNumber{0};

// A new file beside `target`, created with the usual permissions (0666 less the umask).
int CreateTemporary(const std::filesystem::path& target, std::string& name) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    name = target.string() + ".~" + std::to_string(::getpid()) + "-" +
           std::to_string(gTemporaryNumber.fetch_add(1));
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void SyncFolder(const std::filesystem::path& target) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         FileDurability durability) {
  const bool synced = durability == FileDurability::kSynced;
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  // Only the user's own file hands on its permissions (never the special bits): a file
  // someone else planted there must not make ours readable or writable by others.
  struct stat existing {};
  if (ok && ::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      existing.st_uid == ::geteuid()) {
    ok = ::fchmod(fd, existing.st_mode & 0777) == 0;
  }
  if (synced) ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  if (synced) SyncFolder(target);
  return true;
}

}  // namespace raderu
