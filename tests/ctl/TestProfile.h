#pragma once
// Profile files for the tests, built in a store of their own and written with the program's
// encoder; and the records of a file read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "keycodes/KeyCatalogue.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileStore.h"

namespace raderu::test {

inline KeyAssignment Assign(AssignmentType type, uint32_t value = 0, uint16_t aux = 0) {
  return {static_cast<uint16_t>(type), aux, value, 0, 0};
}

inline MacroEvent Press(KeyId key, uint32_t delayMs) {
  return {delayMs, key, static_cast<uint16_t>(MacroAction::kPress)};
}
inline MacroEvent Release(KeyId key, uint32_t delayMs) {
  return {delayMs, key, static_cast<uint16_t>(MacroAction::kRelease)};
}

class TestProfile {
 public:
  TestProfile() { CreateEmptyProfile(store_); }

  TestProfile& Set(int profile, KeyId key, KeyAssignment assignment) {
    Record(profile, key) = assignment;
    return *this;
  }
  TestProfile& SetText(int profile, KeyId key, std::u16string_view text) {
    store_.SetText(profile * kRecordsPerBlock + CatalogueRow(key), text);
    return *this;
  }
  TestProfile& AddMacro(uint16_t id, std::u16string_view name, uint8_t repeat,
                        const std::vector<MacroEvent>& events) {
    MacroRecord& m = store_.Macros().emplace_back();
    SetMacroName(m, name);
    m.macroId = id;
    m.repeatCount = repeat;
    m.eventCount = static_cast<uint16_t>(events.size());
    std::copy(events.begin(), events.end(), m.events);
    return *this;
  }
  void Save(const std::filesystem::path& path) {
    ASSERT_TRUE(SaveProfileFile(path, store_, true)) << path;
  }

  KeyAssignment& Record(int profile, KeyId key) { return store_.Block(profile)[CatalogueRow(key)]; }

 private:
  ProfileStore store_;
};

// A profile file read back with the program's reader (the test's own store).
inline ProfileStore LoadedProfile(const std::filesystem::path& path) {
  ProfileStore store;
  EXPECT_EQ(LoadProfileFile(path, store), 1) << path;
  return store;
}

}  // namespace raderu::test
