#pragma once
// The kinds of thing a name can hold when a program is told to write a file there, made in a
// test's folder, and a description of what a name holds afterwards.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "TempDir.h"

namespace raderu::test {

enum class TargetKind { kMissing, kRegular, kLinkToFile, kPipe, kDevice, kSocket, kFolder };

struct TargetCase {
  TargetKind kind;
  const char* name;
  bool written;         // the writer's bytes end up in the file the name stands for
  const char* refusal;  // radeructl's words when the name is refused, else null
  const char* textKey;  // the language text the window shows then
};

inline constexpr TargetCase kTargetCases[] = {
    {TargetKind::kMissing, "missing", true, nullptr, nullptr},
    {TargetKind::kRegular, "regular file", true, nullptr, nullptr},
    {TargetKind::kLinkToFile, "symbolic link to a file", true, nullptr, nullptr},
    {TargetKind::kPipe, "pipe", false, "it is a pipe", "FILE_REFUSED_PIPE"},
    {TargetKind::kDevice, "character device", false, "it is a device", "FILE_REFUSED_DEVICE"},
    {TargetKind::kSocket, "socket", false, "it is a socket", "FILE_REFUSED_SOCKET"},
    {TargetKind::kFolder, "folder", false, "it is a folder", "FILE_REFUSED_FOLDER"},
};

inline void PrintTo(const TargetCase& c, std::ostream* out) {
  *out << c.name;
}

// "symbolic link to a file" → "symbolic_link_to_a_file": a parameterised test's name per row.
inline std::string TargetCaseName(const ::testing::TestParamInfo<TargetCase>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

inline constexpr const char* kOldContents = "the old contents";

// The file a link made by MakeTarget names.
inline std::filesystem::path LinkedFile(const std::filesystem::path& target) {
  std::filesystem::path file = target;
  file += ".linked";
  return file;
}

// Makes `kind` at `target` (a regular file and a linked one hold kOldContents). False when
// this system does not let the test make it (a device node without the right to).
inline bool MakeTarget(const std::filesystem::path& target, TargetKind kind) {
  switch (kind) {
    case TargetKind::kMissing:
      return true;
    case TargetKind::kRegular:
      WriteFile(target, kOldContents);
      return true;
    case TargetKind::kLinkToFile:
      WriteFile(LinkedFile(target), kOldContents);
      std::filesystem::create_symlink(LinkedFile(target).filename(), target);
      return true;
    case TargetKind::kPipe:
      return ::mkfifo(target.c_str(), 0600) == 0;
    case TargetKind::kDevice:
      // The null device's numbers: harmless if anything did write to it.
      return ::mknod(target.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
    case TargetKind::kSocket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (target.string().size() >= sizeof address.sun_path) return false;
      std::strcpy(address.sun_path, target.c_str());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const bool made =
          ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      ::close(fd);  // the name stays
      return made;
    }
    case TargetKind::kFolder:
      return std::filesystem::create_directory(target);
  }
  return false;
}

// What the name holds: "missing", "file", "link to file", "pipe", "device", "socket",
// "folder"; `contents` gets the bytes of a file (or of the file a link names).
inline std::string DescribeTarget(const std::filesystem::path& target, std::string* contents) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) return "missing";
  std::string prefix;
  if (S_ISLNK(st.st_mode)) {
    prefix = "link to ";
    if (::stat(target.c_str(), &st) != 0) return "dangling link";
  }
  if (S_ISREG(st.st_mode)) {
    if (contents != nullptr) *contents = ReadFile(target);
    return prefix + "file";
  }
  if (S_ISFIFO(st.st_mode)) return prefix + "pipe";
  if (S_ISCHR(st.st_mode)) return prefix + "device";
  if (S_ISSOCK(st.st_mode)) return prefix + "socket";
  if (S_ISDIR(st.st_mode)) return prefix + "folder";
  return prefix + "other";
}

// What a name of `kind` must hold after a write was tried (the writer's bytes where it was
// written, everything else as it was).
inline std::string KindAfterWrite(TargetKind kind) {
  switch (kind) {
    case TargetKind::kMissing:
    case TargetKind::kRegular:
      return "file";
    case TargetKind::kLinkToFile:
      return "link to file";
    case TargetKind::kPipe:
      return "pipe";
    case TargetKind::kDevice:
      return "device";
    case TargetKind::kSocket:
      return "socket";
    case TargetKind::kFolder:
      return "folder";
  }
  return {};
}

// Makes the target, or skips the test when the system does not allow it (device nodes).
#define RADERU_MAKE_TARGET_OR_SKIP(target, kind)                                          \
  do {                                                                                    \
    if (!::raderu::test::MakeTarget(target, kind)) {                                      \
      if ((kind) == ::raderu::test::TargetKind::kDevice) GTEST_SKIP() << "mknod refused"; \
      FAIL() << "cannot make " << (target);                                               \
    }                                                                                     \
  } while (0)

}  // namespace raderu::test
