#pragma once
// What each lighting effect uses and which bytes selecting it writes. The lighting panel
// shows a control only when the selected effect's row uses it.
#include <cstdint>

namespace raderu {

enum class DirectionPair : uint8_t {
  kNone,
  kLeftRight,       // effects 1-3
  kUpDown,          // effect 12
  kSpreadConverge,  // effect 18
};

enum class ColourGroup : uint8_t {
  kNone,
  kGroupA,  // colour picker 1155 with multicolour toggle 1156
  kGroupB,  // colour picker 1152 with multicolour toggle 1175
};

enum class EffectWrites : uint8_t {
  kEffect,                // byte 0
  kEffectAndMulticolour,  // byte 0, then byte 4 (multicolour as 0/1)
};

struct EffectRow {
  uint8_t effect;
  bool brightness;
  bool speed;
  DirectionPair direction;
  ColourGroup colour;
  bool gridColour;
  bool userEffect;
  EffectWrites writes;
};

// The row of an effect; nullptr for effect 19 and every number outside the table, which
// select nothing and write nothing.
const EffectRow* FindEffectRow(int effect);

}  // namespace raderu
