// Feeds arbitrary bytes to the macro-area decoder as if the keyboard had sent them. Whatever
// it decodes must stay within the limits of a macro list and build into an area that decodes
// to the same macros, and that is built the same way again from what it decodes to.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "macros/MacroArea.h"

namespace {

using namespace raderu;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The macro's own fields; its events are compared through their encoding.
void CheckSame(const MacroRecord& a, const MacroRecord& b) {
  Check(a.macroId == b.macroId);
  Check(a.repeatCount == b.repeatCount);
  Check(MacroName(a) == MacroName(b));
  Check(a.eventCount == b.eventCount);
}

// What the decoder gives stays within the limits of a macro list.
void CheckDecoded(const MacroList& decoded) {
  Check(decoded.size() <= static_cast<size_t>(kMaxMacros));
  for (size_t i = 0; i < decoded.size(); ++i) {
    Check(decoded[i].macroId == i + 1);
    Check(decoded[i].eventCount <= kMaxMacroEvents);
    Check(MacroNameLength(decoded[i]) > 0);
    for (int e = 0; e < decoded[i].eventCount; ++e) {
      Check(decoded[i].events[e].action <= 1);
      Check(decoded[i].events[e].delayMs <= kMaxEncodedDelayUnits * 10);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Lists and area reused from run to run (a macro list can hold 1.6 MB).
  static MacroList decoded, again;
  static std::vector<uint8_t> area, areaAgain;
  DecodeMacroArea(std::span<const uint8_t>(data, size), u"M", decoded);
  CheckDecoded(decoded);

  const MacroAreaSize measured = MeasureMacroArea(decoded);
  Check(measured.withNames >= measured.withoutNames);
  for (bool withNames : {true, false}) {
    const uint32_t total = withNames ? measured.withNames : measured.withoutNames;
    area.assign(total, 0);
    const int built = BuildMacroArea(decoded, area, withNames);
    Check(built == (total <= 0xFFFF ? 1 : 0));
    if (built != 1 || !withNames) continue;
    DecodeMacroArea(area, u"M", again);
    Check(again.size() == decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i) CheckSame(decoded[i], again[i]);
    // Written again, what was read back is the same area: every event's delay, action and
    // key read back as the keyboard would name them, and name them the same way again.
    areaAgain.assign(total, 0);
    Check(BuildMacroArea(again, areaAgain, true) == 1);
    Check(areaAgain == area);
  }
  return 0;
}
