/*
 * Builds the 64-byte control reports from a zeroed buffer, so bytes that are not set stay 0. The
 * checksum is computed over bytes 3-63.
 */
#include "device/ReportPacket.h"

#include <algorithm>

namespace raderu {

ReportPacket ReportPacket::Request(uint8_t command, uint8_t length, uint16_t address) {
  ReportPacket packet;
  packet.bytes[0] = kControlReportId;
  packet.bytes[3] = command;
  packet.bytes[4] = length;
  WriteU16LE(&packet.bytes[5], address);
  return packet;
}

ReportPacket ReportPacket::From(std::span<const uint8_t> data) {
  ReportPacket packet;
  std::copy_n(data.begin(), std::min(data.size(), kReportSize), packet.bytes.begin());
  return packet;
}

uint16_t ComputeChecksum(const ReportPacket& packet) {
  uint32_t sum = 0;
  // Starting at byte 3 leaves the report id and the checksum's own bytes out. 61 bytes of at most
  // 255 sum to at most 15555, so the cast to 16 bits never changes the value.
  for (size_t i = 3; i < kReportSize; ++i) sum += packet.bytes[i];
  return static_cast<uint16_t>(sum);
}

void StoreChecksum(ReportPacket& packet) {
  WriteU16LE(&packet.bytes[1], ComputeChecksum(packet));
}

}  // namespace raderu
