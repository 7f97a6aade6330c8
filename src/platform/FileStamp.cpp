/*
 * Reads a regular file's device, inode, size, and nanosecond modification and change times with
 * stat. A stamp counts as racy while the later of its two times is under 20 ms old.
 */
#include "platform/FileStamp.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace raderu {
namespace {

constexpr int64_t kRacyWindowNs = 20'000'000;

int64_t Nanoseconds(const timespec& t) {
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim),
                   Nanoseconds(st.st_ctim)};
}

bool IsRacy(const FileStamp& stamp) {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // For example, for a file changed at 10.000 s, a check at 10.005 s is 5 ms later, under the
  // window, so the stamp is racy; at 10.030 s it is not.
  return now - std::max(stamp.modifiedNs, stamp.changedNs) < kRacyWindowNs;
}

}  // namespace raderu
