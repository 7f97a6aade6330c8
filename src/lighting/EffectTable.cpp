/*
 * Holds the constant table of what each lighting effect uses, and a compact position list of
 * effects. FindEffectRow scans the table's 19 rows, and effect 19 has no row.
 * EffectIndexTable::Build packs the nonzero entries of an effect list in order. FindPosition and
 * EffectAt then translate between an effect number and its place in that packed list.
 */
#include "lighting/EffectTable.h"

#include <array>

#include "lighting/LightingSettings.h"

namespace raderu {
namespace {

using D = DirectionPair;
using C = ColourGroup;
using W = EffectWrites;

// Effect 10 shows the colour controls but its selection writes only the effect byte.
// clang-format off
constexpr std::array<EffectRow, 19> kEffectRows{{
    // effect brightness speed direction         colour      grid   user   writes
    {1,  true, true,  D::kLeftRight,      C::kGroupA, false, false, W::kEffectAndMulticolour},
    {2,  true, true,  D::kLeftRight,      C::kGroupA, false, false, W::kEffectAndMulticolour},
    {3,  true, true,  D::kLeftRight,      C::kGroupA, false, false, W::kEffectAndMulticolour},
    {4,  true, true,  D::kNone,           C::kNone,   false, false, W::kEffect},
    {5,  true, true,  D::kNone,           C::kGroupA, false, false, W::kEffectAndMulticolour},
    {6,  true, false, D::kNone,           C::kGroupB, false, false, W::kEffect},
    {7,  true, true,  D::kNone,           C::kGroupA, false, false, W::kEffectAndMulticolour},
    {8,  true, true,  D::kNone,           C::kGroupA, false, false, W::kEffectAndMulticolour},
    {9,  true, true,  D::kNone,           C::kGroupA, false, false, W::kEffectAndMulticolour},
    {10, true, true,  D::kNone,           C::kGroupA, false, false, W::kEffect},
    {11, true, true,  D::kNone,           C::kNone,   false, false, W::kEffect},
    {12, true, true,  D::kUpDown,         C::kNone,   false, false, W::kEffect},
    {13, true, true,  D::kNone,           C::kGroupA, false, false, W::kEffectAndMulticolour},
    {14, true, true,  D::kNone,           C::kGroupA, false, false, W::kEffectAndMulticolour},
    {15, true, true,  D::kNone,           C::kGroupA, false, false, W::kEffectAndMulticolour},
    {16, true, false, D::kNone,           C::kGroupB, false, false, W::kEffect},
    {17, true, false, D::kNone,           C::kNone,   true,  false, W::kEffect},
    {18, true, false, D::kSpreadConverge, C::kNone,   false, false, W::kEffect},
    {20, true, false, D::kNone,           C::kNone,   false, true,  W::kEffect},
}};
// clang-format on

}  // namespace

// This is a linear search. The returned pointer points into the static table, so it stays valid
// for the program's life; effect 12, for example, gives the row with the up-down direction pair.
const EffectRow* FindEffectRow(int effect) {
  for (const EffectRow& row : kEffectRows) {
    if (row.effect == effect) return &row;
  }
  return nullptr;
}

void EffectIndexTable::Build(const EffectList& list) {
  // count_ restarts at 0, so a rebuild replaces the old contents instead of appending to them.
  count_ = 0;
  for (uint8_t effect : list) {
    // Zeros are skipped and the later effects close up: the list {3, 0, 5} gives effects_ {3, 5}
    // with count_ 2.
    if (effect != 0) effects_[static_cast<size_t>(count_++)] = effect;
  }
}

// Returns the first position that holds the effect, or -1 if none does; with {3, 5}, effect 5
// gives 1.
int EffectIndexTable::FindPosition(int effect) const {
  for (int position = 0; position < count_; ++position) {
    if (effects_[static_cast<size_t>(position)] == effect) return position;
  }
  return -1;
}

int EffectIndexTable::EffectAt(int position) const {
  // A position outside 0 to count_ - 1 gives 0, the same value Build treats as no effect.
  if (position < 0 || position >= count_) return 0;
  return effects_[static_cast<size_t>(position)];
}

}  // namespace raderu
