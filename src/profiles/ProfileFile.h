#pragma once
// Reading, writing and checking profile files (layout: profiles/ProfileFileFormat.h).
// Every function that touches a ProfileStore expects the caller to hold StoreLock(), except
// SaveProfileFile with `takeLock`.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/FileReplace.h"
#include "platform/UserPrompts.h"
#include "profiles/ProfileStore.h"

namespace raderu {

// Results of ValidateProfileFile.
inline constexpr int kProfileFileValid = 1;
inline constexpr int kProfileFileInvalid = 0;      // missing, too small or malformed
inline constexpr int kProfileFileUnreadable = -2;  // cannot be opened or read
inline constexpr int kProfileFileNoMemory = -3;

// The check made before a file is restored. Only the header decides: magic, header size,
// format constants, total size (at least 32832, and 32832 + 16512 n + S), 2048 records,
// n at most 100, flag 0 or 1, checksum. The file's real length is not compared with the
// total size. A missing file, or one shorter than 32832 bytes or of 4 GiB or more, gives 0
// silently; a malformed header shows "PROFILE_FORMAT_ERROR" with the path in an OK box and
// gives 0.
int ValidateProfileFile(const std::filesystem::path& path, UserPrompts& prompts);
// The same check on a file's bytes already in memory (their count is the file's size);
// `where` names the file in the message.
int ValidateProfileBytes(std::span<const uint8_t> file, std::u16string_view where,
                         UserPrompts& prompts);

// Replaces the store's header block, macro list and string table by the file's. 1 on
// success; 0 when the file cannot be read or is shorter than its header says (then the
// store is left as it was). Texts whose offsets do not lie inside the string area are
// dropped (profiles/ProfileFileFormat.h).
int LoadProfileFile(const std::filesystem::path& path, ProfileStore& store);
// The same from a file's bytes in memory.
int LoadProfileBytes(std::span<const uint8_t> file, ProfileStore& store);
// The same, decoding into `scratch` (whatever it held is freed) and swapping it with
// `store` on success; scratch then holds the store's previous contents. Lets a caller that
// loads again and again keep the tables it has.
int LoadProfileBytes(std::span<const uint8_t> file, ProfileStore& store, ProfileStore& scratch);

// Writes the store to `path` (see ReplaceFileContents: a failed save keeps the file that
// was there). The header gets n = the macro count and S = the string table's total, the
// records of the texts get their offsets. With `takeLock` the store lock is taken here.
// False when the store has no header block or the file could not be written; `written`,
// when given, gets why the file was not written (a name that is no regular file is refused).
bool SaveProfileFile(const std::filesystem::path& path, ProfileStore& store, bool takeLock,
                     ReplaceResult* written = nullptr);

// An empty profile: both headers for no macros and no texts, every record at its default.
// Into the store (as its header block; the caller has freed the rest), or as a file.
int CreateEmptyProfile(ProfileStore& store);
int CreateEmptyProfile(const std::filesystem::path& path);

}  // namespace raderu
