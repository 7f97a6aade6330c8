#pragma once
// The lighting values of the profile edited in the main window, and the user effect's state.
// Colours are 24-bit values with red in the low byte, then green, then blue.
#include <cstdint>

#include "lighting/LightingSettings.h"

namespace raderu {

struct LightingState {
  int editedProfile = 0;  // 0-2; every write goes to this profile's block
  int effect = 0;
  int brightness = 0;
  int speed = 0;
  uint8_t direction = kDirectionRight;
  // One copy per colour picker group of the panel; both always receive the same value.
  uint32_t colourA = 0;
  uint32_t colourB = 0;
  bool multicolour = false;
  int reportRate = 0;         // 0-3
  int gridColour = 0;         // 0-3
  bool lightingView = false;  // persisted as DengCheck
  EffectList effectList{};
  EffectIndexTable effectIndex;
};

// The user effect (20) of the edited profile.
struct UserEffectState {
  int layoutIndex = 0;  // 0-9 as chosen in the list; a file may hold any number
  int tool = 0;         // 0 paint brush, 1 base-colour brush; a file may hold any number
  uint32_t baseColour = 0;
  uint32_t paintColour = 0;
};

inline constexpr int kPaintBrush = 0;
inline constexpr int kBaseColourBrush = 1;
inline constexpr int kLayoutCount = 10;

}  // namespace raderu
