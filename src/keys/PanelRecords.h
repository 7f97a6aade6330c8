#pragma once
// The keyboard panel's buttons besides the 104 main keys (keys/PanelKeys.h), and which record
// of the current profile's block each button shows.
#include <array>

#include "profiles/KeyAssignment.h"

namespace raderu {

// G1-G9 (G positions 0-8).
inline constexpr int kGKeyButtonCount = 9;
inline constexpr std::array<int, kGKeyButtonCount> kGKeyButtonControlIds{
    1000, 1001, 1002, 1003, 1004, 1140, 1141, 1142, 1143};
inline constexpr int kFnControlId = 1174;
inline constexpr int kFirstDKeyControlId = 1016;  // D1-D6: 1016-1021
inline constexpr int kDKeyCount = 6;
inline constexpr int kBankIndicatorControlId = 1128;  // "AB"
inline constexpr int kMacroButtonControlId = 1007;    // opens the dialog as G9 does
inline constexpr int kRestoreDefaultsControlId = 1138;

// G key c of the records: c = j in bank A, j + 9 in bank B (bank 0 = A).
constexpr int GKeyIndex(int gPosition, int bank) {
  return bank != 0 ? gPosition + kGKeyButtonCount : gPosition;
}
// The record that G position j stands for: 256 + c.
constexpr int GKeyRecordIndex(int gPosition, int bank) {
  return kGKeyRecordBase + GKeyIndex(gPosition, bank);
}
// The colour-view mark of G position j is kept in the `mark` field of record c, and that of
// main position i in record i: record indexes equal to button positions, so G position j
// and main position j (bank A) share one mark.
constexpr int GKeyMarkRecordIndex(int gPosition, int bank) {
  return GKeyIndex(gPosition, bank);
}
constexpr int MainKeyMarkRecordIndex(int position) {
  return position;
}

// The G position of a control id; -1 for any other control.
constexpr int GPositionOfControl(int controlId) {
  for (int j = 0; j < kGKeyButtonCount; ++j) {
    if (kGKeyButtonControlIds[static_cast<size_t>(j)] == controlId) return j;
  }
  return -1;
}

constexpr bool IsDKeyControl(int controlId) {
  return controlId >= kFirstDKeyControlId && controlId < kFirstDKeyControlId + kDKeyCount;
}

}  // namespace raderu
