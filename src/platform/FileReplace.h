#pragma once
// Writing a file so that a failure half-way never costs the file that was there before.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace raderu {

// How far a replacement goes to the disk. kSynced flushes the new file and the folder before
// it returns (profile files: a crash right after a save keeps the save). kUnsynced leaves
// that to the system (settings files, written key by key); the rename still keeps either
// the old or the new file whole.
enum class FileDurability { kSynced, kUnsynced };

// Why a file was not written. The kinds kFolder to kOtherKind: the name (or the file its
// symbolic link names) is taken by something that is not a regular file, which is never
// replaced. kSystem: the system refused (`error` holds its errno).
enum class ReplaceFailure : uint8_t {
  kNone,
  kFolder,
  kPipe,
  kDevice,
  kSocket,
  kOtherKind,
  kLinkLoop,
  kSystem,
};

struct ReplaceResult {
  ReplaceFailure failure = ReplaceFailure::kNone;
  int error = 0;  // the errno of kSystem
  bool Written() const { return failure == ReplaceFailure::kNone; }
  // True when the name itself is refused (not a regular file, links in a loop): writing
  // again cannot help.
  bool TargetRefused() const {
    return failure != ReplaceFailure::kNone && failure != ReplaceFailure::kSystem;
  }
};

// The file a write to `target` replaces: `target` itself, or, when it is a symbolic link,
// the file the link names (followed to the end; the link stays a link). A missing target
// is created. kNone when that name is missing or a regular file; otherwise why it is
// refused. Nothing is written.
ReplaceResult ResolveReplaceTarget(const std::filesystem::path& target,
                                   std::filesystem::path& resolved);

// Writes `bytes` into a new temporary file beside the file `target` names
// (ResolveReplaceTarget) and renames it over that file. A name taken by a folder, pipe,
// device, socket or anything else that is not a regular file is refused and nothing is
// written. On any failure (no room, no permission, an error while writing) the temporary
// file is removed and the target is left as it was. The permissions of an existing target
// that is this user's own file carry over to the new file; otherwise it gets 0666 less the
// umask. Temporary files of the target left by a process that was killed while saving are
// removed by the next successful save.
ReplaceResult ReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                          FileDurability durability = FileDurability::kSynced);

// ReplaceFile; true when the target holds the bytes.
bool ReplaceFileContents(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         FileDurability durability = FileDurability::kSynced);

// Why, in English words for radeructl and the diagnostic log: "it is a pipe", "it is a
// folder", "its symbolic links go round in a loop", "No space left on device", ...
std::string ReplaceFailureText(const ReplaceResult& result);

}  // namespace raderu
