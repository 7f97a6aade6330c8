#pragma once
// Little-endian fields of the byte layouts the program reads and writes (reports, profile
// files, macro areas): always byte by byte, whatever the host's order. Always inlined: they
// are called per field of thousands of records, and checked builds would otherwise keep them
// as calls.
#include <cstdint>

namespace raderu {

[[gnu::always_inline]] inline uint16_t ReadU16LE(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
[[gnu::always_inline]] inline uint32_t ReadU32LE(const uint8_t* p) {
  return ReadU16LE(p) | (uint32_t{ReadU16LE(p + 2)} << 16);
}
[[gnu::always_inline]] inline void WriteU16LE(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value & 0xFF);
  p[1] = static_cast<uint8_t>(value >> 8);
}
[[gnu::always_inline]] inline void WriteU32LE(uint8_t* p, uint32_t value) {
  WriteU16LE(p, static_cast<uint16_t>(value));
  WriteU16LE(p + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace raderu
