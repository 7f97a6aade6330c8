#pragma once
// Native key events of this desktop turned into the Windows key message the key-capture and
// macro-recording code understands (KeyIdFromKeyMessage): a virtual-key code and an lParam
// with the set-1 scan code in bits 16–23 and the extended-key (E0) flag in bit 24.
#include <cstdint>
#include <optional>

namespace raderu {

struct NativeKeyMessage {
  uint32_t virtualKey = 0;
  uint64_t lParam = 0;
  bool operator==(const NativeKeyMessage&) const = default;
};

// X11 (xcb) and Wayland report the evdev code + 8 as the native scan code. Covers every key
// of a 104/105-key keyboard, the Japanese, Korean and Brazilian extra keys, F13 and the
// multimedia, power and sleep keys. Nothing for a key the program has no KeyId for.
std::optional<NativeKeyMessage> KeyMessageOfX11Keycode(uint32_t keycode);

// Windows reports the scan code with the extended flag as bit 8, and the virtual key.
NativeKeyMessage KeyMessageOfWindowsScanCode(uint32_t scanCode, uint32_t virtualKey);

// The key message of a native key event of the desktop the program was built for.
std::optional<NativeKeyMessage> KeyMessageOfNativeKey(uint32_t nativeScanCode,
                                                      uint32_t nativeVirtualKey);

}  // namespace raderu
