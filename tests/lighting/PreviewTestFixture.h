#pragma once
// What the preview tests share: a hue source that repeats itself on every reseed, a fixture
// that ticks one preview, and helpers that pick out the keys lit in a tick.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "lighting/EffectPreview.h"
#include "lighting/PreviewCurves.h"

namespace raderu::previewtest {

using namespace preview;

inline constexpr uint32_t kWhite = Rgb(255, 255, 255);
inline constexpr uint32_t kAmber = Rgb(200, 120, 40);
inline constexpr uint8_t kFreshA = 235;  // 255 after one step of fade A
inline constexpr uint8_t kFreshB = 225;  // and of fade B

using Keys = std::set<uint16_t>;

inline uint32_t Wheel(int index) {
  return kColourWheel[index];
}
inline uint32_t Grey(int level) {
  return Rgb(level, level, level);
}

// Every reseed restarts one fixed hue sequence (17, 70, 123, …), so frames are exact and
// repeatable.
class FixedRandom : public PreviewRandom {
 public:
  void Reseed() override {
    ++reseeds;
    next = 0;
  }
  uint8_t NextHue() override { return static_cast<uint8_t>((17 + 53 * next++) % 255); }
  int reseeds = 0;
  int next = 0;
};

class EffectPreviewTest : public ::testing::Test {
 protected:
  PreviewFrame Tick() { return preview.Tick(input); }
  PreviewFrame Run(int ticks) {
    PreviewFrame frame;
    for (int i = 0; i < ticks; ++i) frame = Tick();
    return frame;
  }
  // What choosing an effect in the list does to the preview.
  void Select(int effect) {
    input.effect = effect;
    preview.Restart();
  }
  // Keys lit in this tick, for single colour white: drawn at the first faded level.
  static Keys FreshKeys(const PreviewFrame& frame, uint8_t freshLevel) {
    Keys keys;
    for (const KeyButtonColour& entry : frame.Colours()) {
      if (entry.colour == Grey(freshLevel)) keys.insert(entry.controlId);
    }
    return keys;
  }
  static Keys FreshKeysInRow0(const PreviewFrame& frame) {
    Keys keys;
    for (uint16_t id : FreshKeys(frame, kFreshA)) {
      if (kPreviewKeys[PreviewPositionOf(id)].row == 0) keys.insert(id);
    }
    return keys;
  }
  // The keys of the top row at these columns (empty cells give none).
  static Keys RowZeroKeys(std::initializer_list<int> columns) {
    Keys keys;
    for (int column : columns) {
      if (kKeyGrid[0][column] != 0) keys.insert(kKeyGrid[0][column]);
    }
    return keys;
  }

  FixedRandom random;
  EffectPreview preview{random};
  PreviewInput input{true, 1, 0xFF, false, kWhite};
};

}  // namespace raderu::previewtest
