/*
 * These are the window-free operations the macro panel performs on its working list of macros and
 * on one macro's event rows. Inserting and moving rows keep each delay as the pause after its own
 * event, typed delays are parsed and clamped, and new macros get a free identifier plus a name
 * that no existing name starts with. ApplyWorkingMacros is the only function here that writes the
 * store: it first repairs the macro-type key records in the header against the working list, then
 * replaces the store's macro list with it. MeasureMacroGauge compares the list's measured size,
 * corrected for the rows being edited, with the keyboard's space.
 */
#include "keys/MacroEditing.h"

#include <algorithm>

#include "profiles/ProfileStore.h"

namespace raderu {
namespace {

// Only ASCII A–Z are folded; every other character, including non-Latin letters, must match
// exactly.
char16_t FoldCase(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldCase(text[i]) != FoldCase(prefix[i])) return false;
  }
  return true;
}

// This is a prefix match, not equality: a macro named "Macro10" makes the candidate "Macro1" count
// as taken.
bool NameTaken(const MacroList& list, std::u16string_view candidate) {
  return std::any_of(list.begin(), list.end(), [&](const MacroRecord& m) {
    return StartsWithIgnoringCase(MacroName(m), candidate);
  });
}

// Returns the first macro with this id; the pointer stays valid only while the list is not
// resized.
const MacroRecord* CopyWithId(const MacroList& list, uint32_t macroId) {
  for (const MacroRecord& m : list) {
    if (m.macroId == macroId) return &m;
  }
  return nullptr;
}

}  // namespace

// Example: delays [A:100, B:50], inserting E with delay 30 after row 0 gives at = 1. The swap
// gives E 100 and A 30, so the result is [A:30, E:100, B:50].
int InsertEventRow(std::vector<MacroEvent>& rows, MacroEvent event, int afterRow) {
  if (rows.size() >= static_cast<size_t>(kMaxMacroEvents)) return -1;
  if (event.action > 1) event.action = 0;
  // An afterRow of -1, or one past the last row, appends the event at the end.
  const bool afterSelection = afterRow >= 0 && static_cast<size_t>(afterRow) < rows.size();
  const size_t at = afterSelection ? static_cast<size_t>(afterRow) + 1 : rows.size();
  // The pause belongs to the event before it: the new event's gap goes to the row before, and
  // the new row inherits the pause that row had before it.
  if (at == 0) {
    event.delayMs = 0;
  } else {
    std::swap(event.delayMs, rows[at - 1].delayMs);
  }
  rows.insert(rows.begin() + static_cast<ptrdiff_t>(at), event);
  return static_cast<int>(at);
}

int MoveEventRow(std::vector<MacroEvent>& rows, int from, int to) {
  // The range check on from comes first; for an empty list, the clamp below would otherwise get an
  // upper bound of -1.
  if (from < 0 || static_cast<size_t>(from) >= rows.size()) return -1;
  to = std::clamp(to, 0, static_cast<int>(rows.size()) - 1);
  const MacroEvent moved = rows[static_cast<size_t>(from)];
  rows.erase(rows.begin() + from);
  // The row is erased before it is inserted, so to is an index into the final list.
  rows.insert(rows.begin() + to, moved);
  return to;
}

uint32_t TypedDelay(std::u16string_view text, bool& tooLarge) {
  tooLarge = false;
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  uint64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // The accumulator is capped at 2^40, so a long run of digits cannot overflow; parsing stops at
    // the first non-digit. For example, "  57x" gives 57.
    value = std::min<uint64_t>(value * 10 + (text[i] - u'0'), uint64_t{1} << 40);
  }
  if (value > kMaxTypedDelayMs) {
    tooLarge = true;
    value = kMaxTypedDelayMs;
  }
  // Rounds down to a multiple of 10: 57 becomes 50, and 12345 becomes 12340.
  return static_cast<uint32_t>(value / 10 * 10);
}

MacroRecord NewWorkingMacro(const MacroList& list, std::u16string_view name) {
  MacroRecord macro{};
  SetMacroName(macro, name);
  macro.repeatCount = 1;
  // The isUnapplied flag lets ApplyWorkingMacros tell a new macro that reused a freed id apart
  // from the macro a key was given.
  macro.isUnapplied = 1;
  macro.macroId = LowestUnusedMacroId(list);
  return macro;
}

std::u16string NextNewMacroName(const MacroList& list, std::u16string_view prefix, int& counter) {
  // The counter restarts only for an empty list; otherwise numbering continues from the previous
  // Add.
  if (list.empty()) counter = 0;
  for (;;) {
    ++counter;
    std::u16string candidate = NumberedMacroName(prefix, counter);
    if (!NameTaken(list, candidate)) return candidate;
  }
}

bool MacroUsedByBlock(const ProfileStore& store, int profile, uint16_t macroId) {
  const auto block = store.Block(profile);
  for (size_t r = 0; r < block.size(); ++r) {
    // The record at kGKeyRecordBase is never counted as a use.
    if (r == static_cast<size_t>(kGKeyRecordBase)) continue;
    if (block[r].type == static_cast<uint16_t>(AssignmentType::kMacro) &&
        block[r].value == macroId) {
      return true;
    }
  }
  return false;
}

std::vector<int> ApplyWorkingMacros(ProfileStore& store, MacroList& working) {
  std::vector<int> changed;
  if (HeaderBlock* header = store.Header()) {
    for (size_t r = 0; r < header->records.size(); ++r) {
      KeyAssignment& record = header->records[r];
      if (record.type != static_cast<uint16_t>(AssignmentType::kMacro)) continue;
      // A record with value 0 is not checked against the list; it takes the first working macro's
      // id instead, when one exists.
      if (record.value != 0) {
        const MacroRecord* copy = CopyWithId(working, record.value);
        // A new macro that took a freed identifier is not the macro the key was given.
        if (copy == nullptr || copy->isUnapplied == 1) {
          record.type = static_cast<uint16_t>(AssignmentType::kDefault);
          changed.push_back(static_cast<int>(r));
        }
      } else if (!working.empty()) {
        record.value = working.front().macroId;
        changed.push_back(static_cast<int>(r));
      }
    }
  }
  // The flags are cleared before copying, so the store and the working list both hold applied
  // macros.
  for (MacroRecord& m : working) m.isUnapplied = 0;
  store.Macros() = working;
  return changed;
}

MacroGauge MeasureMacroGauge(const MacroList& list, int selected, int selectedRows,
                             uint32_t space) {
  MacroGauge gauge;
  gauge.size = MeasureMacroArea(list);
  if (selected >= 0 && static_cast<size_t>(selected) < list.size()) {
    // Each event row counts 4 bytes. For example, a macro with 10 valid recorded events shown with
    // 13 rows adds 12 bytes to both sizes.
    const int64_t extra = 4 * (static_cast<int64_t>(selectedRows) -
                               ValidEventCount(list[static_cast<size_t>(selected)]));
    gauge.size.withNames = static_cast<uint32_t>(gauge.size.withNames + extra);
    gauge.size.withoutNames = static_cast<uint32_t>(gauge.size.withoutNames + extra);
  }
  gauge.space = space;
  // The checks run in this order: unknown space first, then too long even without names, then fits
  // with names, and otherwise names left out.
  if (space == 0) {
    gauge.fit = MacroFit::kUnknownSpace;
  } else if (space < gauge.size.withoutNames) {
    gauge.fit = MacroFit::kTooLong;
  } else if (gauge.size.withNames <= space) {
    gauge.fit = MacroFit::kFits;
  } else {
    gauge.fit = MacroFit::kNamesLeftOut;
  }
  return gauge;
}

}  // namespace raderu
