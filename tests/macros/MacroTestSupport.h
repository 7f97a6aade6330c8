/*
 * Builds press and release events and whole macro records for tests. MakeMacro sets the id, repeat
 * count and name, then adds the given events in order.
 */
#pragma once
// Small builders for macro tests.
#include <initializer_list>
#include <string_view>

#include "macros/Macro.h"

namespace raderu::testing {

inline MacroEvent Press(KeyId key, uint32_t delayMs) {
  // The brace order is delay, key, then action, matching the record's event layout.
  return {delayMs, key, static_cast<uint16_t>(MacroAction::kPress)};
}

inline MacroEvent Release(KeyId key, uint32_t delayMs) {
  return {delayMs, key, static_cast<uint16_t>(MacroAction::kRelease)};
}

inline MacroRecord MakeMacro(uint16_t macroId, std::u16string_view name, uint8_t repeatCount,
                             std::initializer_list<MacroEvent> events) {
  MacroRecord macro;
  macro.macroId = macroId;
  macro.repeatCount = repeatCount;
  SetMacroName(macro, name);
  // Each event goes at the current count, which then grows by one, so the events keep the order of
  // the initializer list.
  for (const MacroEvent& e : events) macro.events[macro.eventCount++] = e;
  return macro;
}

}  // namespace raderu::testing
