#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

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

// The process number in a temporary name of `target` ("<name>.~<pid>-<n>"), or 0.
pid_t TemporaryOwner(std::string_view entry, std::string_view targetName) {
  if (!entry.starts_with(targetName)) return 0;
  entry.remove_prefix(targetName.size());
  if (!entry.starts_with(".~")) return 0;
  entry.remove_prefix(2);
  const size_t dash = entry.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == entry.size()) return 0;
  for (const char c : entry.substr(dash + 1)) {
    if (c < '0' || c > '9') return 0;
  }
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + dash, pid);
  return error == std::errc() && end == entry.data() + dash && pid > 0 ? pid : 0;
}

// A save killed between creating its temporary file and the rename leaves the file
// behind. Once the process that made it is gone, the next save of the same target removes
// it: only our own regular files of that exact pattern, never another process's live one.
void RemoveLeftTemporaries(const std::filesystem::path& target) {
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string targetName = target.filename().string();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name, targetName);
    if (owner == 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours)
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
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
  RemoveLeftTemporaries(target);
  return true;
}

}  // namespace raderu
