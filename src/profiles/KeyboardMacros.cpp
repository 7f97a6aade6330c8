/*
 * Reads the keyboard's macro area in two passes: first the header alone, then as many bytes as the
 * header's u16 at offset 2 names, decoded into a macro list.
 */
#include "profiles/KeyboardMacros.h"

#include <array>
#include <vector>

#include "macros/MacroArea.h"
#include "platform/LittleEndian.h"

namespace raderu {

std::optional<MacroList> ReadKeyboardMacros(CDeviceLink& link) {
  std::array<uint8_t, kMacroAreaHeaderSize> head{};
  if (!Succeeded(link.ReadMacroArea(head))) return std::nullopt;
  // A readable header without the magic means no macros, so the result is an empty list, not a
  // failure.
  if (ReadU16LE(head.data()) != kMacroAreaMagic) return MacroList{};
  std::vector<uint8_t> area(ReadU16LE(head.data() + 2));
  if (!Succeeded(link.ReadMacroArea(area))) return std::nullopt;
  return DecodeMacroArea(area);
}

}  // namespace raderu
