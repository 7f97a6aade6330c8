#pragma once
// Where a file written by replacement lands, shared by the program and its device-service
// library (which depend on neither each other's sources nor anything else here): a name is
// replaced only when it is missing or a regular file; a symbolic link is followed to the file
// it names, which is replaced while the link stays a link, as editors do. And the temporary
// files "<name>.~<pid>-<n>" that such writes make beside the file, with their clean-up once
// the process that made one is gone.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace common {

// What a name holds, for a write to it.
enum class TargetKind : uint8_t {
  kMissing,  // created by the write
  kRegular,  // replaced by the write
  kFolder,
  kPipe,
  kDevice,  // character or block device
  kSocket,
  kOther,     // anything else that is not a regular file
  kLinkLoop,  // its symbolic links go round (or further than the system follows)
  kUnknown,   // the system could not tell: `error` holds its errno
};

struct WriteTarget {
  std::filesystem::path file;  // the name a write replaces (the end of the links)
  TargetKind kind = TargetKind::kMissing;
  int error = 0;  // the errno of kUnknown (ELOOP for kLinkLoop)
  // A write may go ahead: the name is missing or a regular file.
  bool Writable() const { return kind == TargetKind::kMissing || kind == TargetKind::kRegular; }
};

// Follows `name`'s symbolic links to their end (relative ones from the link's folder) and
// says what is there. Nothing is opened, so a pipe never holds the caller.
WriteTarget ResolveWriteTarget(const std::filesystem::path& name);

// The kind of a name with the mode `mode` (from lstat or stat; a link itself is kOther).
TargetKind KindOfMode(mode_t mode);

// A new temporary name beside `file` for this process: "<file>.~<pid>-<number>".
std::string TemporaryName(const std::filesystem::path& file, uint32_t number);

// The process number in a temporary name of the file named `fileName`, or 0 when `entry` is
// not one.
pid_t TemporaryOwner(std::string_view entry, std::string_view fileName);

// Removes the temporary files of `file` that writes killed before their rename left: only
// regular files of this user whose process no longer runs. Another process's write under way
// keeps its file.
void RemoveLeftTemporaries(const std::filesystem::path& file);

}  // namespace common
