#include "keycodes/NativeKey.h"

#include <array>

#include "keycodes/KeyCatalogue.h"

namespace raderu {
namespace {

constexpr uint32_t kX11KeycodeOffset = 8;  // X11 keycode = evdev code + 8

struct EvdevKey {
  uint16_t evdev;
  KeyId key;
};

// Keys whose set-1 code is not their evdev code (the kernel's x86 translation). Windows
// reports Pause as 0x45 and Num Lock as 0x45 with the extended flag.
constexpr EvdevKey kTranslatedKeys[] = {
    {69, 0x145},   // Num Lock
    {89, 0x073},   // Ro
    {92, 0x079},   // Henkan
    {93, 0x070},   // Katakana/Hiragana
    {94, 0x07B},   // Muhenkan
    {96, 0x11C},   // keypad Enter
    {97, 0x11D},   // right Ctrl
    {98, 0x135},   // keypad /
    {99, 0x137},   // Print Screen (also with Alt held)
    {100, 0x138},  // right Alt
    {102, 0x147},  // Home
    {103, 0x148},  // Up
    {104, 0x149},  // Page Up
    {105, 0x14B},  // Left
    {106, 0x14D},  // Right
    {107, 0x14F},  // End
    {108, 0x150},  // Down
    {109, 0x151},  // Page Down
    {110, 0x152},  // Insert
    {111, 0x153},  // Delete
    {113, 0x120},  // Mute
    {114, 0x12E},  // Volume −
    {115, 0x130},  // Volume +
    {116, 0x15E},  // Power
    {119, 0x045},  // Pause
    {121, 0x07E},  // keypad comma (Brazil)
    {122, 0x072},  // Hangul
    {123, 0x071},  // Hanja
    {124, 0x07D},  // Yen
    {125, 0x15B},  // left Windows
    {126, 0x15C},  // right Windows
    {127, 0x15D},  // Menu (App)
    {128, 0x168},  // browser Stop
    {140, 0x121},  // Calculator
    {142, 0x15F},  // Sleep
    {143, 0x163},  // Wake
    {144, 0x16B},  // My Computer
    {155, 0x16C},  // Mail
    {156, 0x166},  // Favorites
    {158, 0x16A},  // Back
    {159, 0x169},  // Forward
    {163, 0x119},  // Next track
    {164, 0x122},  // Play/Pause
    {165, 0x110},  // Previous track
    {166, 0x124},  // Stop
    {171, 0x16D},  // Media Select
    {172, 0x132},  // WWW Home
    {173, 0x167},  // Refresh
    {183, 0x064},  // F13
    {217, 0x165},  // Search
};

constexpr std::array<KeyId, 256> BuildEvdevTable() {
  std::array<KeyId, 256> table{};
  // The main block: evdev code and set-1 code are the same.
  for (uint16_t code = 1; code <= 83; ++code) table[code] = code;
  for (uint16_t code : {86, 87, 88}) table[code] = code;
  for (const EvdevKey& k : kTranslatedKeys) table[k.evdev] = k.key;
  return table;
}

constexpr std::array<KeyId, 256> kEvdevKeys = BuildEvdevTable();

uint64_t LParamOfScanCode(uint32_t scanWithExtendedFlag) {
  return static_cast<uint64_t>(scanWithExtendedFlag & 0x1FF) << 16;
}

}  // namespace

std::optional<NativeKeyMessage> KeyMessageOfX11Keycode(uint32_t keycode) {
  if (keycode < kX11KeycodeOffset) return std::nullopt;
  const uint32_t evdev = keycode - kX11KeycodeOffset;
  if (evdev >= kEvdevKeys.size() || kEvdevKeys[evdev] == 0) return std::nullopt;
  const KeyId key = kEvdevKeys[evdev];
  return NativeKeyMessage{KeyInfoOf(key).virtualKey, LParamOfScanCode(key)};
}

NativeKeyMessage KeyMessageOfWindowsScanCode(uint32_t scanCode, uint32_t virtualKey) {
  return NativeKeyMessage{virtualKey, LParamOfScanCode(scanCode)};
}

std::optional<NativeKeyMessage> KeyMessageOfNativeKey(uint32_t nativeScanCode,
                                                      uint32_t nativeVirtualKey) {
#ifdef _WIN32
  return KeyMessageOfWindowsScanCode(nativeScanCode, nativeVirtualKey);
#else
  (void)nativeVirtualKey;  // an X11 keysym, not a Windows virtual key
  return KeyMessageOfX11Keycode(nativeScanCode);
#endif
}

}  // namespace raderu
