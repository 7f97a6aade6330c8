#include "lighting/RippleSet.h"

namespace raderu::preview {
namespace {

constexpr int kLast = kGridColumns - 1;

// One row down; bit 7 drops off.
uint8_t Down(uint8_t bits) {
  return static_cast<uint8_t>(bits << 1);
}

// One row up; bit 0 drops off.
uint8_t Up(uint8_t bits) {
  return static_cast<uint8_t>(bits >> 1);
}

// Every column moves vertically by `shift` and also takes its right-hand neighbour's bits
// as they were, so the front moves one column to the left.
RippleSet::Plane SpreadLeft(const RippleSet::Plane& old, uint8_t (*shift)(uint8_t)) {
  RippleSet::Plane next;
  for (int j = 0; j < kLast; ++j) next[j] = shift(old[j]) | old[j + 1];
  next[kLast] = shift(old[kLast]);
  return next;
}

RippleSet::Plane SpreadRight(const RippleSet::Plane& old, uint8_t (*shift)(uint8_t)) {
  RippleSet::Plane next;
  next[0] = shift(old[0]);
  for (int j = 1; j <= kLast; ++j) next[j] = shift(old[j]) | old[j - 1];
  return next;
}

}  // namespace

void RippleSet::AddToAllPlanes(int column, uint8_t bits) {
  for (Plane& plane : planes_) plane[column] |= bits;
}

uint8_t RippleSet::ColumnUnion(int column) const {
  uint8_t bits = 0;
  for (const Plane& plane : planes_) bits |= plane[column];
  return bits;
}

void RippleSet::Propagate() {
  planes_[0] = SpreadLeft(planes_[0], Down);
  planes_[1] = SpreadRight(planes_[1], Down);
  planes_[2] = SpreadRight(planes_[2], Up);
  planes_[3] = SpreadLeft(planes_[3], Up);
}

void RippleSet::ShiftVertically() {
  for (int j = 0; j < kGridColumns; ++j) {
    planes_[0][j] = Down(planes_[0][j]);
    planes_[1][j] = Down(planes_[1][j]);
    planes_[2][j] = Up(planes_[2][j]);
    planes_[3][j] = Up(planes_[3][j]);
  }
}

}  // namespace raderu::preview
