/*
 * Builds the words and number formats radeructl prints. Key, profile, effect, media and function
 * names come from the language file through FromLanguage, with an English fallback.
 * DescribeAssignment switches on the assignment type and prints a plain number wherever a value
 * lies outside the known tables. Record numbers go through RecordKey to a key, then to
 * KeyDisplayName.
 */
#include "ctl/Describe.h"

#include <array>
#include <cstdio>

#include "ctl/Json.h"
#include "keycodes/KeyLists.h"
#include "keycodes/KeyNames.h"
#include "platform/LangText.h"
#include "platform/TextCodec.h"

namespace raderu::ctl {
namespace {

// Indexed by the raw type number; AssignmentTypeName gives "unknown" from 9 up.
constexpr std::array<std::string_view, 9> kTypeNames = {
    "default", "disabled", "key", "launch", "macro", "stop macro", "text", "media", "function"};

std::u16string Words(std::string_view ascii) {
  return AsciiToUtf16(ascii);
}

std::u16string Number(int64_t value) {
  return AsciiToUtf16(std::to_string(value));
}

std::u16string MacroText(uint32_t macroId, const MacroList& macros) {
  std::u16string text = u"macro " + Number(macroId);
  for (const MacroRecord& macro : macros) {
    // The first macro with that identifier names it, e.g. macro 3 "Copy"; with none, the
    // identifier is still printed.
    if (macro.macroId == macroId) return text + u" " + Utf8ToUtf16(QuotedText(MacroName(macro)));
  }
  return text + u" (no such macro)";
}

}  // namespace

// A text of the language file as radeructl prints it: `english` when the file has none
// (missing or empty file or key), and control characters shown as \xNN so that a crafted
// file cannot steer the terminal.
std::u16string FromLanguage(std::u16string_view text, std::u16string_view english) {
  // "#Error" counts as a missing text, so the English fallback shows instead.
  if (text.empty() || text == u"#Error") return std::u16string(english);
  std::u16string shown;
  for (const char16_t c : text) {
    // C0 controls, DEL and the C1 range 0x80-0x9F are escaped: ESC (0x1B) prints as \x1B.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02X", static_cast<unsigned>(c));
      shown += AsciiToUtf16(escaped.data());
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string_view AssignmentTypeName(uint16_t type) {
  return type < kTypeNames.size() ? kTypeNames[type] : "unknown";
}

KeyId RecordKey(int record) {
  // Catalogue rows come first, then a block of G key records; any other record has no key and
  // gives 0.
  if (record >= 0 && record < kCatalogueRowCount) {
    return KeyIdOfRow(static_cast<uint16_t>(record));
  }
  if (record >= kGKeyRecordBase && record < kGKeyRecordBase + kGKeyRecordCount) {
    return static_cast<KeyId>(kFirstGKey + (record - kGKeyRecordBase));
  }
  return 0;
}

std::u16string RecordKeyName(int record) {
  const KeyId key = RecordKey(record);
  return key != 0 ? KeyDisplayName(key) : std::u16string();
}

std::u16string KeyDisplayName(KeyId key) {
  if (!IsGKey(key)) return FromLanguage(KeyName(key), Words("key " + Hex(key, 3)));
  const int c = key - kFirstGKey;
  constexpr int kGKeysPerBank = kGKeyCount / 2;
  // c counts from the first G key, and each bank holds half of them: with 18 G keys, c = 10 is G2
  // (bank B).
  return u"G" + Number(c % kGKeysPerBank + 1) + (c < kGKeysPerBank ? u" (bank A)" : u" (bank B)");
}

std::u16string DescribeAssignment(const KeyAssignment& assignment, const MacroList& macros,
                                  std::u16string_view text) {
  const uint32_t value = assignment.value;
  switch (static_cast<AssignmentType>(assignment.type)) {
    case AssignmentType::kDefault:
    case AssignmentType::kDisabled:
    case AssignmentType::kStopMacro:
      return Words(AssignmentTypeName(assignment.type));
    case AssignmentType::kKey:
      // A value that does not fit a 16-bit KeyId is printed as a number rather than cut short.
      return value <= 0xFFFF ? KeyDisplayName(static_cast<KeyId>(value)) : u"key " + Number(value);
    case AssignmentType::kLaunch:
      return u"launch " + Utf8ToUtf16(QuotedText(text));
    case AssignmentType::kMacro:
      return MacroText(value, macros);
    case AssignmentType::kTextBlock:
      return u"text " + Utf8ToUtf16(QuotedText(text));
    case AssignmentType::kMedia:
      return value < kMediaCount
                 ? FromLanguage(MediaName(static_cast<int>(value)), u"media " + Number(value))
                 : u"media " + Number(value);
    case AssignmentType::kKeyboardFunction:
      return value < kKeyboardFunctionCount
                 ? FromLanguage(KeyboardFunctionName(static_cast<int>(value)),
                                u"function " + Number(value))
                 : u"function " + Number(value);
  }
  // A type outside the enumerators falls out of the switch and is printed as its number.
  return u"type " + Number(assignment.type);
}

std::u16string ProfileName(int profile) {
  // Profiles are 0-2 here and named from 1: profile 0 reads PROFILE_1, or "Profile 1" without it.
  if (profile < 0 || profile > 2) return {};
  return FromLanguage(LangText("PROFILE_" + std::to_string(profile + 1)),
                      u"Profile " + Number(profile + 1));
}

std::u16string EffectName(int effect) {
  return FromLanguage(GetModeText(std::to_string(effect), CurrentLanguageIndex()),
                      u"effect " + Number(effect));
}

std::string_view MacroActionName(uint16_t action) {
  return action == static_cast<uint16_t>(MacroAction::kRelease) ? "release" : "press";
}

std::string Hex(uint32_t value, int digits) {
  std::array<char, 16> buffer{};
  // The * width takes digits, zero-padded: Hex(0x2A, 3) gives "0x02A"; a wider value keeps all its
  // digits.
  std::snprintf(buffer.data(), buffer.size(), "0x%0*X", digits, value);
  return buffer.data();
}

std::string ColourHex(uint32_t colour) {
  std::array<char, 8> buffer{};
  // Red comes from the low byte, the reverse of HexColour's reading: 0x0080FF prints as "FF8000".
  std::snprintf(buffer.data(), buffer.size(), "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return buffer.data();
}

std::string QuotedText(std::u16string_view text) {
  return JsonString(text);
}

}  // namespace raderu::ctl
