#include "lighting/RippleSet.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace raderu::preview {
namespace {

using Cells = std::set<std::pair<int, int>>;  // (row 0–7, column 0–22)

Cells CellsOf(const RippleSet::Plane& plane) {
  Cells cells;
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row = 0; row < 8; ++row) {
      if (plane[column] >> row & 1) cells.insert({row, column});
    }
  }
  return cells;
}

// Cells (row0 + rowStep·i, column0 + columnStep·(t − i)) for i = 0…t that lie inside the
// planes: the diagonal front t ticks after a single cell, in one of the four directions.
Cells Front(int row0, int column0, int rowStep, int columnStep, int t) {
  Cells cells;
  for (int i = 0; i <= t; ++i) {
    const int row = row0 + rowStep * i;
    const int column = column0 + columnStep * (t - i);
    if (row >= 0 && row < 8 && column >= 0 && column < kGridColumns) cells.insert({row, column});
  }
  return cells;
}

struct Seed {
  int row, column;
};

class RippleFronts : public ::testing::TestWithParam<Seed> {};

TEST_P(RippleFronts, OneCellGrowsIntoFourDiagonalFronts) {
  const Seed seed = GetParam();
  RippleSet set;
  set.AddToAllPlanes(seed.column, static_cast<uint8_t>(1 << seed.row));
  for (int t = 1; t <= 25; ++t) {
    set.Propagate();
    EXPECT_EQ(CellsOf(set.plane(0)), Front(seed.row, seed.column, +1, -1, t)) << "P0 t=" << t;
    EXPECT_EQ(CellsOf(set.plane(1)), Front(seed.row, seed.column, +1, +1, t)) << "P1 t=" << t;
    EXPECT_EQ(CellsOf(set.plane(2)), Front(seed.row, seed.column, -1, +1, t)) << "P2 t=" << t;
    EXPECT_EQ(CellsOf(set.plane(3)), Front(seed.row, seed.column, -1, -1, t)) << "P3 t=" << t;
  }
}

// The middle, the corners and the off-grid rows 6 and 7: bits leave at every edge.
INSTANTIATE_TEST_SUITE_P(Seeds, RippleFronts,
                         ::testing::Values(Seed{2, 11}, Seed{0, 0}, Seed{0, 22}, Seed{7, 0},
                                           Seed{6, 9}, Seed{5, 22}));

TEST(RippleSet, VerticalShiftMovesDownAndUpWithoutSpreading) {
  RippleSet set;
  set.AddToAllPlanes(4, 0x01);   // row 0
  set.AddToAllPlanes(22, 0x40);  // row 6
  set.ShiftVertically();
  EXPECT_EQ(CellsOf(set.plane(0)), (Cells{{1, 4}, {7, 22}}));
  EXPECT_EQ(CellsOf(set.plane(1)), (Cells{{1, 4}, {7, 22}}));
  EXPECT_EQ(CellsOf(set.plane(2)), (Cells{{5, 22}}));
  EXPECT_EQ(CellsOf(set.plane(3)), (Cells{{5, 22}}));
  for (int t = 0; t < 7; ++t) set.ShiftVertically();
  for (int p = 0; p < RippleSet::kPlaneCount; ++p) EXPECT_TRUE(CellsOf(set.plane(p)).empty()) << p;
}

TEST(RippleSet, ColumnUnionAndClear) {
  RippleSet set;
  set.AddToAllPlanes(1, 0x01);
  set.Propagate();  // column 1: P0 and P1 moved down, P2 and P3 pushed the bit out
  EXPECT_EQ(set.ColumnUnion(1), 0x02);
  EXPECT_EQ(set.ColumnUnion(0), 0x01);  // P0 and P3 moved left
  EXPECT_EQ(set.ColumnUnion(2), 0x01);  // P1 and P2 moved right
  set.Clear();
  for (int column = 0; column < kGridColumns; ++column) EXPECT_EQ(set.ColumnUnion(column), 0);
}

}  // namespace
}  // namespace raderu::preview
