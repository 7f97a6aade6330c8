#pragma once
// The colour wheel, the brightness curves and the fades of the effect preview, built at
// compile time. Colours are 24-bit values with red in the low byte, then green, then blue.
#include <array>
#include <cstdint>

namespace raderu::preview {

constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16;
}
constexpr uint8_t RedOf(uint32_t colour) {
  return colour & 0xFF;
}
constexpr uint8_t GreenOf(uint32_t colour) {
  return colour >> 8 & 0xFF;
}
constexpr uint8_t BlueOf(uint32_t colour) {
  return colour >> 16 & 0xFF;
}

// A colour at level 0–255, each part rounded down.
constexpr uint32_t ScaleColour(uint32_t colour, uint8_t level) {
  auto scale = [level](uint8_t part) { return static_cast<uint8_t>(part * level / 255); };
  return Rgb(scale(RedOf(colour)), scale(GreenOf(colour)), scale(BlueOf(colour)));
}

// Mathematical modulo: the result lies in 0 … divisor − 1 for negative values too.
constexpr int Mod(int value, int divisor) {
  const int rest = value % divisor;
  return rest < 0 ? rest + divisor : rest;
}

inline constexpr int kWheelSize = 192;
inline constexpr int kWaveSize = 96;
inline constexpr int kPulseSize = 129;
inline constexpr int kBreathSize = 128;

namespace detail {

inline constexpr std::array<uint8_t, 32> kRisingRamp{
    1,  3,  5,  7,   10,  14,  18,  22,  26,  32,  38,  44,  50,  57,  65,  73,
    81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
inline constexpr std::array<uint8_t, 32> kFallingRamp{
    248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94, 85, 77,
    69,  61,  53,  47,  41,  35,  29,  24,  20,  16,  12,  8,   6,   4,  2,  0};
// The brightness ladder from which the wave, pulse and breath curves are built.
inline constexpr std::array<uint8_t, 48> kLadder{
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

}  // namespace detail

// Six segments of 32: red → yellow → green → cyan → blue → magenta → red.
inline constexpr std::array<uint32_t, kWheelSize> kColourWheel = [] {
  using detail::kFallingRamp;
  using detail::kRisingRamp;
  std::array<uint32_t, kWheelSize> wheel{};
  for (int i = 0; i < 32; ++i) {
    wheel[i] = Rgb(255, kRisingRamp[i], 0);
    wheel[32 + i] = Rgb(kFallingRamp[i], 255, 0);
    wheel[64 + i] = Rgb(0, 255, kRisingRamp[i]);
    wheel[96 + i] = Rgb(0, kFallingRamp[i], 255);
    wheel[128 + i] = Rgb(kRisingRamp[i], 0, 255);
    wheel[160 + i] = Rgb(255, 0, kFallingRamp[i]);
  }
  return wheel;
}();

// The ladder up, then down again.
inline constexpr std::array<uint8_t, kWaveSize> kWaveCurve = [] {
  std::array<uint8_t, kWaveSize> wave{};
  for (int i = 0; i < 48; ++i) {
    wave[i] = detail::kLadder[i];
    wave[95 - i] = detail::kLadder[i];
  }
  return wave;
}();

// A quick rise to 255 at entry 16, a slow fall to 0 at entry 80, then dark up to entry 128.
inline constexpr std::array<uint8_t, kPulseSize> kPulseCurve = [] {
  constexpr uint8_t kRise[17] = {0,  4,   8,   14,  22,  33,  45,  61, 77,
                                 94, 114, 134, 158, 182, 206, 234, 255};
  constexpr uint8_t kTail[16] = {20, 18, 16, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 2, 1};
  std::array<uint8_t, kPulseSize> pulse{};
  int n = 0;
  for (uint8_t v : kRise) pulse[n++] = v;
  for (int i = 46; i >= 0; --i) pulse[n++] = detail::kLadder[i];  // 248 down to 22
  for (uint8_t v : kTail) pulse[n++] = v;
  return pulse;  // entries 80–128 stay 0
}();

// Up from 3 to 255 over entries 0–63, and the mirror image back down over 64–127.
inline constexpr std::array<uint8_t, kBreathSize> kBreathCurve = [] {
  constexpr uint8_t kFoot[16] = {3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20};
  std::array<uint8_t, kBreathSize> breath{};
  int n = 0;
  for (uint8_t v : kFoot) breath[n++] = v;
  for (uint8_t v : detail::kLadder) breath[n++] = v;
  for (int i = 0; i < 64; ++i) breath[64 + i] = breath[63 - i];
  return breath;
}();

// Fade A (effects 10, 13, 15, 16): a key's intensity, once per tick before it is drawn.
constexpr uint8_t FadeA(uint8_t v) {
  if (v >= 128) return v - 20;
  if (v >= 64) return v - 16;
  if (v >= 32) return v - 10;
  if (v >= 17) return v - 5;
  return v == 0 ? 0 : v - 1;
}

// Fade B (effect 14): faster at the top.
constexpr uint8_t FadeB(uint8_t v) {
  if (v >= 128) return v - 30;
  if (v >= 64) return v - 20;
  if (v >= 32) return v - 10;
  if (v >= 17) return v - 5;
  return v == 0 ? 0 : v - 1;
}

// A hue byte (0–255) picks a wheel entry modulo the wheel's size.
constexpr uint32_t WheelColourOfHue(uint8_t hue) {
  return kColourWheel[hue % kWheelSize];
}

}  // namespace raderu::preview
