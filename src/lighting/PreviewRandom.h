#pragma once
// Random hues for the effect preview. The preview reseeds its generator at fixed points (every
// tick of effect 10, every lighting from a ripple set); tests inject a deterministic source.
#include <cstdint>
#include <ctime>

namespace raderu {

class PreviewRandom {
 public:
  virtual ~PreviewRandom() = default;
  // Called where the preview starts a new random sequence.
  virtual void Reseed() = 0;
  // A hue 0–254.
  virtual uint8_t NextHue() = 0;
};

// The program's source: a small linear congruential generator reseeded with the current time
// in seconds, so that all reseeds within one second repeat the same hues.
class ClockSeededRandom final : public PreviewRandom {
 public:
  using SecondsClock = std::time_t (*)();

  explicit ClockSeededRandom(SecondsClock clock = &CurrentSeconds) : clock_(clock) {}

  void Reseed() override { state_ = static_cast<uint32_t>(clock_()); }
  uint8_t NextHue() override;

  static std::time_t CurrentSeconds() { return std::time(nullptr); }

 private:
  SecondsClock clock_;
  uint32_t state_ = 1;
};

}  // namespace raderu
