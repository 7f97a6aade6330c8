/*
 * Advances the linear congruential state and reduces bits 16–30 to a hue 0–254.
 */
#include "lighting/PreviewRandom.h"

namespace raderu {

uint8_t ClockSeededRandom::NextHue() {
  state_ = state_ * 214013u + 2531011u;
  return static_cast<uint8_t>((state_ >> 16 & 0x7FFF) % 255);
}

}  // namespace raderu
