#pragma once
// The tooltip of a keyboard-panel button: the key's name and, when the record assigns
// something, what it assigns. Texts come from the current language file on every call.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keycodes/KeyCatalogue.h"
#include "macros/Macro.h"
#include "profiles/KeyAssignment.h"

namespace raderu {

// A macro's identifier and name, as the tooltips name it: a copy taken under the store lock.
struct MacroTitle {
  uint16_t id = 0;
  std::u16string name;
};
using MacroTitles = std::vector<MacroTitle>;
MacroTitles TitlesOf(const MacroList& macros);

// A tooltip holds at most this many characters; a longer text is cut.
inline constexpr size_t kTooltipMaxLength = 259;

// KeyName(k), then for an assigned record (type != 0) "KEY_PROMPT_SET" and, by type: 2
// "KEY_PROMPT_SINGLE" + the target key's name + ")"; 4 "KEY_PROMPT_MACRO" + the name of the
// macro with that macroId in `macros` (empty when none) + ")"; 7 "KEY_PROMPT_MEDIA" + the
// name of the media function + ")"; 8 "KEY_PROMPT_FUNCTION" + "FUNC_KEY_DESC<value + 1>" +
// ")"; nothing more for the other types.
std::u16string KeyTooltipText(KeyId k, const KeyAssignment& record, const MacroTitles& macros);
// The same with "G<j + 1>" in place of the key's name.
std::u16string GKeyTooltipText(int gPosition, const KeyAssignment& record,
                               const MacroTitles& macros);

// The five prompt texts of the tooltips in the current language. A refresh of the whole
// panel reads them once for its 113 buttons instead of once per button.
struct TooltipPrompts {
  std::u16string set, single, macro, media, function;
  static TooltipPrompts Current();
};
std::u16string KeyTooltipText(KeyId k, const KeyAssignment& record, const MacroTitles& macros,
                              const TooltipPrompts& prompts);
std::u16string GKeyTooltipText(int gPosition, const KeyAssignment& record,
                               const MacroTitles& macros, const TooltipPrompts& prompts);

}  // namespace raderu
