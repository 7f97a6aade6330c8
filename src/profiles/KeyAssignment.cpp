/*
 * Resetting fills records with default KeyAssignment values, then writes each G-key record's code
 * into its aux field.
 */
#include "profiles/KeyAssignment.h"

#include <algorithm>

namespace raderu {
namespace {

void SetGCodes(AssignmentBlock block) {
  for (int c = 0; c < kGKeyRecordCount; ++c) block[kGKeyRecordBase + c].aux = GCodeOf(c);
}

}  // namespace

uint16_t GCodeOf(int c) {
  if (c < 0 || c >= kGKeyRecordCount) return 0;
  // Records 0–8 get 0x0301–0x0309, and from 9 on the codes count up from 0x1301: record 10 gives
  // 0x1302.
  return static_cast<uint16_t>(c < 9 ? 0x0301 + c : 0x1301 + (c - 9));
}

uint16_t GCodeOfRecord(int recordIndex) {
  return GCodeOf(recordIndex - kGKeyRecordBase);
}

void ResetAllBlocks(AllAssignments records) {
  std::fill(records.begin(), records.end(), KeyAssignment{});
  SetGCodes(records.first<kRecordsPerBlock>());
}

void ResetBlock(AssignmentBlock block) {
  std::fill(block.begin(), block.end(), KeyAssignment{});
  SetGCodes(block);
}

}  // namespace raderu
