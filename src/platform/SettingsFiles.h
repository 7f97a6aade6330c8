#pragma once
// Where the settings areas keep their files on Linux, and whether such a file may be read.
// The places are those the settings library has always used for this user, except that
// without HOME the home comes from the password database (never the file system's root).
#include <filesystem>
#include <optional>
#include <string>

namespace raderu {

// $XDG_CONFIG_HOME when it is absolute; otherwise the home's ".config" ($HOME when it is
// absolute, else the password database's home). Empty when there is no home at all.
std::filesystem::path UserConfigFolder();

// The program's settings key ("dwLanguageId"): <config>/Dedaziz.conf.
std::filesystem::path ProgramSettingsFile();
// The per-application settings area: <config>/Raderu_Zuvide/Dedaziz.conf.
std::filesystem::path ApplicationSettingsFile();

// Nothing when the settings file may be read: it is missing (the defaults) or a regular file
// (links followed) of at most kLargestIniFile bytes. Otherwise why not, in words: "it is a
// pipe", "it is 209715200 bytes long; a settings file has at most 4 MiB", ... Such a file is
// neither opened nor written: the settings are the defaults for as long as it is there.
std::optional<std::string> SettingsFileProblem(const std::filesystem::path& file);

}  // namespace raderu
