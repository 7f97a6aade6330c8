/*
 * Helpers for the place the image file is written. ResolveImageTarget follows a chain of symbolic
 * links to the regular file, or the name not yet in use, that a save should replace.
 * RemoveLeftTemporaries deletes temporary files beside that target when the processes that left
 * them no longer exist.
 */
#include "virtual/ImageTarget.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

namespace zurazid::vkb {
namespace {

// The process number in a temporary name of `target` ("<name>.~<pid>-<n>"), or 0.
pid_t TemporaryOwner(std::string_view entry, std::string_view targetName) {
  if (!entry.starts_with(targetName)) return 0;
  entry.remove_prefix(targetName.size());
  if (!entry.starts_with(".~")) return 0;
  entry.remove_prefix(2);
  const size_t dash = entry.find('-');
  // "keys.img.~1234-7" for target "keys.img" leaves "1234-7" with the dash at 4, giving pid 1234.
  // An empty pid, an empty counter or a counter that is not all digits gives 0.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == entry.size()) return 0;
  for (const char c : entry.substr(dash + 1)) {
    if (c < '0' || c > '9') return 0;
  }
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + dash, pid);
  // The whole text before the dash must parse as a positive number.
  return error == std::errc() && end == entry.data() + dash && pid > 0 ? pid : 0;
}

}  // namespace

bool ResolveImageTarget(const std::filesystem::path& image, std::filesystem::path& file) {
  constexpr int kMostLinks = 40;  // as many as the system follows in one path
  std::filesystem::path name = image;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st {};
    // lstat looks at the link itself rather than its target. ENOENT means the last name in the
    // chain does not exist, so a save creates it there.
    if (::lstat(name.c_str(), &st) != 0) {
      if (errno != ENOENT) return false;
      file = name;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISREG(st.st_mode)) {
        file = name;
        return true;
      }
      // errno is set so that the caller can tell a folder from some other kind of non-regular
      // file.
      errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
      return false;
    }
    // A link's st_size is the length of its target; 255 is used when it is 0. The extra byte means
    // a buffer filled to the end shows the target was cut short.
    std::string text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(name.c_str(), text.data(), text.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= text.size()) {
      errno = ENAMETOOLONG;
      return false;
    }
    text.resize(static_cast<size_t>(n));
    const std::filesystem::path next(text);
    // A relative target is resolved from the folder that holds the link.
    name = next.is_absolute() || !name.has_parent_path() ? next : name.parent_path() / next;
  }
  // Reached after following kMostLinks + 1 links without coming to a file.
  errno = ELOOP;
  return false;
}

void RemoveLeftTemporaries(const std::filesystem::path& file) {
  const std::filesystem::path folder =
      file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const std::string name = file.filename().string();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name, name);
    // Temporaries of this process are left alone.
    if (owner == 0 || owner == ::getpid()) continue;
    // kill with signal 0 only probes: success or EPERM means some process has that number, and
    // only ESRCH shows the owner is gone.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours)
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // fstatat does not follow links, so only regular files owned by this user are unlinked.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace zurazid::vkb
