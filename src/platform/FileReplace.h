#pragma once
// Writing a file so that a failure half-way never costs the file that was there before.
#include <cstdint>
#include <filesystem>
#include <span>

namespace raderu {

// How far a replacement goes to the disk. kSynced flushes the new file and the folder before
// it returns (profile files: a crash right after a save keeps the save). kUnsynced leaves
// that to the system (settings files, written key by key); the rename still keeps either
// the old or the new file whole.
enum class FileDurability { kSynced, kUnsynced };

// Writes `bytes` into a new temporary file beside `target` and renames it over `target`.
// On any failure (no room, no permission, an error while writing) the temporary file is
// removed and `target` is left as it was. The permissions of an existing target that is
// this user's own file carry over to the new file; otherwise it gets 0666 less the umask.
// True when `target` holds the bytes. Temporary files of `target` left by a process that
// was killed while saving are removed by the next successful save.
bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         FileDurability durability = FileDurability::kSynced);

}  // namespace raderu
