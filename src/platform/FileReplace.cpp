#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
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

// The kind of a name that is not a regular file; kNone for a regular file.
ReplaceFailure KindOf(mode_t mode) {
  if (S_ISREG(mode)) return ReplaceFailure::kNone;
  if (S_ISDIR(mode)) return ReplaceFailure::kFolder;
  if (S_ISFIFO(mode)) return ReplaceFailure::kPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return ReplaceFailure::kDevice;
  if (S_ISSOCK(mode)) return ReplaceFailure::kSocket;
  return ReplaceFailure::kOtherKind;
}

ReplaceResult SystemFailure(int error) {
  return {ReplaceFailure::kSystem, error};
}

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;

}  // namespace

ReplaceResult ResolveReplaceTarget(const std::filesystem::path& target,
                                   std::filesystem::path& resolved) {
  std::filesystem::path name = target;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) {
      if (errno != ENOENT) return SystemFailure(errno);
      resolved = name;  // missing: created by the write
      return {};
    }
    if (!S_ISLNK(st.st_mode)) {
      resolved = name;
      return {KindOf(st.st_mode), 0};
    }
    // A link: the file it names is replaced (the link stays), as editors do.
    std::string text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(name.c_str(), text.data(), text.size());
    if (n < 0) return SystemFailure(errno);
    if (static_cast<size_t>(n) >= text.size()) return SystemFailure(ENAMETOOLONG);
    text.resize(static_cast<size_t>(n));
    const std::filesystem::path next(text);
    name = next.is_absolute() || !name.has_parent_path() ? next : name.parent_path() / next;
  }
  return {ReplaceFailure::kLinkLoop, ELOOP};
}

ReplaceResult ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                          FileDurability durability) {
  std::filesystem::path file;
  if (const ReplaceResult refused = ResolveReplaceTarget(target, file); !refused.Written()) {
    return refused;
  }
  const bool synced = durability == FileDurability::kSynced;
  std::string temporary;
  const int fd = CreateTemporary(file, temporary);
  if (fd < 0) return SystemFailure(errno);
  int error = 0;
  const auto failed = [&error](bool ok) {
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    return !ok;
  };
  bool ok = !failed(WriteAll(fd, bytes));
  // Only the user's own file hands on its permissions (never the special bits): a file
  // someone else planted there must not make ours readable or writable by others.
  struct stat existing {};
  const bool exists = ::lstat(file.c_str(), &existing) == 0;  // a link here now: refused
  const ReplaceFailure kind = exists ? KindOf(existing.st_mode) : ReplaceFailure::kNone;
  if (ok && exists && kind == ReplaceFailure::kNone && existing.st_uid == ::geteuid()) {
    ok = !failed(::fchmod(fd, existing.st_mode & 0777) == 0);
  }
  if (synced && ok) ok = !failed(::fsync(fd) == 0);
  ok = !failed(::close(fd) == 0) && ok;
  // Checked again right before the rename: a pipe or device put there since the start is
  // still never replaced.
  ok = ok && kind == ReplaceFailure::kNone;
  ok = ok && !failed(::rename(temporary.c_str(), file.c_str()) == 0);
  if (!ok) {
    ::unlink(temporary.c_str());
    if (kind != ReplaceFailure::kNone) return {kind, 0};
    return SystemFailure(error);
  }
  if (synced) SyncFolder(file);
  RemoveLeftTemporaries(file);
  return {};
}

bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         FileDurability durability) {
  return ReplaceFile(target, bytes, durability).Written();
}

std::string ReplaceFailureText(const ReplaceResult& result) {
  switch (result.failure) {
    case ReplaceFailure::kNone:
      return "written";
    case ReplaceFailure::kFolder:
      return "it is a folder";
    case ReplaceFailure::kPipe:
      return "it is a pipe";
    case ReplaceFailure::kDevice:
      return "it is a device";
    case ReplaceFailure::kSocket:
      return "it is a socket";
    case ReplaceFailure::kOtherKind:
      return "it is not a regular file";
    case ReplaceFailure::kLinkLoop:
      return "its symbolic links go round in a loop";
    case ReplaceFailure::kSystem:
      break;
  }
  return std::strerror(result.error != 0 ? result.error : EIO);
}

}  // namespace raderu
