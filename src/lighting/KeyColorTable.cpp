/*
 * Keeps the key colours as three bytes per slot in one array per profile, beside a bitset of
 * linked flags. Colour packs a slot's bytes with preview::Rgb and SetColour splits a colour back
 * into them, so ProfileBytes returns red, green, blue for each slot in turn.
 */
#include "lighting/KeyColorTable.h"

#include "lighting/PreviewCurves.h"

namespace raderu {

uint32_t KeyColorTable::Colour(int profile, int slot) const {
  if (!Valid(profile, slot)) return 0;
  // Slot s starts at byte s * 3, so slot 10 covers bytes 30-32 of the profile's array.
  const uint8_t* rgb = &colours_[static_cast<size_t>(profile)][static_cast<size_t>(slot) * 3];
  return preview::Rgb(rgb[0], rgb[1], rgb[2]);
}

void KeyColorTable::SetColour(int profile, int slot, uint32_t colour) {
  if (!Valid(profile, slot)) return;
  uint8_t* rgb = &colours_[static_cast<size_t>(profile)][static_cast<size_t>(slot) * 3];
  rgb[0] = preview::RedOf(colour);
  rgb[1] = preview::GreenOf(colour);
  rgb[2] = preview::BlueOf(colour);
}

bool KeyColorTable::Linked(int profile, int slot) const {
  return Valid(profile, slot) && linked_[static_cast<size_t>(profile)][static_cast<size_t>(slot)];
}

void KeyColorTable::SetLinked(int profile, int slot, bool linked) {
  if (Valid(profile, slot))
    linked_[static_cast<size_t>(profile)][static_cast<size_t>(slot)] = linked;
}

std::span<const uint8_t> KeyColorTable::ProfileBytes(int profile) const {
  // Only the profile is checked here, because the whole array is returned.
  if (profile < 0 || profile >= kLightingProfileCount) return {};
  return colours_[static_cast<size_t>(profile)];
}

}  // namespace raderu
