#pragma once
// The 64-byte report that carries every command to the keyboard and every answer back.
//
//   byte 0     reportId   always 4
//   bytes 1-2  checksum   u16, low byte first: sum of bytes 3-63
//   byte 3     command
//   byte 4     length     payload bytes meant, or a command-specific count
//   bytes 5-6  address    u16, low byte first
//   byte 7     status     0 in a request; 0xFF / 0xFE in an answer report failure
//   bytes 8-63 payload    up to 56 bytes, unused bytes 0
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "platform/LittleEndian.h"

namespace raderu {

inline constexpr size_t kReportSize = 64;
inline constexpr size_t kPayloadOffset = 8;
inline constexpr size_t kMaxPayload = kReportSize - kPayloadOffset;  // 56
inline constexpr uint8_t kControlReportId = 4;
inline constexpr uint8_t kStatusFF = 0xFF;
inline constexpr uint8_t kStatusFE = 0xFE;

struct ReportPacket {
  std::array<uint8_t, kReportSize> bytes{};

  // A request in a zeroed buffer: report id 4, command, length, address, status 0. The
  // payload follows; StoreChecksum comes last.
  static ReportPacket Request(uint8_t command, uint8_t length, uint16_t address);
  // A packet from a caller's bytes: shorter input padded with zeros, longer cut to 64.
  static ReportPacket From(std::span<const uint8_t> data);

  uint8_t ReportId() const { return bytes[0]; }
  uint16_t Checksum() const { return ReadU16LE(&bytes[1]); }
  uint8_t Command() const { return bytes[3]; }
  uint8_t Length() const { return bytes[4]; }
  uint16_t Address() const { return ReadU16LE(&bytes[5]); }
  uint8_t Status() const { return bytes[7]; }
  std::span<uint8_t, kMaxPayload> Payload() {
    return std::span<uint8_t, kMaxPayload>(bytes.data() + kPayloadOffset, kMaxPayload);
  }
  std::span<const uint8_t, kMaxPayload> Payload() const {
    return std::span<const uint8_t, kMaxPayload>(bytes.data() + kPayloadOffset, kMaxPayload);
  }
};
static_assert(sizeof(ReportPacket) == kReportSize);
static_assert(std::is_trivially_copyable_v<ReportPacket>);

// Sum of the unsigned bytes 3-63, modulo 65536.
uint16_t ComputeChecksum(const ReportPacket& packet);
// Stores ComputeChecksum in bytes 1-2, low byte first.
void StoreChecksum(ReportPacket& packet);

}  // namespace raderu
