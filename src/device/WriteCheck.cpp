/*
 * Reads areas of the keyboard back through the link to confirm what a write group sent. The
 * key-map, macro and key-colour checks compare at once and count a failed read as a mismatch; the
 * settings read returns the bytes for the caller to compare.
 */
#include "device/WriteCheck.h"

#include <algorithm>
#include <vector>

namespace raderu {

bool KeyMapReadsBack(CDeviceLink& link, int profile, std::span<const uint8_t, kKeyMapBytes> sent) {
  std::array<uint8_t, kKeyMapBytes> read{};
  return Succeeded(link.ReadKeyMap(profile, read)) && std::ranges::equal(read, sent);
}

bool MacroAreaReadsBack(CDeviceLink& link, std::span<const uint8_t> sent) {
  std::vector<uint8_t> read(sent.size());
  return Succeeded(link.ReadMacroArea(read)) && std::ranges::equal(read, sent);
}

std::optional<std::array<uint8_t, kMaxPayload>> ReadSettingsBack(CDeviceLink& link, int profile) {
  std::array<uint8_t, kMaxPayload> read{};
  link.BeginGroup();
  const TransactResult result =
      link.ReadSettings(static_cast<uint16_t>(profile * kSettingsBlockSize), read);
  link.EndGroup();
  if (!Succeeded(result)) return std::nullopt;
  return read;
}

bool KeyColoursReadBack(CDeviceLink& link, int profile, int slot, std::span<const uint8_t> sent) {
  std::array<uint8_t, kMaxPayload> read{};
  // A sent range longer than one payload cannot fit the buffer, so it counts as a mismatch and
  // nothing is read.
  if (sent.size() > read.size()) return false;
  const std::span<uint8_t> out = std::span(read).first(sent.size());
  return Succeeded(link.ReadKeyColours(profile, slot, out)) && std::ranges::equal(out, sent);
}

}  // namespace raderu
