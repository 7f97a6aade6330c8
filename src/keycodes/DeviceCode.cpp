#include "keycodes/DeviceCode.h"

namespace raderu {

KeyId KeyOfKeyboardUsage(uint8_t usage) {
  const KeyId k = KeyOfCode(CodeKind::Key, usage);
  // The catalogue's system and mouse codes (0x81–0x83, 0xF1–0xF8) are other keyboard usages
  // on the wire (0x81 is a volume key there); read as Power or a mouse button they would be
  // written back as something the keyboard was never told.
  return ClassifyKey(k).keyClass == KeyClass::Key ? k : 0;
}

KeyId DecodeDeviceCode(uint8_t deviceClass, uint8_t b1, uint8_t b2) {
  switch (deviceClass) {
    case 1:
      if (b1 == 0x01) {
        if (b2 == 0x01) return 0x171;
        if (b2 == 0x02) return 0x172;
        if (b2 == 0x04) return 0x173;
      } else if (b1 == 0x05) {
        if (b2 == 0x01) return 0x161;
        if (b2 == 0xFF) return 0x162;
      }
      return 0;
    case 2:
      return b1 == 0x02 ? KeyOfKeyboardUsage(b2) : KeyOfModifierBits(b2);
    case 3:
      return KeyOfCode(CodeKind::Consumer, b1 + 256u * b2);
    case 4:
      return KeyOfCode(CodeKind::System, b1 + 256u * b2);
    case 6: {
      // Only the 18 G keys exist; other numbers would land on records of other keys.
      const KeyId k = static_cast<KeyId>(kFirstGKey - 1 + b2);
      return b1 == 0xA2 && IsGKey(k) ? k : 0;
    }
    default:
      return 0;
  }
}

DeviceCode MacroEventCode(KeyId k) {
  if (const uint8_t bit = ModifierBitOf(k); bit != 0) return {2, 0x01, bit};
  const uint8_t c = KeyInfoOf(k).deviceCode;
  switch (c) {
    case 0x00:
    case 0xFF:
      return {0, 0x00, 0x00};
    case 0x81:
    case 0x82:
    case 0x83:
      return {4, c, 0x00};
    case 0xF1:
      return {1, 0x01, 0x01};
    case 0xF2:
      return {1, 0x01, 0x02};
    case 0xF3:
      return {1, 0x01, 0x04};
    case 0xF4:
      return {1, 0x05, 0x01};
    case 0xF5:
      return {1, 0x05, 0xFF};
    default:
      // 0xF6–0xF8 are mouse codes no catalogue key carries; they have no event form.
      if (c >= 0xF6 && c <= 0xF8) return {0, 0x00, 0x00};
      return {2, 0x02, c};
  }
}

}  // namespace raderu
