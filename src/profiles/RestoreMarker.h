#pragma once
// The trace a restore from file leaves while it writes: "RestoreUnfinished.ini" in the
// per-user folder names the file and when the restore started. It is made before the
// restore's first write and removed after its last, so a restore cut short (the process
// killed, the machine off) is found by the next start, which offers to run it again.
#include <filesystem>
#include <optional>
#include <string>

namespace raderu {

struct UnfinishedRestore {
  std::filesystem::path file;  // the profile file being restored
  std::u16string started;      // "2026-12-16 05:40:12 UTC"
};

std::filesystem::path RestoreMarkerPath();

// Leaves the marker for a restore of `file` starting now. False when it could not be
// written (the restore goes on without it).
bool LeaveRestoreMarker(const std::filesystem::path& file);
// Removes the marker (nothing when there is none).
void RemoveRestoreMarker();
// The restore a marker names; nothing when there is no marker or it names no file.
std::optional<UnfinishedRestore> FindUnfinishedRestore();

}  // namespace raderu
