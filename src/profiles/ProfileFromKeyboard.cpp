/*
 * Builds a profile file from what the keyboard itself holds. The current profile, the three key
 * maps and the macro area are all read first, turned into a store by ProfileOfKeyboard and
 * encoded; only then is the file touched, so a failed read leaves it as it was. A file that
 * already holds the same bytes is not rewritten, and an allocation failure anywhere returns 0 like
 * any other failure.
 */
#include "profiles/ProfileFromKeyboard.h"

#include <array>
#include <cstring>
#include <fstream>
#include <new>
#include <optional>
#include <vector>

#include "macros/MacroArea.h"
#include "platform/FileReplace.h"
#include "platform/LittleEndian.h"
#include "profiles/CurrentProfile.h"
#include "profiles/KeyMap.h"
#include "profiles/KeyboardMacros.h"
#include "profiles/ProfileFileFormat.h"

namespace raderu {
namespace {

using KeyMapBytesOf3 = std::array<std::array<uint8_t, kKeyMapSize>, kProfileCount>;

ProfileStore ProfileOfKeyboard(const KeyMapBytesOf3& maps, MacroList macros) {
  ProfileStore profile;
  auto block = EmptyHeaderBlock();
  // Clears every record, including the G codes that EmptyHeaderBlock put on block 0, so blocks at
  // or past kProfileCount stay zero.
  std::fill(block->records.begin(), block->records.end(), KeyAssignment{});
  const KeyMapBlock defaultMap = KeyboardDefaultKeyMap();
  for (int p = 0; p < kProfileCount; ++p) {
    // Block p is records p x 512 onward; profile 1, for example, covers records 512–1023.
    AssignmentBlock records(block->records.data() + p * kRecordsPerBlock, kRecordsPerBlock);
    DecodeKeyMap(KeyMapFromBytes(maps[static_cast<size_t>(p)]), defaultMap, records);
  }
  profile.SetHeaderBlock(std::move(block));
  profile.Macros() = std::move(macros);
  return profile;
}

// A regular file of exactly these bytes. Reading 1.7 MB back from the page cache costs far
// less than writing it and flushing it to the disk.
bool FileHolds(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::error_code ec;
  // The ec test catches a failing file_size, which returns (uintmax_t)-1 rather than throwing.
  if (!std::filesystem::is_regular_file(path, ec) ||
      std::filesystem::file_size(path, ec) != bytes.size() || ec) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<char> existing(bytes.size());
  // The read also fails when the file shrank after its size was checked.
  if (!in || !in.read(existing.data(), static_cast<std::streamsize>(existing.size()))) {
    return false;
  }
  return std::memcmp(existing.data(), bytes.data(), bytes.size()) == 0;
}

}  // namespace

int BuildProfileFileFromKeyboard(const std::filesystem::path& path, CDeviceLink& link,
                                 ReplaceResult* written, std::vector<uint8_t>* fileBytes) {
  const int current = GetCurrentProfile(link);
  // A negative result means the profile is unknown; 0 to kAssignmentBlockCount - 1 is accepted.
  if (current < 0 || current > kAssignmentBlockCount - 1) return 0;
  try {
    KeyMapBytesOf3 maps{};
    for (int p = 0; p < kProfileCount; ++p) {
      if (!Succeeded(link.ReadKeyMap(p, maps[static_cast<size_t>(p)]))) return 0;
    }
    std::optional<MacroList> macros = ReadKeyboardMacros(link);
    if (!macros) return 0;
    ProfileStore profile = ProfileOfKeyboard(maps, std::move(*macros));
    std::vector<uint8_t> bytes = EncodeProfileFile(profile);
    const ReplaceResult result =
        FileHolds(path, bytes) ? ReplaceResult{} : ReplaceFile(path, bytes);
    if (written != nullptr) *written = result;
    if (!result.Written()) return 0;
    // Moved only on success, so `fileBytes` is untouched whenever 0 is returned.
    if (fileBytes != nullptr) *fileBytes = std::move(bytes);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace raderu
