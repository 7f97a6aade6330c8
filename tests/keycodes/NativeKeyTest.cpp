/*
 * Checks the translation of native key events into the key messages Windows would send, and
 * through KeyIdFromKeyMessage into catalogue key ids. X11 turns a Linux evdev code into an X11
 * keycode, and KeyOfX11Keycode chains both steps, giving 0 when no message exists. The tests cover
 * single keys, rejected keycodes, and reaching every panel and media key from exactly one keycode.
 * They also cover the Windows scan-code entry and the current platform's own native entry point.
 */
#include "keycodes/NativeKey.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "keycodes/KeyCatalogue.h"
#include "keycodes/KeyLists.h"
#include "keys/PanelKeys.h"

namespace raderu {
namespace {

// X11 keycodes are evdev codes shifted by 8, so Esc at evdev 1 becomes keycode 9.
constexpr uint32_t X11(uint32_t evdev) {
  return evdev + 8;
}

KeyId KeyOfX11Keycode(uint32_t keycode) {
  const auto message = KeyMessageOfX11Keycode(keycode);
  return message ? KeyIdFromKeyMessage(message->virtualKey, message->lParam) : 0;
}

TEST(NativeKey, X11KeycodesGiveTheKeyMessagesWindowsWouldSend) {
  struct Case {
    const char* what;
    uint32_t evdev;
    KeyId key;
  };
  for (const Case& c : std::vector<Case>{
           {"Esc", 1, 0x001},
           {"A", 30, 0x01E},
           {"right Shift", 54, 0x036},
           {"keypad *", 55, 0x037},
           {"F10", 68, 0x044},
           {"Num Lock", 69, 0x145},
           {"Scroll Lock", 70, 0x046},
           {"keypad .", 83, 0x053},
           {"ISO extra key", 86, 0x056},
           {"F12", 88, 0x058},
           {"keypad Enter", 96, 0x11C},
           {"right Ctrl", 97, 0x11D},
           {"Print Screen", 99, 0x137},
           {"right Alt", 100, 0x138},
           {"Delete", 111, 0x153},
           {"Pause", 119, 0x045},
           {"left Windows", 125, 0x15B},
           {"Menu", 127, 0x15D},
           {"Mute", 113, 0x120},
           {"Volume +", 115, 0x130},
           {"Power", 116, 0x15E},
           {"Wake", 143, 0x163},
           {"My Computer", 144, 0x16B},
           {"Media Select", 171, 0x16D},
           {"Search", 217, 0x165},
           {"Ro", 89, 0x073},
           {"Yen", 124, 0x07D},
           {"Hangul", 122, 0x072},
           {"F13", 183, 0x064},
       }) {
    SCOPED_TRACE(c.what);
    const auto message = KeyMessageOfX11Keycode(X11(c.evdev));
    ASSERT_TRUE(message.has_value());
    // The message must carry the catalogue's virtual key, the id's low byte as the scan code in
    // bits 16–23, and the id's 0x100 bit as the extended flag in bit 24. For example, 0x11D gives
    // scan 0x1D with the flag set.
    EXPECT_EQ(message->virtualKey, KeyInfoOf(c.key).virtualKey);
    EXPECT_EQ((message->lParam >> 16) & 0xFF, c.key & 0xFFu);
    EXPECT_EQ((message->lParam >> 24) & 1, (c.key >> 8) & 1u);
    EXPECT_EQ(KeyIdFromKeyMessage(message->virtualKey, message->lParam), c.key);
  }
}

TEST(NativeKey, KeysTheProgramDoesNotKnowGiveNothing) {
  // These are keycodes below the offset of 8, evdev codes without an entry, and values from 256
  // up.
  for (uint32_t keycode : {0u, 7u, X11(0), X11(84), X11(101), X11(240), 256u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(keycode);
    EXPECT_FALSE(KeyMessageOfX11Keycode(keycode).has_value());
  }
}

TEST(NativeKey, EveryPanelKeyAndMediaKeyHasExactlyOneKeycode) {
  std::map<KeyId, int> keycodesOfKey;
  // Every keycode from 0 to 255 that yields a key must yield a catalogue key, and no key may be
  // reached twice. All 104 panel keys, every media key and 0x056 must then be reachable.
  for (uint32_t keycode = 0; keycode < 256; ++keycode) {
    const KeyId k = KeyOfX11Keycode(keycode);
    if (k == 0) continue;
    EXPECT_TRUE(IsCatalogueKey(k)) << keycode;
    ++keycodesOfKey[k];
  }
  for (const auto& [key, count] : keycodesOfKey) EXPECT_EQ(count, 1) << key;
  ASSERT_EQ(PanelKeyButtons().size(), 104u);
  for (const PanelKeyButton& b : PanelKeyButtons()) {
    EXPECT_EQ(keycodesOfKey.count(b.keyId), 1u) << b.keyId;
  }
  for (int i = 0; i < kMediaCount; ++i) EXPECT_EQ(keycodesOfKey.count(MediaAt(i).key), 1u) << i;
  EXPECT_EQ(keycodesOfKey.count(0x056), 1u);  // the 105th key
}

TEST(NativeKey, WindowsScanCodesCarryTheExtendedFlag) {
  // The id with its 0x100 bit goes straight into bits 16 and up, so 0x11D gives 0x011D0000 with
  // the extended flag included. A zero scan code falls back to the virtual key, and 0x10 gives
  // left Shift.
  const NativeKeyMessage rightCtrl = KeyMessageOfWindowsScanCode(0x11D, 0x11);
  EXPECT_EQ(rightCtrl.lParam, 0x011D0000u);
  EXPECT_EQ(KeyIdFromKeyMessage(rightCtrl.virtualKey, rightCtrl.lParam), 0x11D);
  const NativeKeyMessage shift = KeyMessageOfWindowsScanCode(0, 0x10);
  EXPECT_EQ(KeyIdFromKeyMessage(shift.virtualKey, shift.lParam), 0x02A);
}

TEST(NativeKey, ThisDesktopsNativeEvents) {
#ifdef _WIN32
  // Windows passes a scan-code id and a virtual key, while X11 passes a keycode and a keysym. Both
  // must resolve to Print Screen, 0x137.
  const auto message = KeyMessageOfNativeKey(0x137, 0x2C);
#else
  const auto message = KeyMessageOfNativeKey(X11(99), 0xFF61);  // the keysym is ignored
#endif
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(KeyIdFromKeyMessage(message->virtualKey, message->lParam), 0x137);
}

}  // namespace
}  // namespace raderu
