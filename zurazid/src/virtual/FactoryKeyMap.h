#pragma once
// The factory default key map of the virtual keyboard: a 104-key keyboard with nine G keys
// in two banks.
#include <array>
#include <cstdint>
#include <span>

namespace zurazid::vkb {

// One main key at its position: the key (set-1 scan code, + 0x100 for E0 keys) and its
// key-map entry: 02 02 usage for a key, 02 01 bit for a modifier.
struct FactoryKey {
  uint16_t keyId;
  uint8_t entryClass;
  uint8_t b1;
  uint8_t b2;
};

inline constexpr size_t kMainKeyCount = 104;
inline constexpr size_t kGKeyCount = 18;

// The main keys in position order (positions 0-103).
std::span<const FactoryKey, kMainKeyCount> FactoryMainKeys();

// 126 entries: positions 0-103 the main keys, 104-121 the G keys 1-18 (06 A2 n),
// 122-123 05 00 00, 124-125 00 00 00.
std::array<uint8_t, 378> FactoryDefaultKeyMap();

}  // namespace zurazid::vkb
