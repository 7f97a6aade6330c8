#pragma once
// Whether a file is a program this user may start.
#include <filesystem>

namespace raderu {

// A regular file (a symbolic link is followed) that the user may execute.
bool IsExecutableFile(const std::filesystem::path& path);

}  // namespace raderu
