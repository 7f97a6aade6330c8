#pragma once
// What the macro panel of the key setting dialog does to its macros, without the window:
// the event rows with their pause-after rule, typed delays, new macro names, deleting and
// applying the working copies to the profile store, and the macro-memory gauge.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macros/Macro.h"
#include "macros/MacroArea.h"

namespace raderu {

class ProfileStore;

// ---- Event rows --------------------------------------------------------------------------

// Inserts `event` at the end, or right after row `afterRow` when it is a row of the list.
// A new first row gets delay 0; otherwise the row before it takes the new event's delay and
// the new row takes that row's old delay. An action above 1 becomes a press. Returns the new
// row, or -1 when the list already holds 2000 rows.
int InsertEventRow(std::vector<MacroEvent>& rows, MacroEvent event, int afterRow);

// Moves row `from` to `to` (clamped to the list); returns the row it now has, -1 for a
// `from` outside the list. Every event keeps its own delay.
int MoveEventRow(std::vector<MacroEvent>& rows, int from, int to);

// A delay typed into a delay cell: read as a decimal number (leading digits; nothing is 0),
// held at 40000 (`tooLarge` set) and rounded down to a multiple of 10.
uint32_t TypedDelay(std::u16string_view text, bool& tooLarge);

// ---- The working copies ------------------------------------------------------------------

// A new macro of the panel: zeroed, `name`, repeat count 1, not yet applied, the lowest free
// identifier, no events.
MacroRecord NewWorkingMacro(const MacroList& list, std::u16string_view name);

// The name Add gives a new macro: `prefix` followed by the counter, which goes up by one
// before each try (restarting at 0 for an empty list) until no macro's name begins with the
// candidate, compared ignoring case. `counter` keeps its value for the next Add.
std::u16string NextNewMacroName(const MacroList& list, std::u16string_view prefix, int& counter);

// True when a record of `block` other than record 256 assigns the macro `macroId`.
bool MacroUsedByBlock(const ProfileStore& store, int profile, uint16_t macroId);

// Installs the working copies as the store's macro list (each marked applied, in order),
// after the key records that refer to a macro that is gone, or whose identifier now belongs
// to a new macro, became unassigned; a macro record with identifier 0 takes the first
// macro's identifier when there is one. Every record changed is returned as its index in the
// whole store (profile * 512 + record). The caller holds the store lock. The working copies
// are marked applied too, so that they can be edited further.
std::vector<int> ApplyWorkingMacros(ProfileStore& store, MacroList& working);

// ---- Macro memory gauge --------------------------------------------------------------------

enum class MacroFit { kUnknownSpace, kFits, kNamesLeftOut, kTooLong };

struct MacroGauge {
  MacroAreaSize size;  // what the list needs, measured as the keyboard write measures it
  uint32_t space = 0;  // the keyboard's macro space; 0 while it is not known
  MacroFit fit = MacroFit::kUnknownSpace;
  // The bytes the write would use: with names when they fit, else without.
  uint32_t Used() const { return fit == MacroFit::kFits ? size.withNames : size.withoutNames; }
};

// The gauge of `list` in which the macro at `selected` (if any) has `selectedRows` events
// instead of its recorded count: the panel's rows are not kept into the copy until a macro
// is left.
MacroGauge MeasureMacroGauge(const MacroList& list, int selected, int selectedRows, uint32_t space);

}  // namespace raderu
