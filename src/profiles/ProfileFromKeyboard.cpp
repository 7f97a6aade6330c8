#include "profiles/ProfileFromKeyboard.h"

#include <array>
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
  std::fill(block->records.begin(), block->records.end(), KeyAssignment{});
  const KeyMapBlock defaultMap = KeyboardDefaultKeyMap();
  for (int p = 0; p < kProfileCount; ++p) {
    AssignmentBlock records(block->records.data() + p * kRecordsPerBlock, kRecordsPerBlock);
    DecodeKeyMap(KeyMapFromBytes(maps[static_cast<size_t>(p)]), defaultMap, records);
  }
  profile.SetHeaderBlock(std::move(block));
  profile.Macros() = std::move(macros);
  return profile;
}

}  // namespace

int BuildProfileFileFromKeyboard(const std::filesystem::path& path, CDeviceLink& link,
                                 ReplaceResult* written) {
  const int current = GetCurrentProfile(link);
  if (current < 0 || current > kAssignmentBlockCount - 1) return 0;
  try {
    KeyMapBytesOf3 maps{};
    for (int p = 0; p < kProfileCount; ++p) {
      if (!Succeeded(link.ReadKeyMap(p, maps[static_cast<size_t>(p)]))) return 0;
    }
    std::optional<MacroList> macros = ReadKeyboardMacros(link);
    if (!macros) return 0;
    ProfileStore profile = ProfileOfKeyboard(maps, std::move(*macros));
    const ReplaceResult result = ReplaceFile(path, EncodeProfileFile(profile));
    if (written != nullptr) *written = result;
    return result.Written() ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace raderu
