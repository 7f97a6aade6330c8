/*
 * Checks the two-way mapping between key ids and three-part device codes, each a device class plus
 * two bytes. One table drives DecodeDeviceCode from codes to keys. A second drives MacroEventCode
 * from keys to codes. A third walks every catalogue row, encoding and then decoding each key. It
 * expects the key itself back, or the first key that owns the same code. A result of 0, or the
 * all-zero code, marks an input with no counterpart.
 */
#include "keycodes/DeviceCode.h"

#include <gtest/gtest.h>

#include <vector>

namespace raderu {
namespace {

TEST(DeviceCode, Decode) {
  struct Case {
    DeviceCode code;
    KeyId expected;
  };
  // Class 2 splits by b1. With b1 0x01, b2 is a modifier bit mask, so 0x22 decodes to 0x02A as
  // KeyOfModifierBits does. With b1 0x02, b2 is a key code, and unused codes such as 0x00 or 0xF1
  // give 0. Classes 0, 5 and 7 give 0 in every listed case.
  for (const Case& c : std::vector<Case>{
           {{1, 0x01, 0x01}, 0x171}, {{1, 0x01, 0x02}, 0x172}, {{1, 0x01, 0x04}, 0x173},
           {{1, 0x05, 0x01}, 0x161}, {{1, 0x05, 0xFF}, 0x162}, {{1, 0x01, 0x03}, 0},
           {{1, 0x05, 0x02}, 0},     {{1, 0x02, 0x01}, 0},     {{2, 0x02, 0x04}, 0x01E},
           {{2, 0x02, 0x48}, 0x045}, {{2, 0x02, 0xC0}, 0x130}, {{2, 0x02, 0x00}, 0},
           {{2, 0x02, 0x81}, 0},     {{2, 0x02, 0xF1}, 0},     {{2, 0x01, 0x22}, 0x02A},
           {{2, 0x07, 0x80}, 0x15C}, {{2, 0x01, 0x00}, 0},     {{3, 0xE9, 0x00}, 0x130},
           {{3, 0x23, 0x02}, 0x132}, {{3, 0x34, 0x12}, 0},     {{3, 0x00, 0x00}, 0},
           {{4, 0x81, 0x00}, 0x15E}, {{4, 0x83, 0x00}, 0x163}, {{4, 0x84, 0x00}, 0},
           {{4, 0x81, 0x01}, 0},     {{6, 0xA2, 0x01}, 0x200}, {{6, 0xA2, 0x12}, 0x211},
           {{6, 0xA2, 0x00}, 0},     {{6, 0xA2, 0x13}, 0},     {{6, 0xA1, 0x01}, 0},
           {{0, 0x02, 0x04}, 0},     {{5, 0x01, 0x01}, 0},     {{7, 0x02, 0x04}, 0},
       }) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.code.deviceClass) << " " << int(c.code.b1) << " " << int(c.code.b2));
    EXPECT_EQ(DecodeDeviceCode(c.code.deviceClass, c.code.b1, c.code.b2), c.expected);
  }
}

TEST(DeviceCode, MacroEventCodes) {
  struct Case {
    KeyId key;
    DeviceCode expected;
  };
  // Keys with no event form map to {0, 0, 0}. These include 0x000, 0x09D (no key) and the G key
  // 0x200.
  for (const Case& c : std::vector<Case>{
           {0x01D, {2, 0x01, 0x01}}, {0x036, {2, 0x01, 0x20}}, {0x15C, {2, 0x01, 0x80}},
           {0x136, {2, 0x02, 0xE5}},  // right Shift is a modifier only as 0x036
           {0x01E, {2, 0x02, 0x04}}, {0x130, {2, 0x02, 0xC0}}, {0x17C, {2, 0x02, 0xD5}},
           {0x171, {1, 0x01, 0x01}}, {0x172, {1, 0x01, 0x02}}, {0x173, {1, 0x01, 0x04}},
           {0x161, {1, 0x05, 0x01}}, {0x162, {1, 0x05, 0xFF}}, {0x15E, {4, 0x81, 0x00}},
           {0x163, {4, 0x83, 0x00}}, {0x16E, {0, 0x00, 0x00}}, {0x054, {0, 0x00, 0x00}},
           {0x000, {0, 0x00, 0x00}}, {0x09D, {0, 0x00, 0x00}}, {0x200, {0, 0x00, 0x00}},
       }) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(MacroEventCode(c.key), c.expected);
  }
}

TEST(DeviceCode, EveryKeyWithAnEventFormDecodesToTheFirstKeyOfItsCode) {
  for (uint16_t row = 0; row < kCatalogueRowCount; ++row) {
    const KeyId k = KeyIdOfRow(row);
    if (!IsCatalogueKey(k)) continue;
    SCOPED_TRACE(k);
    const DeviceCode code = MacroEventCode(k);
    const KeyId back = DecodeDeviceCode(code.deviceClass, code.b1, code.b2);
    // Class 0 means the key has no event form, so decoding its code must give no key.
    if (code.deviceClass == 0) {
      EXPECT_EQ(back, 0);
    } else if (ModifierBitOf(k) != 0) {
      EXPECT_EQ(back, k);
    } else {
      // Other keys decode to the first row holding their device code. For 0x146 that row is 0x045,
      // and for 0x136 it is 0x036.
      EXPECT_EQ(back, KeyOfCode(CodeKind::Key, KeyInfoOf(k).deviceCode));
      // Only Break (Pause's code) and the second right Shift come back as another key.
      if (k != 0x146 && k != 0x136) {
        EXPECT_EQ(back, k);
      }
    }
  }
}

}  // namespace
}  // namespace raderu
