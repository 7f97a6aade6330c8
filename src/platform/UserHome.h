#pragma once
// The user's own places, taken from the system rather than from the environment.
#include <filesystem>

namespace raderu {

// This user's home folder from the password database; empty when it names none (or not an
// absolute one).
std::filesystem::path UserHomeFolder();

// True when path is a folder (links followed) owned by this user. A per-user folder owned by
// anyone else is never used: its owner could read or replace what we keep there.
bool IsOwnFolder(const std::filesystem::path& path);

// Creates the folder and any missing parents; the folder itself owner-only (0700). True when
// it then is a folder of this user.
bool CreateOwnFolder(const std::filesystem::path& path);

}  // namespace raderu
