/*
 * Turns keys and list entries into display names in the current language through their text keys.
 * KeyName falls back to an unknown-key text holding the key number and cuts names to
 * kKeyNameCapacity − 1 characters; the other lookups give an empty string when there is no text
 * key.
 */
#include "keycodes/KeyNames.h"

#include <algorithm>

#include "keycodes/KeyLists.h"
#include "platform/LangText.h"
#include "platform/TextFormat.h"

namespace raderu {
namespace {

std::u16string TextOf(std::string_view textKey) {
  return GetLangText(textKey, CurrentLanguageIndex());
}

std::u16string UnknownKeyName(KeyId k) {
  std::u16string name = FormatText(TextOf("UNKNOWN_KEY"), {static_cast<int64_t>(k)});
  // The name is formed in a work buffer of the usual key-name size.
  if (name.size() >= kKeyNameCapacity) name.resize(kKeyNameCapacity - 1);
  return name;
}

}  // namespace

// Capacity 1 yields just the terminator; the return is the count copied, not the full name length.
size_t KeyName(KeyId k, char16_t* buffer, size_t capacity) {
  if (buffer == nullptr || capacity == 0) return 0;
  const std::u16string name = KeyName(k);
  const size_t length = std::min(name.size(), capacity - 1);
  std::copy_n(name.data(), length, buffer);
  buffer[length] = u'\0';
  return length;
}

std::u16string KeyName(KeyId k) {
  const std::string_view textKey = KeyInfoOf(k).textKey;
  std::u16string name = textKey.empty() ? std::u16string() : TextOf(textKey);
  // Both an empty text key and a text key with no text in the language give the unknown-key name.
  if (name.empty()) return UnknownKeyName(k);
  if (name.size() >= kKeyNameCapacity) name.resize(kKeyNameCapacity - 1);
  return name;
}

std::u16string NameAtListPosition(uint16_t p) {
  // A position without a key gives key 0, whose empty row leads to an empty string.
  const std::string_view textKey = KeyInfoOf(KeyAtListPosition(p)).textKey;
  return textKey.empty() ? std::u16string() : TextOf(textKey);
}

std::u16string MediaName(int mediaIndex) {
  const KeyId key = MediaAt(mediaIndex).key;
  return key != 0 ? KeyName(key) : std::u16string();
}

std::u16string KeyboardFunctionName(int functionIndex) {
  const std::string textKey = KeyboardFunctionTextKey(functionIndex);
  return textKey.empty() ? std::u16string() : TextOf(textKey);
}

std::u16string MouseChoiceName(int choice) {
  const std::string_view textKey = MouseChoiceAt(choice).textKey;
  return textKey.empty() ? std::u16string() : TextOf(textKey);
}

}  // namespace raderu
