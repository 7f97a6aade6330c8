#pragma once
// Display names of keys and of the key lists, read from the current language file on every
// call (the language can change while the program runs).
#include <cstddef>
#include <cstdint>
#include <string>

#include "keycodes/KeyCatalogue.h"

namespace raderu {

// The buffer size every caller of the key-name lookup uses.
inline constexpr size_t kKeyNameCapacity = 260;

// Writes the display name of k into buffer: cut to capacity − 1 units and terminated.
// A key without a text key, or whose language text is empty, is named by the "UNKNOWN_KEY"
// text used as a format with k as its argument. Returns the units written before the
// terminator; a capacity of 0 writes nothing.
size_t KeyName(KeyId k, char16_t* buffer, size_t capacity);
// The same as a string of at most kKeyNameCapacity − 1 units.
std::u16string KeyName(KeyId k);

// The language text of the key at list position p; empty when no row has p or its text key
// is empty.
std::u16string NameAtListPosition(uint16_t p);

// Names of the entries of the media, keyboard function and mouse choice lists.
std::u16string MediaName(int mediaIndex);
std::u16string KeyboardFunctionName(int functionIndex);
std::u16string MouseChoiceName(int choice);

}  // namespace raderu
