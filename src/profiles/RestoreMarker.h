#pragma once
// The trace a restore from file leaves while it writes: "RestoreUnfinished.ini" in the
// per-user folder names the file, when the restore started and the process that runs it. It
// is made before the restore's first write and removed after its last, so a restore cut short
// (the process killed, the machine off) is found by the next start, which offers to run it
// again. A marker whose process still runs is a restore under way in another program (the
// window and radeructl), which is neither offered again nor forgotten.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace raderu {

struct UnfinishedRestore {
  std::filesystem::path file;  // the profile file being restored
  std::u16string started;      // "2026-12-16 05:40:12 UTC"
  bool underWay = false;       // its process still runs: not cut short (yet)
  pid_t process = 0;           // that process; 0 when the marker does not name one
};

std::filesystem::path RestoreMarkerPath();

// Leaves the marker for a restore of `file` by this process, starting now. False when it
// could not be written (the restore goes on without it).
bool LeaveRestoreMarker(const std::filesystem::path& file);
// Removes this process's marker at the end of its restore; a marker another process has left
// since (its own restore) stays.
void RemoveRestoreMarker();
// Forgets a restore that was cut short (the user declined to run it again); a restore under
// way keeps its marker.
void ForgetUnfinishedRestore();
// The restore a marker names; nothing when there is no marker or it names no file.
std::optional<UnfinishedRestore> FindUnfinishedRestore();

}  // namespace raderu
