// Effects 1–6, 11, 12 and 18: phase counters running over the colour wheel or a brightness
// curve, laid over the keys by column, row, preview order or ring.
#include "lighting/EffectPreview.h"
#include "lighting/PreviewCurves.h"

namespace raderu {

using namespace preview;

namespace {

// +1 for 0xFF (left, up, spread), −1 otherwise.
int Direction(const PreviewInput& input) {
  return input.direction == 0xFF ? 1 : -1;
}

// Moves a phase counter and returns its new value.
int Advance(int& phase, int step, int period) {
  // Mod keeps the phase in 0 … period − 1 when the step is negative: phase 3, step −9, period 192
  // gives 186.
  phase = Mod(phase + step, period);
  return phase;
}

}  // namespace

// Every key takes its column's colour, so a two-cell key shows the colour of its right-hand cell.
void EffectPreview::DrawColumns(const ColumnColours& columns, PreviewFrame& frame) {
  for (const PreviewKey& key : kPreviewKeys) frame.Add(key.controlId, columns[key.column]);
}

void EffectPreview::StepColumnWave(const PreviewInput& input, PreviewFrame& frame) {
  ColumnColours columns;
  if (input.multicolour) {
    const int p = Advance(phase_[1], 9 * Direction(input), kWheelSize);
    // Neighbouring columns lie 9 wheel entries apart; the modulo wraps the sum, so p 186 gives
    // column 1 entry 195 % 192 = 3.
    for (int c = 0; c < kGridColumns; ++c) columns[c] = kColourWheel[(p + 9 * c) % kWheelSize];
  } else {
    const int p = Advance(phase_[1], 7 * Direction(input), kWaveSize);
    for (int c = 0; c < kGridColumns; ++c) {
      columns[c] = ScaleColour(input.colour, kWaveCurve[(p + 7 * c) % kWaveSize]);
    }
  }
  DrawColumns(columns, frame);
}

void EffectPreview::StepColumnPulse(const PreviewInput& input, PreviewFrame& frame) {
  ColumnColours columns;
  if (input.multicolour) {
    const int p = Advance(phase_[2], 4 * Direction(input), kWheelSize);
    for (int c = 0; c < kGridColumns; ++c) columns[c] = kColourWheel[(p + 5 * c) % kWheelSize];
  } else {
    // The pulse runs the same way in both directions; the direction decides which way it
    // travels across the columns. Indexes stay within 0–128, the pulse curve's range.
    int index = Advance(singleColourHue_, 4, 128);
    for (int c = 0; c < kGridColumns; ++c) {
      if (input.direction == 0xFF) {
        index += 5;
        if (index > 128) index -= 128;
      } else {
        index -= 5;
        if (index < 0) index += 128;
      }
      columns[c] = ScaleColour(input.colour, kPulseCurve[index]);
    }
  }
  DrawColumns(columns, frame);
}

void EffectPreview::StepOrderWave(const PreviewInput& input, PreviewFrame& frame) {
  if (input.multicolour) {
    const int p = Advance(phase_[3], 4 * Direction(input), kWheelSize);
    for (int k = 0; k < kPreviewKeyCount; ++k) {
      // Keys follow the preview order here, not the grid, each 5 wheel entries after the one
      // before.
      frame.Add(kPreviewOrder[k], kColourWheel[(p + 5 * k) % kWheelSize]);
    }
  } else {
    // The same walk over the 96-entry wave curve; p + 5 * k reaches past 500 for the last keys,
    // hence the modulo.
    const int p = Advance(phase_[3], 4 * Direction(input), kWaveSize);
    for (int k = 0; k < kPreviewKeyCount; ++k) {
      frame.Add(kPreviewOrder[k], ScaleColour(input.colour, kWaveCurve[(p + 5 * k) % kWaveSize]));
    }
  }
}

void EffectPreview::StepWholeWheel(const PreviewInput& input, PreviewFrame& frame) {
  // One wheel colour for every key, 2 entries further each tick.
  const uint32_t colour = kColourWheel[Advance(phase_[4], 2 * Direction(input), kWheelSize)];
  for (uint16_t id : kPreviewOrder) frame.Add(id, colour);
}

void EffectPreview::StepBreath(const PreviewInput& input, PreviewFrame& frame) {
  // The direction is ignored: a step of 2 over 128 entries gives one breath every 64 ticks.
  const uint8_t level = kBreathCurve[Advance(phase_[5], 2, kBreathSize)];
  ColumnColours columns;
  for (int c = 0; c < kGridColumns; ++c) {
    // 7 * c is at most 154, so the column's wheel entry needs no modulo.
    columns[c] = ScaleColour(input.multicolour ? kColourWheel[7 * c] : input.colour, level);
  }
  DrawColumns(columns, frame);
}

void EffectPreview::StepStill(const PreviewInput& input, PreviewFrame& frame) {
  ColumnColours columns;
  for (int c = 0; c < kGridColumns; ++c) {
    // Column 22 would need entry 198, past the 192-entry wheel, so it takes entry 0.
    columns[c] = input.multicolour ? kColourWheel[c < kGridColumns - 1 ? 9 * c : 0] : input.colour;
  }
  DrawColumns(columns, frame);
}

void EffectPreview::StepKeyPhases(PreviewFrame& frame) {
  if (!keyPhasesSet_) {
    // Starting phases step by 33 and wrap by subtracting 192: 33, 66, … 165, then 198 becomes 6; a
    // phase may equal 192.
    int phase = 0;
    for (uint8_t& keyPhase : keyPhase_) {
      phase += 33;
      if (phase > 192) phase -= 192;
      keyPhase = static_cast<uint8_t>(phase);
    }
    keyPhasesSet_ = true;
  }
  for (int k = 0; k < kPreviewKeyCount; ++k) {
    int phase = keyPhase_[k] + 3;
    // A phase at or past the wheel's end restarts at 0 instead of wrapping: 189 or 190 plus 3 both
    // give 0.
    if (phase >= kWheelSize) phase = 0;
    keyPhase_[k] = static_cast<uint8_t>(phase);
    frame.Add(kPreviewOrder[k], kColourWheel[phase]);
  }
}

void EffectPreview::StepRowWave(const PreviewInput& input, PreviewFrame& frame) {
  const int p = Advance(phase_[12], 3 * Direction(input), kWheelSize);
  for (const PreviewKey& key : kPreviewKeys) {
    // Each grid row is 32 entries, one wheel segment, from the next.
    frame.Add(key.controlId, kColourWheel[(p + 32 * key.row) % kWheelSize]);
  }
}

void EffectPreview::StepRings(const PreviewInput& input, PreviewFrame& frame) {
  // The counter is shared with effects 14 and 15, and Advance's Mod brings any value they left
  // into the wheel's range; ring 0 starts 21 entries on.
  const int p = Advance(sharedCounter_, 2 * Direction(input), kWheelSize);
  for (const PreviewKey& key : kPreviewKeys) {
    frame.Add(key.controlId, kColourWheel[(p + 21 * (key.ring + 1)) % kWheelSize]);
  }
}

}  // namespace raderu
