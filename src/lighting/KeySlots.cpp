#include "lighting/KeySlots.h"

namespace raderu {
namespace {

// Button id per slot, 0 where no single button stands for the slot.
constexpr std::array<uint16_t, kKeySlotCount> kButtonBySlot = [] {
  std::array<uint16_t, kKeySlotCount> bySlot{};
  for (const KeySlotEntry& entry : kKeySlotTable) bySlot[entry.slot] = entry.controlId;
  return bySlot;
}();

}  // namespace

std::span<const uint16_t> ButtonsAtKeySlot(int slot) {
  if (slot == kGKeySlot) return kGKeyButtonIds;
  if (slot < 0 || slot >= kKeySlotCount || kButtonBySlot[slot] == 0) return {};
  return {&kButtonBySlot[slot], 1};
}

}  // namespace raderu
