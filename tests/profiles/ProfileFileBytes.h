#pragma once
// Profile files written byte by byte in the tests, independently of the program's encoder.
#include <cstdint>
#include <string>
#include <vector>

namespace raderu::test {

inline constexpr size_t kBlockBytes = 32832;
inline constexpr size_t kMacroBytes = 16512;

inline void PutU16At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  PutU16At(b, at, v & 0xFFFF);
  PutU16At(b, at + 2, v >> 16);
}
inline uint32_t U16At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8);
}
inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return U16At(b, at) | (U16At(b, at + 2) << 16);
}

// Byte 31 = the sum of bytes 0–30.
inline void FixChecksum(std::vector<uint8_t>& b) {
  uint32_t sum = 0;
  for (size_t i = 0; i < 31; ++i) sum += b[i];
  b[31] = static_cast<uint8_t>(sum);
}

// A well-formed file with n zeroed macro records and S bytes of string area, all records
// zero.
inline std::vector<uint8_t> ProfileBytes(uint16_t n = 0, uint32_t s = 0) {
  std::vector<uint8_t> b(kBlockBytes + kMacroBytes * n + s);
  PutU16At(b, 0, 0x4446);
  PutU16At(b, 2, 32);
  PutU16At(b, 4, 3);
  PutU16At(b, 6, 1);
  PutU32At(b, 8, static_cast<uint32_t>(b.size()));
  PutU16At(b, 12, 2048);
  PutU16At(b, 14, n);
  PutU32At(b, 16, s);
  FixChecksum(b);
  return b;
}

inline size_t RecordAt(int record) {
  return 64 + 16 * static_cast<size_t>(record);
}

inline void SetRecord(std::vector<uint8_t>& b, int record, uint16_t type, uint32_t value) {
  PutU16At(b, RecordAt(record), type);
  PutU32At(b, RecordAt(record) + 4, value);
}

// UTF-16LE units of an ASCII text, with its terminator.
inline std::vector<uint8_t> Utf16Z(std::string_view ascii) {
  std::vector<uint8_t> b;
  for (char c : ascii) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(0);
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

}  // namespace raderu::test
