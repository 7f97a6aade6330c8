#pragma once
// The lighting effect preview: while the main window shows lighting, its 50 ms timer asks for
// one frame per tick and shows each colour as the key button's colour frame. Everything is
// computed here from the lighting values and the preview's own state; nothing goes to the
// keyboard and nothing here touches a window.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "lighting/KeySlots.h"
#include "lighting/PreviewLayout.h"
#include "lighting/PreviewRandom.h"
#include "lighting/RippleSet.h"

namespace raderu {

// The lighting values a tick reads.
struct PreviewInput {
  bool lightingView = false;
  int effect = 0;
  uint8_t direction = 0x00;  // 0xFF: left, up or spread; any other value counts as 0x00
  bool multicolour = false;
  uint32_t colour = 0;  // effect colour, red in the low byte
};

enum class PreviewOutcome : uint8_t {
  kNothing,        // leave every key button as it is
  kClearKeyLooks,  // switch every key button's colour frame and chosen look off
  kColours,        // show the listed colours as the key buttons' colour frames
};

struct KeyButtonColour {
  uint16_t controlId;
  uint32_t colour;  // red in the low byte

  bool operator==(const KeyButtonColour&) const = default;
};

// One tick's result. Each key button appears at most once among the colours.
class PreviewFrame {
 public:
  PreviewOutcome Outcome() const { return outcome_; }
  std::span<const KeyButtonColour> Colours() const { return {colours_.data(), count_}; }
  std::optional<uint32_t> ColourOf(uint16_t controlId) const;

 private:
  friend class EffectPreview;
  void ClearKeyLooks() { outcome_ = PreviewOutcome::kClearKeyLooks; }
  void Add(uint16_t controlId, uint32_t colour);

  PreviewOutcome outcome_ = PreviewOutcome::kNothing;
  uint8_t count_ = 0;
  std::array<KeyButtonColour, preview::kPreviewKeyCount> colours_{};
};

class EffectPreview {
 public:
  // Hues come from a generator reseeded with the current time in seconds.
  EffectPreview();
  // Hues come from `random`, which must outlive the preview.
  explicit EffectPreview(PreviewRandom& random);
  EffectPreview(const EffectPreview&) = delete;
  EffectPreview& operator=(const EffectPreview&) = delete;

  // One timer tick. In the key view nothing happens at all.
  PreviewFrame Tick(const PreviewInput& input);

  // An effect was selected: the next tick starts the preview afresh.
  void Restart() { resetDone_ = false; }

 private:
  static constexpr int kLastEffect = 20;

  // Intensity and hue of each key slot for one group of fading effects.
  struct KeyLevels {
    std::array<uint8_t, kKeySlotCount> intensity{};
    std::array<uint8_t, kKeySlotCount> hue{};
  };
  using ColumnColours = std::array<uint32_t, preview::kGridColumns>;
  using Fade = uint8_t (*)(uint8_t);

  void Reset();
  void RunStep(const PreviewInput& input, PreviewFrame& frame);

  // Effects that sweep the colour wheel or a brightness curve over the keys.
  void StepColumnWave(const PreviewInput& input, PreviewFrame& frame);   // 1
  void StepColumnPulse(const PreviewInput& input, PreviewFrame& frame);  // 2
  void StepOrderWave(const PreviewInput& input, PreviewFrame& frame);    // 3
  void StepWholeWheel(const PreviewInput& input, PreviewFrame& frame);   // 4
  void StepBreath(const PreviewInput& input, PreviewFrame& frame);       // 5
  void StepStill(const PreviewInput& input, PreviewFrame& frame);        // 6
  void StepKeyPhases(PreviewFrame& frame);                               // 11
  void StepRowWave(const PreviewInput& input, PreviewFrame& frame);      // 12
  void StepRings(const PreviewInput& input, PreviewFrame& frame);        // 18
  static void DrawColumns(const ColumnColours& columns, PreviewFrame& frame);

  // Effects that light keys and let them fade.
  void StepRandomLights(const PreviewInput& input, PreviewFrame& frame);    // 10
  void StepBouncingRipple(const PreviewInput& input, PreviewFrame& frame);  // 13
  void StepScript(const PreviewInput& input, PreviewFrame& frame);          // 14
  void StepRain(const PreviewInput& input, PreviewFrame& frame);            // 15
  void StepCornerRipple(const PreviewInput& input, PreviewFrame& frame);    // 16
  void LightFromSet(const preview::RippleSet& set, KeyLevels& levels, bool multicolour);
  void LightScriptKey(uint8_t slot, bool multicolour);
  static void DrawFaded(KeyLevels& levels, Fade fade, const PreviewInput& input,
                        PreviewFrame& frame);

  ClockSeededRandom ownRandom_;
  PreviewRandom* random_;

  bool resetDone_ = false;
  std::array<bool, kLastEffect + 1> stepRunning_{};

  // Phase counters of effects 1–5 and 12, by effect number; kept across restarts.
  std::array<int, kLastEffect + 1> phase_{};
  // Effect 2's single-colour pulse position: the single-colour hue that a restart clears.
  int singleColourHue_ = 0;
  // Shared by effect 14 (script counter), 15 (column lit last) and 18 (ring phase).
  int sharedCounter_ = 0;
  int randomLightPosition_ = 0;  // effect 10

  bool keyPhasesSet_ = false;  // effect 11, once per run
  std::array<uint8_t, preview::kPreviewKeyCount> keyPhase_{};

  KeyLevels levels10And15_;
  KeyLevels levels13_;
  KeyLevels levels14_;
  KeyLevels levels16_;
  preview::RippleSet setA_;  // effect 16
  preview::RippleSet setB_;  // effect 13
  preview::RippleSet setC_;  // effect 14
  preview::RippleSet setD_;  // effects 10 and 15; only 15 lights from it
  bool setBSeeded_ = false;

  int scriptState_ = 0;  // effect 14
  uint8_t scriptHue_ = 0;
};

}  // namespace raderu
