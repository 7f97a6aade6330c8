/*
 * Tests the 64-byte report packet. Byte 0 holds the report id (4 for requests) and bytes 1-2 hold
 * a little-endian checksum. The checksum is the sum of bytes 3 to 63: command, length, a
 * little-endian address, status, and the payload from byte 8. The tests also cover From, which
 * pads or cuts raw input to the report size, and CommandResult, which combines a transaction's
 * result with the answer's status byte into the command's result.
 */
#include "device/ReportPacket.h"

#include <gtest/gtest.h>

#include "device/TransactResult.h"

namespace raderu {
namespace {

TEST(ReportPacket, ChecksumOfTypicalRequests) {
  struct Case {
    ReportPacket packet;
    uint8_t low, high;
  };
  ReportPacket full = ReportPacket::Request(8, 56, 0x0474);
  // The payload is filled with 0xFF so that the sum is large enough to carry into the checksum's
  // high byte.
  for (uint8_t& b : full.Payload()) b = 0xFF;
  const Case cases[] = {
      {ReportPacket::Request(0, 0, 0), 0x00, 0x00},   // bytes 3-63 all zero
      {ReportPacket::Request(1, 0, 0), 0x01, 0x00},   // command 1
      {ReportPacket::Request(3, 44, 0), 0x2F, 0x00},  // command 3 reading 44 bytes
      // 8 + 56 + 0x74 + 0x04 + 56 x 0xFF = 0x3880: the sum carries into the high byte
      {full, 0x80, 0x38},
  };
  // Each case is taken by copy so that StoreChecksum can write into it.
  for (Case c : cases) {
    StoreChecksum(c.packet);
    EXPECT_EQ(c.packet.bytes[1], c.low) << int(c.packet.Command());
    EXPECT_EQ(c.packet.bytes[2], c.high) << int(c.packet.Command());
    EXPECT_EQ(c.packet.Checksum(), ComputeChecksum(c.packet));
  }
}

TEST(ReportPacket, ChecksumIgnoresReportIdAndChecksumBytes) {
  ReportPacket packet = ReportPacket::Request(2, 0, 0);
  packet.bytes[1] = 0x77;
  packet.bytes[2] = 0x88;
  // Bytes 1 and 2 hold junk, yet the sum is 2, the command alone; the report id byte is left out
  // as well.
  EXPECT_EQ(ComputeChecksum(packet), 2);
}

TEST(ReportPacket, RequestFieldsAreLittleEndian) {
  const ReportPacket packet = ReportPacket::Request(7, 42, 1092);
  EXPECT_EQ(packet.ReportId(), 4);
  EXPECT_EQ(packet.Command(), 7);
  EXPECT_EQ(packet.Length(), 42);
  EXPECT_EQ(packet.bytes[5], 0x44);  // 1092 = 0x0444
  EXPECT_EQ(packet.bytes[6], 0x04);
  EXPECT_EQ(packet.Address(), 1092);
  EXPECT_EQ(packet.Status(), 0);
}

TEST(ReportPacket, FromPadsShortInputAndCutsLongInput) {
  const std::vector<uint8_t> shortInput = {4, 1, 0, 1};
  const ReportPacket padded = ReportPacket::From(shortInput);
  EXPECT_EQ(padded.Command(), 1);
  // Four input bytes are kept, and every byte after them is zero.
  for (size_t i = 4; i < kReportSize; ++i) EXPECT_EQ(padded.bytes[i], 0) << i;

  std::vector<uint8_t> longInput(100);
  for (size_t i = 0; i < longInput.size(); ++i) longInput[i] = static_cast<uint8_t>(i);
  const ReportPacket cut = ReportPacket::From(longInput);
  // A 100-byte input is cut to the report size, so the last byte kept is input byte 63.
  EXPECT_EQ(cut.bytes[63], 63);
}

TEST(TransactResult, CommandLevelStatusMapping) {
  using R = TransactResult;
  struct Case {
    R transact;
    uint8_t status;
    R expected;
  };
  // Statuses 0 and 1 both stay kSuccess, while 0xFF and 0xFE become errors. A transaction that
  // already failed keeps its own result whatever the status byte holds.
  const Case cases[] = {
      {R::kSuccess, 0x00, R::kSuccess},        {R::kSuccess, 0x01, R::kSuccess},
      {R::kSuccess, 0xFF, R::kStatusFF},       {R::kSuccess, 0xFE, R::kStatusFE},
      {R::kNoAnswer, 0xFE, R::kNoAnswer},      {R::kNoKeyboard, 0xFF, R::kNoKeyboard},
      {R::kWriteRefused, 0, R::kWriteRefused},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandResult(c.transact, c.status), c.expected)
        << ToInt(c.transact) << " " << int(c.status);
  }
  // As plain numbers, status 0xFF becomes -102, 0xFE becomes -103, and a bad argument becomes
  // -201.
  EXPECT_EQ(ToInt(R::kStatusFF), -102);
  EXPECT_EQ(ToInt(R::kStatusFE), -103);
  EXPECT_EQ(ToInt(R::kBadArgument), -201);
}

}  // namespace
}  // namespace raderu
