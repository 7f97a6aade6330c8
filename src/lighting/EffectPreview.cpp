/*
 * Produces one preview frame per timer tick. Tick returns an empty frame outside the lighting
 * view, runs Reset on the first tick after construction or Restart, clears the key looks for
 * numbers outside 1-20, and dispatches to the effect's step, which fills the frame. A frame starts
 * as kNothing and switches to kColours once a colour is added.
 */
#include "lighting/EffectPreview.h"

namespace raderu {

using preview::kPreviewKeyCount;

std::optional<uint32_t> PreviewFrame::ColourOf(uint16_t controlId) const {
  for (const KeyButtonColour& entry : Colours()) {
    if (entry.controlId == controlId) return entry.colour;
  }
  return std::nullopt;
}

void PreviewFrame::Add(uint16_t controlId, uint32_t colour) {
  outcome_ = PreviewOutcome::kColours;
  // A colour beyond the array's capacity is dropped, but the outcome still becomes kColours.
  if (count_ < kPreviewKeyCount) colours_[count_++] = {controlId, colour};
}

// Without an injected generator, random_ points at the preview's own member generator.
EffectPreview::EffectPreview() : random_(&ownRandom_) {}

EffectPreview::EffectPreview(PreviewRandom& random) : random_(&random) {}

PreviewFrame EffectPreview::Tick(const PreviewInput& input) {
  PreviewFrame frame;
  if (!input.lightingView) return frame;
  // The reset happens here, on the next lighting tick, rather than inside Restart.
  if (!resetDone_) {
    Reset();
    resetDone_ = true;
  }
  // This check also keeps the index into stepRunning_ within its kLastEffect + 1 entries.
  if (input.effect < 1 || input.effect > kLastEffect) {
    frame.ClearKeyLooks();
    return frame;
  }
  // The timer runs on one thread; this only keeps a step from re-entering itself.
  bool& running = stepRunning_[input.effect];
  if (running) return frame;
  running = true;
  RunStep(input, frame);
  running = false;
  return frame;
}

void EffectPreview::Reset() {
  // Only part of the state is cleared. phase_, randomLightPosition_, levels13_, levels14_, setB_,
  // setC_, setBSeeded_ and the key-phase fields keep their values across restarts.
  scriptState_ = 0;
  scriptHue_ = 0;
  sharedCounter_ = 0;
  singleColourHue_ = 0;
  levels10And15_ = {};
  levels16_ = {};
  setD_.Clear();
  setD_.AddToAllPlanes(9, 0x40);
  setA_.Clear();
  setA_.AddToAllPlanes(1, 0x01);
}

void EffectPreview::RunStep(const PreviewInput& input, PreviewFrame& frame) {
  switch (input.effect) {
    case 1:
      return StepColumnWave(input, frame);
    case 2:
      return StepColumnPulse(input, frame);
    case 3:
      return StepOrderWave(input, frame);
    case 4:
      return StepWholeWheel(input, frame);
    case 5:
      return StepBreath(input, frame);
    case 6:
      return StepStill(input, frame);
    case 10:
      return StepRandomLights(input, frame);
    case 11:
      return StepKeyPhases(frame);
    case 12:
      return StepRowWave(input, frame);
    case 13:
      return StepBouncingRipple(input, frame);
    case 14:
      return StepScript(input, frame);
    case 15:
      return StepRain(input, frame);
    case 16:
      return StepCornerRipple(input, frame);
    case 18:
      return StepRings(input, frame);
    case 20:
      return;  // the user effect: the keys keep their own colours
    default:
      return frame.ClearKeyLooks();  // 7, 8, 9, 17, 19: no preview
  }
}

}  // namespace raderu
