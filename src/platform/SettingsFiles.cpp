/*
 * Finds the user's config folder from the environment and places the two settings files in it.
 * Before such a file is read, it checks that the file is regular and within the size limit. An
 * empty path anywhere means there is no home.
 */
#include "platform/SettingsFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/FileReplace.h"
#include "platform/PrivateProfile.h"
#include "platform/UserHome.h"

namespace raderu {

std::filesystem::path UserConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME such as "cfg" is ignored, and the HOME rule is used instead.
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
  // The same rule as for every file the program writes: only a regular file (through its
  // links) is used; a pipe or device is never opened.
  std::filesystem::path resolved;
  const ReplaceResult target = ResolveReplaceTarget(file, resolved);
  if (!target.Written()) {
    // A refused target's text is given as it stands; any other resolve failure is wrapped as "it
    // cannot be read (...)".
    if (target.TargetRefused()) return ReplaceFailureText(target);
    return "it cannot be read (" + ReplaceFailureText(target) + ")";
  }
  struct stat st {};
  if (::stat(resolved.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;  // not written yet: the defaults
    return std::string("it cannot be read (") + std::strerror(errno) + ")";
  }
  // With the 4 MiB limit of 4194304 bytes, a 5000000-byte file is refused, and the message shows
  // kLargestIniFile >> 20, which is 4.
  if (static_cast<uintmax_t>(st.st_size) > kLargestIniFile) {
    return "it is " + std::to_string(st.st_size) + " bytes long; a settings file has at most " +
           std::to_string(kLargestIniFile >> 20) + " MiB";
  }
  return std::nullopt;
}

}  // namespace raderu
