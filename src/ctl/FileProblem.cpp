/*
 * Turns stat and open results into the short reasons radeructl prints for a file name.
 * RegularFileProblem checks the kind of file with stat, then opens it read-only to prove it can be
 * read. IniFileProblem adds a size limit, and NotAFileProblem accepts a missing name but otherwise
 * reports the kind.
 */
#include "ctl/FileProblem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/PrivateProfile.h"

namespace raderu::ctl {
namespace {

// Only three errno values have words of their own; any other value is shown with strerror's text.
std::string Because(int error) {
  if (error == ENOENT) return "there is no such file";
  if (error == ELOOP) return "its symbolic links go round in a loop";
  if (error == ENOTDIR) return "a part of its path is not a folder";
  return std::string("it cannot be read (") + std::strerror(error) + ")";
}

std::optional<std::string> KindProblem(mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

}  // namespace

std::optional<std::string> RegularFileProblem(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Because(errno);
  if (auto problem = KindProblem(st.st_mode)) return problem;
  // Opened without blocking, so that a pipe put there meanwhile cannot hold us.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Because(errno);
  ::close(fd);
  return std::nullopt;
}

std::optional<std::string> IniFileProblem(const std::filesystem::path& path) {
  if (auto problem = RegularFileProblem(path)) return problem;
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // When the size cannot be read, that is not treated as a problem. The shift by 20 shows the byte
  // limit in MiB: a 4 MiB limit prints as 4.
  if (!ec && size > kLargestIniFile) {
    return "it is " + std::to_string(size) + " bytes long; such a file has at most " +
           std::to_string(kLargestIniFile >> 20) + " MiB";
  }
  return std::nullopt;
}

std::optional<std::string> NotAFileProblem(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOENT is accepted, because a missing file will be created.
    if (errno == ENOENT) return std::nullopt;
    return Because(errno);
  }
  return KindProblem(st.st_mode);
}

}  // namespace raderu::ctl
