/*
 * Bounded helpers over MacroRecord and MacroList: reading and storing the fixed name field,
 * clamping event counts, building numbered names and finding macros by id or position. Name reads
 * stop at the field's end, since a record from a file may lack its terminator.
 */
#include "macros/Macro.h"

#include <algorithm>
#include <string>

namespace raderu {

size_t MacroNameLength(const MacroRecord& macro) {
  size_t length = 0;
  while (length < kMaxMacroNameLength && macro.name[length] != u'\0') ++length;
  return length;
}

std::u16string MacroName(const MacroRecord& macro) {
  return std::u16string(macro.name, MacroNameLength(macro));
}

void SetMacroName(MacroRecord& macro, std::u16string_view name) {
  // Filling the whole field first keeps unit 249 a terminator, because at most 249 units are
  // copied.
  const size_t length = std::min<size_t>(name.size(), kMaxMacroNameLength);
  std::fill(std::begin(macro.name), std::end(macro.name), u'\0');
  std::copy_n(name.data(), length, macro.name);
}

int ValidEventCount(const MacroRecord& macro) {
  return std::min<int>(macro.eventCount, kMaxMacroEvents);
}

std::u16string NumberedMacroName(std::u16string_view prefix, int number) {
  // The prefix and the decimal number, as FormatText's "%s%d" would write them; this runs
  // for every unnamed macro a keyboard area holds.
  std::u16string name(prefix);
  // std::to_string gives ASCII digits (and '-' for a negative number), each widened to one UTF-16
  // unit.
  for (const char c : std::to_string(number)) name.push_back(static_cast<char16_t>(c));
  if (name.size() > kMaxMacroNameLength) name.resize(kMaxMacroNameLength);
  return name;
}

int FindMacroPosition(const MacroList& list, uint16_t macroId) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].macroId == macroId) return static_cast<int>(i);
  }
  // An id no macro carries gives 0, the same as a match at the first position.
  return 0;
}

uint16_t FindMacroIdAt(const MacroList& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
  return list[index].macroId;
}

uint16_t LowestUnusedMacroId(const MacroList& list) {
  for (uint16_t id = 1; id <= kMaxMacros; ++id) {
    const bool used = std::any_of(list.begin(), list.end(),
                                  [id](const MacroRecord& m) { return m.macroId == id; });
    if (!used) return id;
  }
  return 0;
}

}  // namespace raderu
