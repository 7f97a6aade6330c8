/*
 * Tests the 16-byte key assignment record and the reset of record blocks: which records of a block
 * are G-key records, the code each gets, and that a reset clears every other record. Scribbled
 * fills every record with nonzero fields so that a reset, or its absence, shows.
 */
#include "profiles/KeyAssignment.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace raderu {
namespace {

TEST(KeyAssignment, GCodes) {
  // Eighteen G keys: indices 0 to 8 give 0x0301 to 0x0309, 9 to 17 give 0x1301 to 0x1309, while 18
  // and -1 give 0.
  EXPECT_EQ(GCodeOf(0), 0x0301);
  EXPECT_EQ(GCodeOf(8), 0x0309);
  EXPECT_EQ(GCodeOf(9), 0x1301);
  EXPECT_EQ(GCodeOf(17), 0x1309);
  EXPECT_EQ(GCodeOf(18), 0);
  EXPECT_EQ(GCodeOf(-1), 0);
  // GCodeOfRecord counts from record 256, so records 256 to 273 carry the eighteen codes.
  EXPECT_EQ(GCodeOfRecord(256), 0x0301);
  EXPECT_EQ(GCodeOfRecord(273), 0x1309);
  EXPECT_EQ(GCodeOfRecord(255), 0);
  EXPECT_EQ(GCodeOfRecord(274), 0);
}

TEST(KeyAssignment, RecordBytesAreLittleEndianInFieldOrder) {
  KeyAssignment a;
  a.type = 0x0102;
  a.aux = 0x0304;
  a.value = 0x05060708;
  a.mark = 0x090A0B0C;
  a.reserved = 0x0D0E0F10;
  std::array<uint8_t, 16> bytes{};
  // Copying the struct's memory checks its layout: 2+2+4+4+4 bytes in field order with no padding.
  std::memcpy(bytes.data(), &a, sizeof a);
  EXPECT_EQ(bytes, (std::array<uint8_t, 16>{0x02, 0x01, 0x04, 0x03, 0x08, 0x07, 0x06, 0x05, 0x0C,
                                            0x0B, 0x0A, 0x09, 0x10, 0x0F, 0x0E, 0x0D}));
}

std::array<KeyAssignment, kRecordCount> Scribbled() {
  std::array<KeyAssignment, kRecordCount> records;
  for (size_t i = 0; i < records.size(); ++i) {
    // value holds the record's own index, so an untouched record can be told by it.
    records[i] = {4, 7, static_cast<uint32_t>(i), 1, 9};
  }
  return records;
}

bool IsZero(const KeyAssignment& a) {
  return a.type == 0 && a.aux == 0 && a.value == 0 && a.mark == 0 && a.reserved == 0;
}

TEST(KeyAssignment, ResetAllBlocksGivesOnlyBlockZeroItsGCodes) {
  auto records = Scribbled();
  ResetAllBlocks(records);
  for (int i = 0; i < kRecordCount; ++i) {
    SCOPED_TRACE(i);
    const bool gKeyOfBlock0 = i >= kGKeyRecordBase && i < kGKeyRecordBase + kGKeyRecordCount;
    if (gKeyOfBlock0) {
      EXPECT_EQ(records[i].aux, GCodeOfRecord(i));
      EXPECT_EQ(records[i].type, 0);
      EXPECT_EQ(records[i].value, 0u);
    } else {
      EXPECT_TRUE(IsZero(records[i]));
    }
  }
}

TEST(KeyAssignment, ResetBlockTouchesOnlyItsBlock) {
  auto records = Scribbled();
  // The second block: records kRecordsPerBlock up to twice that, exclusive.
  ResetBlock(AllAssignments(records).subspan<kRecordsPerBlock, kRecordsPerBlock>());
  for (int i = 0; i < kRecordCount; ++i) {
    SCOPED_TRACE(i);
    const int inBlock = i - kRecordsPerBlock;
    if (inBlock < 0 || inBlock >= kRecordsPerBlock) {
      EXPECT_EQ(records[i].value, static_cast<uint32_t>(i));
    } else if (inBlock >= kGKeyRecordBase && inBlock < kGKeyRecordBase + kGKeyRecordCount) {
      EXPECT_EQ(records[i].aux, GCodeOfRecord(inBlock));
      EXPECT_EQ(records[i].mark, 0u);
    } else {
      EXPECT_TRUE(IsZero(records[i]));
    }
  }
}

}  // namespace
}  // namespace raderu
