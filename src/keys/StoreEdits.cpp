/*
 * Each method takes the store lock, gets the profile's block from the store and checks the record
 * index against the block's size before copying a record out or changing it. An empty block, which
 * is what an unknown profile gives, fails every index check, so readers get nullopt or an empty
 * copy and writers return false.
 */
#include "keys/StoreEdits.h"

#include <mutex>
#include <utility>

#include "keys/MacroEditing.h"
#include "profiles/ProfileStore.h"
#include "profiles/StoreLocks.h"

namespace raderu {

ShownProfile StoreEdits::Shown(int profile) const {
  std::lock_guard lock(StoreLock());
  // std::as_const selects the const Block overload, so a read never goes through the mutable one.
  const std::span<const KeyAssignment> block = std::as_const(store_).Block(profile);
  return {std::vector<KeyAssignment>(block.begin(), block.end()), TitlesOf(store_.Macros())};
}

std::optional<KeyAssignment> StoreEdits::Record(int profile, int record) const {
  std::lock_guard lock(StoreLock());
  const std::span<const KeyAssignment> block = std::as_const(store_).Block(profile);
  if (record < 0 || static_cast<size_t>(record) >= block.size()) return std::nullopt;
  return block[static_cast<size_t>(record)];
}

MacroList StoreEdits::Macros() const {
  std::lock_guard lock(StoreLock());
  return store_.Macros();
}

std::optional<uint16_t> StoreEdits::MacroIdAt(int index) const {
  std::lock_guard lock(StoreLock());
  // An empty list has no first macro to fall back to, so this answers nullopt before FindMacroIdAt
  // runs.
  if (store_.Macros().empty()) return std::nullopt;
  return FindMacroIdAt(store_.Macros(), index);
}

bool StoreEdits::MacroUsedBy(int profile, uint16_t macroId) const {
  std::lock_guard lock(StoreLock());
  return MacroUsedByBlock(store_, profile, macroId);
}

bool StoreEdits::Assign(int profile, int record, uint16_t type, uint16_t aux, uint32_t value,
                        bool keepText) {
  std::lock_guard lock(StoreLock());
  const std::span<KeyAssignment> block = store_.Block(profile);
  if (record < 0 || static_cast<size_t>(record) >= block.size()) return false;
  // The text is released by its index in the whole store, not in the block: profile 1, record 5
  // gives 1 * kRecordsPerBlock + 5.
  if (!keepText) store_.ReleaseText(profile * kRecordsPerBlock + record);
  KeyAssignment& r = block[static_cast<size_t>(record)];
  r.type = type;
  r.aux = aux;
  r.value = value;
  return true;
}

bool StoreEdits::Reset(int profile, std::span<const int> records) {
  std::lock_guard lock(StoreLock());
  const std::span<KeyAssignment> block = store_.Block(profile);
  if (block.empty()) return false;
  for (int record : records) {
    // Out-of-range indexes are skipped rather than rejected, so the call still returns true and
    // resets only the valid records.
    if (record >= 0 && static_cast<size_t>(record) < block.size()) {
      // A value-initialised KeyAssignment puts every field, mark included, back to its default.
      block[static_cast<size_t>(record)] = KeyAssignment{};
    }
  }
  return true;
}

std::optional<bool> StoreEdits::FlipMark(int profile, int record) {
  std::lock_guard lock(StoreLock());
  const std::span<KeyAssignment> block = store_.Block(profile);
  if (record < 0 || static_cast<size_t>(record) >= block.size()) return std::nullopt;
  uint32_t& mark = block[static_cast<size_t>(record)].mark;
  // Any nonzero mark counts as set and becomes 0, and 0 becomes 1, so after a flip the mark is
  // always 0 or 1.
  mark = mark != 0 ? 0 : 1;
  return mark != 0;
}

std::vector<int> StoreEdits::ApplyMacros(MacroList& working) {
  std::lock_guard lock(StoreLock());
  return ApplyWorkingMacros(store_, working);
}

}  // namespace raderu
