#include "keycodes/KeyCatalogue.h"

#include <array>

#include "keycodes/KeyLists.h"

namespace raderu {
namespace {

struct ModifierBit {
  KeyId key;
  uint8_t bit;
};

// In bit order, so the first match of a bit mask is its lowest bit.
constexpr std::array<ModifierBit, 8> kModifiers = {{
    {0x01D, 0x01},  // left Ctrl
    {0x02A, 0x02},  // left Shift
    {0x038, 0x04},  // left Alt
    {0x15B, 0x08},  // left Windows
    {0x11D, 0x10},  // right Ctrl
    {0x036, 0x20},  // right Shift
    {0x138, 0x40},  // right Alt
    {0x15C, 0x80},  // right Windows
}};

bool InKeyRanges(KeyId k) {
  return k <= 0x07F || (k >= 0x100 && k <= 0x17F);
}

// The first row whose device code is `code`; an empty row (code 0) is row 0, i.e. no key.
// Every decoded macro event and key-map entry asks this, so the answers are tabled once.
KeyId FirstKeyWithCode(uint8_t code) {
  static const std::array<KeyId, 256> kFirstKey = [] {
    std::array<KeyId, 256> first{};
    std::array<bool, 256> seen{};
    for (uint16_t row = 0; row < kCatalogueRowCount; ++row) {
      const uint8_t c = CatalogueEntry(row).deviceCode;
      if (seen[c]) continue;
      seen[c] = true;
      first[c] = KeyIdOfRow(row);
    }
    return first;
  }();
  return kFirstKey[code];
}

}  // namespace

uint16_t CatalogueRow(KeyId k) {
  if (k < 0x100) return k;
  if (k < 0x200) return static_cast<uint16_t>((k - 128) % 256);
  return static_cast<uint16_t>(k - 256);
}

KeyId KeyIdOfRow(uint16_t row) {
  return row < 128 ? row : static_cast<KeyId>(row + 128);
}

const KeyInfo& KeyInfoOf(KeyId k) {
  // CatalogueEntry answers an all-zero row for any row without a key.
  return CatalogueEntry(InKeyRanges(k) ? CatalogueRow(k) : kCatalogueRowCount);
}

bool IsCatalogueKey(KeyId k) {
  const KeyInfo& info = KeyInfoOf(k);
  return !info.textKey.empty() || info.deviceCode != 0 || info.virtualKey != 0;
}

bool IsGKey(KeyId k) {
  return k >= kFirstGKey && k < kFirstGKey + kGKeyCount;
}

uint16_t ListPositionOf(KeyId k) {
  return KeyInfoOf(k).listPosition;
}

KeyId KeyAtListPosition(uint16_t p) {
  if (p >= kKeyChoiceCount) return 0;
  for (uint16_t row = 0; row < kCatalogueRowCount; ++row) {
    if (CatalogueEntry(row).listPosition == p) return KeyIdOfRow(row);
  }
  return 0;
}

KeyClassification ClassifyKey(KeyId k) {
  const uint8_t c = KeyInfoOf(k).deviceCode;
  if (c == 0x00 || c == 0xFF) return {KeyClass::None, 0};
  if (c >= 0x81 && c <= 0x83) return {KeyClass::System, c};
  if (c >= 0xF1 && c <= 0xF8) return {KeyClass::Mouse, c};
  return {KeyClass::Key, c};
}

KeyId KeyOfCode(CodeKind kind, uint32_t value) {
  switch (kind) {
    case CodeKind::Key:
      return value <= 0xFF ? FirstKeyWithCode(static_cast<uint8_t>(value)) : 0;
    case CodeKind::System:
      return value >= 0x81 && value <= 0x83 ? FirstKeyWithCode(static_cast<uint8_t>(value)) : 0;
    case CodeKind::Consumer: {
      const int p = ConsumerFunctionOfUsage(value);
      return p >= 0 ? FirstKeyWithCode(static_cast<uint8_t>(0xC0 + p)) : 0;
    }
  }
  return 0;
}

uint8_t ModifierBitOf(KeyId k) {
  // Asked for every key of every macro event encoded: answered from a table of the key
  // range rather than by a search.
  static constexpr std::array<uint8_t, 0x200> kBits = [] {
    std::array<uint8_t, 0x200> bits{};
    for (const ModifierBit& m : kModifiers) bits[m.key] = m.bit;
    return bits;
  }();
  return k < kBits.size() ? kBits[k] : 0;
}

KeyId KeyOfModifierBits(uint8_t bits) {
  for (const ModifierBit& m : kModifiers) {
    if (bits & m.bit) return m.key;
  }
  return 0;
}

KeyId KeyIdFromKeyMessage(uint32_t virtualKey, uint64_t lParam) {
  const auto scan = static_cast<KeyId>((lParam >> 16) & 0x1FF);
  KeyId k = scan;
  if (virtualKey != 0xFF && (scan & 0xFF) == 0) k = KeyOfVirtualKey(virtualKey);
  switch (k) {
    case 0x146:
      return 0x045;  // Pause, reported as Break while Ctrl is down
    case 0x054:
      return 0x137;  // Print Screen, reported as SysRq while Alt is down
    case 0x136:
      return 0x036;  // right Shift, reported with the extended flag
    default:
      return k;
  }
}

}  // namespace raderu
