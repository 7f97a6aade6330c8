#pragma once
// The small constant lists around the key catalogue: consumer usages, the multimedia
// functions, the keyboard's own functions and the mouse choices of the key setting dialog.
#include <cstdint>
#include <string>
#include <string_view>

#include "keycodes/KeyCatalogue.h"

namespace raderu {

// Consumer function number p (device code 0xC0 + p) → USB HID consumer-page usage; 0 for
// numbers without one (18–31) and outside the table.
inline constexpr int kConsumerUsageCount = 32;
uint16_t ConsumerUsage(int p);
// The first consumer function number whose usage is `usage`; −1 when none.
int ConsumerFunctionOfUsage(uint32_t usage);

// The multimedia functions, in the order multimedia assignments number them.
inline constexpr int kMediaCount = 18;
struct MediaEntry {
  KeyId key;
  uint16_t usage;
  std::string_view textKey;
};
// Entry `index` (0–17); an all-zero entry outside the list.
const MediaEntry& MediaAt(int index);
// The media index of a consumer usage; −1 when the list has none.
int MediaIndexOfUsage(uint32_t usage);
bool IsMediaKey(KeyId k);

// The keyboard's own functions (assignment type 8), named "FUNC_KEY_DESC1" … "FUNC_KEY_DESC11".
inline constexpr int kKeyboardFunctionCount = 11;
// The text key of function `index` (0–10); empty outside the list.
std::string KeyboardFunctionTextKey(int index);

// The mouse actions of the key setting dialog: left, right, middle button, wheel up, down.
inline constexpr int kMouseChoiceCount = 5;
struct MouseChoice {
  KeyId key;
  std::string_view textKey;
};
const MouseChoice& MouseChoiceAt(int index);
// The position of a mouse key in the choice list; −1 for other keys.
int MouseChoiceOf(KeyId k);

}  // namespace raderu
