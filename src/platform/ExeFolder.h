#pragma once
// Where the running executable lives. The program takes its device-service library, skins,
// language files, help page and companion from this folder, always by absolute path.
#include <filesystem>

namespace raderu {

// Absolute path of the running executable (/proc/self/exe); empty when it cannot be read.
std::filesystem::path ExecutablePath();

// Folder of the running executable; empty when it cannot be read.
std::filesystem::path ExecutableFolder();

}  // namespace raderu
