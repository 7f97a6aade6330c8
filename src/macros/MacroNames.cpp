// The parts of the macro model that read the current language file.
#include "macros/Macro.h"
#include "macros/MacroArea.h"
#include "platform/LangText.h"

namespace raderu {

std::u16string NewMacroName(int number) {
  return NumberedMacroName(LangText("MACRO_NEW_PREFIX"), number);
}

MacroList DecodeMacroArea(std::span<const uint8_t> area) {
  return DecodeMacroArea(area, LangText("MACRO_NEW_PREFIX"));
}

}  // namespace raderu
