#pragma once
// A ripple set of the effect preview: four bit planes with one byte per grid column, bit k of
// a byte being grid row k (bits 6 and 7 lie below the grid but are kept). Each plane moves its
// bits in one diagonal direction per tick, so a single lit cell grows into four diagonal
// fronts.
#include <array>
#include <cstdint>

#include "lighting/PreviewLayout.h"

namespace raderu::preview {

class RippleSet {
 public:
  static constexpr int kPlaneCount = 4;
  using Plane = std::array<uint8_t, kGridColumns>;

  void Clear() { planes_ = {}; }
  // Adds bits to one column of all four planes.
  void AddToAllPlanes(int column, uint8_t bits);
  // The OR of the four planes' bytes of one column.
  uint8_t ColumnUnion(int column) const;
  // P0 down and left, P1 down and right, P2 up and right, P3 up and left.
  void Propagate();
  // Effect 15's variant: P0 and P1 one row down, P2 and P3 one row up, nothing sideways.
  void ShiftVertically();

  const Plane& plane(int index) const { return planes_[index]; }

 private:
  std::array<Plane, kPlaneCount> planes_{};
};

}  // namespace raderu::preview
