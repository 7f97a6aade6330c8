#pragma once
// Why a name given on radeructl's command line is not a file that can be read, in words.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace raderu::ctl {

// Nothing when `path` names a regular file that can be opened for reading; otherwise the
// reason: "there is no such file", "it is a folder", "it is a pipe", "it is a device",
// "it is a socket", "its symbolic links go round in a loop", "it cannot be read (...)".
std::optional<std::string> RegularFileProblem(const std::filesystem::path& path);
// RegularFileProblem, and for an INI file (settings, language texts, user colours) larger
// than the program reads: "it is N bytes long; such a file has at most 4 MiB".
std::optional<std::string> IniFileProblem(const std::filesystem::path& path);
// The same for a name that may be missing (a virtual keyboard image is created when it is):
// nothing also when there is no such file.
std::optional<std::string> NotAFileProblem(const std::filesystem::path& path);

}  // namespace raderu::ctl
