#pragma once
// The three-byte code (class, b1, b2) by which the keyboard names a key, a mouse action, a
// consumer function, a system function or a G key, in macro events and in key-map entries.
#include <cstdint>

#include "keycodes/KeyCatalogue.h"

namespace raderu {

struct DeviceCode {
  uint8_t deviceClass = 0;  // 0 nothing, 1 mouse, 2 keyboard, 3 consumer, 4 system, 6 G key
  uint8_t b1 = 0;
  uint8_t b2 = 0;
  bool operator==(const DeviceCode&) const = default;
};

// The key of a keyboard usage (class 2, b1 2): the first catalogue key with that code, when
// the catalogue files it as a keyboard key; 0 otherwise.
KeyId KeyOfKeyboardUsage(uint8_t usage);

// The key a code names; 0 when it names nothing the catalogue knows.
KeyId DecodeDeviceCode(uint8_t deviceClass, uint8_t b1, uint8_t b2);

// The code of a key in a macro event: modifiers as modifier bits, mouse buttons and the wheel
// as mouse codes, system keys as system codes, keys without a code as 0 0 0, and every other
// key (media keys too) as its keyboard code.
DeviceCode MacroEventCode(KeyId k);

}  // namespace raderu
