#pragma once
// What tells a cached reading of a file from a stale one: the file's identity, size and
// times. A file changed within the timestamp granularity of the moment it was read could
// change again without its times moving, so such a reading counts as "racy" and is read
// anew at its next use.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace raderu {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file; nothing when it is missing or not a regular file.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

// True while the file's last change is too recent to trust its times.
bool IsRacy(const FileStamp& stamp);

}  // namespace raderu
