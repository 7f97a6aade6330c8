#include "platform/SettingsFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/PrivateProfile.h"
#include "platform/UserHome.h"

namespace raderu {

std::filesystem::path UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return xdg;
  const char* home = std::getenv("HOME");
  const std::filesystem::path base =
      home != nullptr && std::filesystem::path(home).is_absolute() ? home : UserHomeFolder();
  if (base.empty()) return {};
  return base / ".config";
}

std::filesystem::path ProgramSettingsFile() {
  const std::filesystem::path folder = UserConfigFolder();
  return folder.empty() ? folder : folder / "Dedaziz.conf";
}

std::filesystem::path ApplicationSettingsFile() {
  const std::filesystem::path folder = UserConfigFolder();
  return folder.empty() ? folder : folder / "Raderu_Zuvide" / "Dedaziz.conf";
}

std::optional<std::string> SettingsFileProblem(const std::filesystem::path& file) {
  if (file.empty()) return "there is no home folder";
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;  // not written yet: the defaults
    if (errno == ELOOP) return "its symbolic links go round in a loop";
    return std::string("it cannot be read (") + std::strerror(errno) + ")";
  }
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (S_ISFIFO(st.st_mode)) return "it is a pipe";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
  if (S_ISSOCK(st.st_mode)) return "it is a socket";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (static_cast<uintmax_t>(st.st_size) > kLargestIniFile) {
    return "it is " + std::to_string(st.st_size) + " bytes long; a settings file has at most " +
           std::to_string(kLargestIniFile >> 20) + " MiB";
  }
  return std::nullopt;
}

}  // namespace raderu
