#pragma once
// The per-key colours of the user effect: for each profile, 126 key slots of red, green and
// blue in the order the keyboard's colour area holds them, and beside each slot whether the
// key follows the layout's base colour. Profiles or slots outside the table read as black and
// unlinked and are never written.
#include <array>
#include <bitset>
#include <cstdint>
#include <span>

#include "lighting/KeySlots.h"
#include "lighting/LightingSettings.h"

namespace raderu {

// Calls f(slot) for every slot a key button stands for: the main keys and Fn in slot order,
// then the slot the G keys share.
template <typename F>
void ForEachButtonSlot(F&& f) {
  for (const KeySlotEntry& entry : kKeySlotTable) f(int{entry.slot});
  f(kGKeySlot);
}

class KeyColorTable {
 public:
  static constexpr size_t kProfileBytes = kKeySlotCount * 3;  // 378

  uint32_t Colour(int profile, int slot) const;
  void SetColour(int profile, int slot, uint32_t colour);
  bool Linked(int profile, int slot) const;
  void SetLinked(int profile, int slot, bool linked);

  // A profile's 378 bytes (empty for a profile outside 0-2).
  std::span<const uint8_t> ProfileBytes(int profile) const;

 private:
  static bool Valid(int profile, int slot) {
    return profile >= 0 && profile < kLightingProfileCount && slot >= 0 && slot < kKeySlotCount;
  }

  std::array<std::array<uint8_t, kProfileBytes>, kLightingProfileCount> colours_{};
  std::array<std::bitset<kKeySlotCount>, kLightingProfileCount> linked_{};
};

}  // namespace raderu
