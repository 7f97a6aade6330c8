/*
 * Builds the tooltip of a key or G button from its assignment record. The text starts with the
 * key's name, or with "G" and the 1-based position. If the record's type is not the default one,
 * it adds the set prompt and a prompt for the type, then the assigned key name, macro name, media
 * key name or function text, and a closing parenthesis. The prompts come in a TooltipPrompts
 * bundle. Callers that draw many buttons read it once and pass it in, while the short overloads
 * read it only for assigned records. The result is cut to kTooltipMaxLength.
 */
#include "keys/KeyTooltip.h"

#include <string_view>

#include "keycodes/KeyLists.h"
#include "keycodes/KeyNames.h"
#include "platform/LangText.h"
#include "platform/TextFormat.h"

namespace raderu {
namespace {

// Returns the first title with a matching id. An id with no matching title gives an empty name.
std::u16string MacroNameOf(uint32_t macroId, const MacroTitles& macros) {
  for (const MacroTitle& macro : macros) {
    if (macro.id == macroId) return macro.name;
  }
  return {};
}

// "FUNC_KEY_DESC" followed by the function's number (value + 1), whatever the value: a
// number without a text gives the language file's answer for a missing key.
std::u16string FunctionText(uint32_t value) {
  // The addition is done in unsigned 32 bits, so a value of 2 gives "FUNC_KEY_DESC3" and
  // 0xFFFFFFFF wraps round to "FUNC_KEY_DESC0".
  const std::u16string key =
      FormatText(u"FUNC_KEY_DESC%u", {static_cast<int64_t>(static_cast<uint32_t>(value + 1))});
  return GetLangText(std::u16string_view(key), CurrentLanguageIndex());
}

std::u16string TooltipText(std::u16string text, const KeyAssignment& record,
                           const MacroTitles& macros, const TooltipPrompts& prompts) {
  // A default-type record adds nothing, so the tooltip is the name alone.
  if (record.type != static_cast<uint16_t>(AssignmentType::kDefault)) {
    text += prompts.set;
    switch (static_cast<AssignmentType>(record.type)) {
      case AssignmentType::kKey:
        text += prompts.single;
        text += KeyName(static_cast<KeyId>(record.value));
        text += u')';
        break;
      case AssignmentType::kMacro:
        text += prompts.macro;
        text += MacroNameOf(record.value, macros);
        text += u')';
        break;
      case AssignmentType::kMedia:
        // A media index outside the list names no key: the unknown-key name of 0.
        text += prompts.media;
        text += KeyName(record.value < kMediaCount ? MediaAt(static_cast<int>(record.value)).key
                                                   : KeyId{0});
        text += u')';
        break;
      case AssignmentType::kKeyboardFunction:
        text += prompts.function;
        text += FunctionText(record.value);
        text += u')';
        break;
      default:  // 1, 3, 5, 6 and types the program never makes
        break;
    }
  }
  // The length is counted in UTF-16 code units, and anything past the limit is dropped.
  if (text.size() > kTooltipMaxLength) text.resize(kTooltipMaxLength);
  return text;
}

}  // namespace

MacroTitles TitlesOf(const MacroList& macros) {
  MacroTitles titles;
  titles.reserve(macros.size());
  for (const MacroRecord& macro : macros) titles.push_back({macro.macroId, MacroName(macro)});
  return titles;
}

TooltipPrompts TooltipPrompts::Current() {
  return {LangText("KEY_PROMPT_SET"), LangText("KEY_PROMPT_SINGLE"), LangText("KEY_PROMPT_MACRO"),
          LangText("KEY_PROMPT_MEDIA"), LangText("KEY_PROMPT_FUNCTION")};
}

std::u16string KeyTooltipText(KeyId k, const KeyAssignment& record, const MacroTitles& macros,
                              const TooltipPrompts& prompts) {
  return TooltipText(KeyName(k), record, macros, prompts);
}

std::u16string GKeyTooltipText(int gPosition, const KeyAssignment& record,
                               const MacroTitles& macros, const TooltipPrompts& prompts) {
  return TooltipText(FormatText(u"G%d", {static_cast<int64_t>(gPosition + 1)}), record, macros,
                     prompts);
}

// An unassigned key's tooltip is its name alone: no prompt is read for it.
std::u16string KeyTooltipText(KeyId k, const KeyAssignment& record, const MacroTitles& macros) {
  // Leaving the prompts empty for a type-0 record avoids reading any language text.
  return KeyTooltipText(k, record, macros,
                        record.type != 0 ? TooltipPrompts::Current() : TooltipPrompts{});
}

std::u16string GKeyTooltipText(int gPosition, const KeyAssignment& record,
                               const MacroTitles& macros) {
  return GKeyTooltipText(gPosition, record, macros,
                         record.type != 0 ? TooltipPrompts::Current() : TooltipPrompts{});
}

}  // namespace raderu
