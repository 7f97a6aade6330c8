#pragma once
// The profile store as the key windows (the keyboard panel, the key setting dialog and its
// macro page) read and change it. Every call takes the store lock for itself, for no longer
// than it runs, and what a window shows it gets as a copy: no window holds the store lock, or
// a reference into the store, while it draws or waits for a person. Any thread.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "keys/KeyTooltip.h"
#include "macros/Macro.h"
#include "profiles/KeyAssignment.h"

namespace raderu {

class ProfileStore;

// What the keyboard panel shows of one onboard profile, copied together.
struct ShownProfile {
  std::vector<KeyAssignment> records;  // the profile's block; empty while it is unknown
  MacroTitles macros;
};

class StoreEdits {
 public:
  explicit StoreEdits(ProfileStore& store) : store_(store) {}

  ShownProfile Shown(int profile) const;
  // One record; nullopt while the profile is unknown.
  std::optional<KeyAssignment> Record(int profile, int record) const;
  // A copy of the macro list (the macro page's working copies start from it).
  MacroList Macros() const;
  // The identifier of the list's macro at `index` (the first one's for an index outside the
  // list); nullopt when the list is empty.
  std::optional<uint16_t> MacroIdAt(int index) const;
  // True when a record of the profile other than record 256 assigns the macro.
  bool MacroUsedBy(int profile, uint16_t macroId) const;

  // A key's new function. Unless `keepText`, a text the record kept (a launch, a text) is
  // released. False, nothing changed, while the profile is unknown.
  bool Assign(int profile, int record, uint16_t type, uint16_t aux, uint32_t value, bool keepText);
  // The records at `records` become unassigned (their G codes too). False, nothing changed,
  // while the profile is unknown.
  bool Reset(int profile, std::span<const int> records);
  // The record's colour-view mark, flipped; its new state, nullopt while the profile is
  // unknown.
  std::optional<bool> FlipMark(int profile, int record);
  // The macro page's working copies become the store's macro list (ApplyWorkingMacros): the
  // records changed with it, as indexes in the whole store.
  std::vector<int> ApplyMacros(MacroList& working);

 private:
  ProfileStore& store_;
};

}  // namespace raderu
