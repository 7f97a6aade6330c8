// Effects 10, 13, 14, 15 and 16: keys are lit at full intensity, by a fixed order, a script
// or a ripple set, and fade a little every tick.
#include "lighting/EffectPreview.h"
#include "lighting/PreviewCurves.h"

namespace raderu {

using namespace preview;

namespace {

constexpr uint8_t kFull = 255;
constexpr int kScriptStepCount = static_cast<int>(kScriptStepSlots.size());
constexpr uint8_t kWatchedSlot = PreviewSlotOf(kScriptWatchedKey);
constexpr uint8_t kTargetSlot = PreviewSlotOf(kScriptRippleTarget);
constexpr PreviewKey kRippleSeed = kPreviewKeys[PreviewPositionOf(kScriptRippleSeed)];

}  // namespace

void EffectPreview::LightFromSet(const RippleSet& set, KeyLevels& levels, bool multicolour) {
  random_->Reseed();
  for (int column = 0; column < kGridColumns; ++column) {
    const uint8_t bits = set.ColumnUnion(column);
    for (int row = 0; row < kGridRows; ++row) {  // rows 6 and 7 lie off the grid
      if ((bits >> row & 1) == 0) continue;
      const uint8_t pos = kGridPositions[row][column];
      if (pos == kNoKey) continue;
      const uint8_t slot = kPreviewKeys[pos].slot;
      levels.intensity[slot] = kFull;
      if (multicolour) levels.hue[slot] = random_->NextHue();
    }
  }
}

void EffectPreview::DrawFaded(KeyLevels& levels, Fade fade, const PreviewInput& input,
                              PreviewFrame& frame) {
  for (const PreviewKey& key : kPreviewKeys) {
    const uint8_t level = fade(levels.intensity[key.slot]);
    levels.intensity[key.slot] = level;
    const uint32_t base = input.multicolour ? WheelColourOfHue(levels.hue[key.slot]) : input.colour;
    frame.Add(key.controlId, ScaleColour(base, level));
  }
}

void EffectPreview::StepRandomLights(const PreviewInput& input, PreviewFrame& frame) {
  random_->Reseed();
  for (int i = 0; i < 3; ++i) {
    randomLightPosition_ = (randomLightPosition_ + 1) % kPreviewKeyCount;
    const uint8_t slot = kPreviewKeys[kRandomLightOrder[randomLightPosition_]].slot;
    levels10And15_.intensity[slot] = kFull;
    levels10And15_.hue[slot] = random_->NextHue();
  }
  DrawFaded(levels10And15_, FadeA, input, frame);
}

void EffectPreview::StepBouncingRipple(const PreviewInput& input, PreviewFrame& frame) {
  constexpr int kColumn = 9;
  if (!setBSeeded_) {
    setB_.AddToAllPlanes(kColumn, 0x40);
    setBSeeded_ = true;
  }
  // A ripple that has run out at the top or the bottom of column 9 starts there again.
  const uint8_t bits = setB_.ColumnUnion(kColumn);
  if (bits == 0x01 || bits == 0x40) setB_.AddToAllPlanes(kColumn, bits);
  LightFromSet(setB_, levels13_, input.multicolour);
  setB_.Propagate();
  DrawFaded(levels13_, FadeA, input, frame);
}

void EffectPreview::StepCornerRipple(const PreviewInput& input, PreviewFrame& frame) {
  if (setA_.ColumnUnion(1) == 0x01) setA_.AddToAllPlanes(1, 0x01);
  if (setA_.ColumnUnion(kGridColumns - 1) == 0x40) setA_.AddToAllPlanes(kGridColumns - 1, 0x40);
  LightFromSet(setA_, levels16_, input.multicolour);
  setA_.Propagate();
  DrawFaded(levels16_, FadeA, input, frame);
}

void EffectPreview::StepRain(const PreviewInput& input, PreviewFrame& frame) {
  // Three new drops per tick in the top row, each three columns right of the one before,
  // going on from the column lit last.
  const int last = sharedCounter_;
  int column = last > 15 ? last - 16 : last + 7;
  // The shared counter holds a column only when effect 15 set it; after effects 14 or 18
  // changed it without a restart (a read-back can change the effect), bring it back into
  // the grid rather than index past it.
  if (column < 0 || column >= kGridColumns) column = Mod(column, kGridColumns);
  for (int i = 0; i < 3; ++i) {
    column = column + 3 > kGridColumns - 1 ? column - 20 : column + 3;
    setD_.AddToAllPlanes(column, 0x01);
  }
  sharedCounter_ = column;
  LightFromSet(setD_, levels10And15_, input.multicolour);
  setD_.ShiftVertically();
  DrawFaded(levels10And15_, FadeA, input, frame);
}

void EffectPreview::LightScriptKey(uint8_t slot, bool multicolour) {
  levels14_.intensity[slot] = kFull;
  if (multicolour) levels14_.hue[slot] = scriptHue_;
}

// Effect 14 runs a script: a sweep of key groups (state 0), a walk over key pairs (1), a
// ripple dropped at key 1053 (2) that runs until it reaches key 1083 (3), and a pause until
// that key has faded out (4); then it starts over.
void EffectPreview::StepScript(const PreviewInput& input, PreviewFrame& frame) {
  int& n = sharedCounter_;
  ++scriptHue_;
  switch (scriptState_) {
    case 0:
      // The counter is shared with effects 15 and 18 and may have been left beyond the
      // step table by them; the sweep is then over.
      if (n < 0 || n >= kScriptStepCount) {
        scriptState_ = 1;
        n = 0;
        break;
      }
      for (int i = 0; i < kScriptStepSlots[n].count; ++i) {
        scriptHue_ += 11;
        LightScriptKey(kScriptStepSlots[n].keySlots[i], input.multicolour);
      }
      if (++n == kScriptStepCount) {
        scriptState_ = 1;
        n = 0;
      }
      break;
    case 1:
      // One pair per tick for 31 ticks, then wait until key 1066 has faded out.
      if (n <= 30) {
        for (uint8_t slot : kScriptPairSlots[n % 16]) {
          scriptHue_ += 1;
          LightScriptKey(slot, input.multicolour);
        }
        ++n;
      } else if (levels14_.intensity[kWatchedSlot] == 0) {
        scriptState_ = 2;
        n = 0;
      }
      break;
    case 2:
      setC_.AddToAllPlanes(kRippleSeed.column, static_cast<uint8_t>(1 << kRippleSeed.row));
      scriptState_ = 3;
      break;
    case 3:
      LightFromSet(setC_, levels14_, input.multicolour);
      setC_.Propagate();
      if (levels14_.intensity[kTargetSlot] != 0) scriptState_ = 4;
      break;
    default:
      if (levels14_.intensity[kTargetSlot] == 0) {
        scriptState_ = 0;
        n = 0;
      }
      break;
  }
  DrawFaded(levels14_, FadeB, input, frame);
}

}  // namespace raderu
