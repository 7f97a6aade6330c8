#include "common/WriteTarget.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace common {
namespace {

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;

// A bare file name has no parent, so "." keeps opendir and relative link joins valid.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

TargetKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return TargetKind::kRegular;
  if (S_ISDIR(mode)) return TargetKind::kFolder;
  if (S_ISFIFO(mode)) return TargetKind::kPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return TargetKind::kDevice;
  if (S_ISSOCK(mode)) return TargetKind::kSocket;
  return TargetKind::kOther;
}

WriteTarget ResolveWriteTarget(const std::filesystem::path& name) {
  std::filesystem::path current = name;
  // The loop makes at most 41 lstat calls; a name that is still a link after the last one gives
  // kLinkLoop.
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno == ENOENT) return {current, TargetKind::kMissing, 0};
      return {current, TargetKind::kUnknown, errno};
    }
    if (!S_ISLNK(st.st_mode)) return {current, KindOfMode(st.st_mode), 0};
    // The extra byte shows a target that grew between lstat and readlink; a size of 0 falls back
    // to 255.
    std::string text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), text.data(), text.size());
    if (n < 0) return {current, TargetKind::kUnknown, errno};
    if (static_cast<size_t>(n) >= text.size()) {
      return {current, TargetKind::kUnknown, ENAMETOOLONG};  // the link changed meanwhile
    }
    text.resize(static_cast<size_t>(n));
    const std::filesystem::path next(text);
    // A relative target is read from the link's own folder: link "a/b" holding "c" leads to "a/c".
    current = next.is_absolute() || !current.has_parent_path() ? next : FolderOf(current) / next;
  }
  return {current, TargetKind::kLinkLoop, ELOOP};
}

std::string TemporaryName(const std::filesystem::path& file, uint32_t number) {
  return file.string() + ".~" + std::to_string(::getpid()) + "-" + std::to_string(number);
}

pid_t TemporaryOwner(std::string_view entry, std::string_view fileName) {
  if (!entry.starts_with(fileName)) return 0;
  entry.remove_prefix(fileName.size());
  if (!entry.starts_with(".~")) return 0;
  entry.remove_prefix(2);
  const size_t dash = entry.find('-');
  // Rejects an empty pid or number: "x.~-3" and "x.~12-" give 0.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == entry.size()) return 0;
  for (const char c : entry.substr(dash + 1)) {
    if (c < '0' || c > '9') return 0;
  }
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + dash, pid);
  // Every digit before the dash must parse to a positive pid, so "x.~0-1" gives 0.
  return error == std::errc() && end == entry.data() + dash && pid > 0 ? pid : 0;
}

void RemoveLeftTemporaries(const std::filesystem::path& file) {
  const std::string fileName = file.filename().string();
  DIR* dir = ::opendir(FolderOf(file).c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name, fileName);
    if (owner == 0 || owner == ::getpid()) continue;
    // Signal 0 only probes the process, and only ESRCH proves it has ended; EPERM means it exists
    // under another user.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours)
    struct stat st {};
    // The link itself is examined, so S_ISREG skips a link named like a temporary.
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace common
