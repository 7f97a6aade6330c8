/*
 * Builds the virtual keyboard's factory memory, maps area numbers to byte spans, and turns an
 * image into file bytes and back. ForEachArea fixes the single order of areas that both
 * SerializeImage and ParseImage walk, so the file layout is that order after a 16-byte header.
 * Every header number is stored low byte first. ParseImage accepts only input whose length and
 * every header field match exactly, so its copies always stay within the input.
 */
#include "virtual/KeyboardImage.h"

#include <algorithm>

#include "virtual/FactoryKeyMap.h"
#include "zurazid/Zurazid.h"

namespace zurazid::vkb {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'Z', 'V', 'K', 'B'};
constexpr uint16_t kVersion = 2;  // 2: 32640 bytes of macro memory
// Header bytes: 0-3 magic, 4-5 version, 6-7 header size, 8-11 payload size; bytes 12-15 stay zero.
constexpr size_t kHeaderSize = 16;

// Effects 1-18 and the user effect 20; the other slots of the list stay empty.
constexpr std::array<uint8_t, 19> kEffects = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                              11, 12, 13, 14, 15, 16, 17, 18, 20};

// One lighting block per profile: effect, brightness 4, speed 2, direction left,
// multicolour for the wave, red as the single colour, report rate 3.
std::array<uint8_t, kSettingsBlockSize> FactorySettings(uint8_t effect, uint8_t multicolour) {
  std::array<uint8_t, kSettingsBlockSize> block{};
  block[0] = effect;
  block[1] = 4;
  block[2] = 2;
  block[3] = 0xFF;
  block[4] = multicolour;
  block[5] = 0xFF;  // red
  block[15] = 3;    // report rate
  return block;
}

// Each area in file order.
template <typename Image, typename F>
void ForEachArea(Image& image, F&& f) {
  f(std::span(image.state));
  f(std::span(image.settings));
  f(std::span(image.keyMaps));
  f(std::span(image.defaultKeyMap));
  f(std::span(image.macros));
  f(std::span(image.keyColours));
  f(std::span(image.ledReport));
}

// Must equal the sum of the area sizes walked by ForEachArea: 44 + 126 + 1134 + 378 + 32640 + 1536
// + 2 = 35860, so an image file is 35876 bytes.
constexpr size_t kPayloadSize = kStateSize + 3 * kSettingsBlockSize + 3 * kKeyMapSize +
                                kKeyMapSize + kMacroAreaSize + 3 * kKeyColoursPerProfile + 2;

// Low byte first: 0x0102 becomes 02 01.
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, static_cast<uint16_t>(v));
  PutU16(p + 2, static_cast<uint16_t>(v >> 16));
}
uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t GetU32(const uint8_t* p) {
  return GetU16(p) | (uint32_t{GetU16(p + 2)} << 16);
}

}  // namespace

KeyboardImage FactoryImage() {
  KeyboardImage image;
  // Profile 0 is current, 64 units of macro space are announced, and the 19 effect numbers fill
  // state bytes 12 to 30.
  image.state[kCurrentProfileByte] = 0;
  image.state[kMacroSpaceByte] = kMacroSpaceUnits;
  std::copy(kEffects.begin(), kEffects.end(), image.state.begin() + kEffectListOffset);

  // Profile 0 starts on effect 1 with multicolour, profile 1 on effect 5, profile 2 on the user
  // effect 20.
  const std::array<std::array<uint8_t, kSettingsBlockSize>, 3> blocks = {
      FactorySettings(1, 1), FactorySettings(5, 0), FactorySettings(20, 0)};
  for (size_t p = 0; p < kProfileCount; ++p) {
    std::copy(blocks[p].begin(), blocks[p].end(), image.settings.begin() + p * kSettingsBlockSize);
  }

  image.defaultKeyMap = FactoryDefaultKeyMap();
  // Each profile's key map starts as a copy of the default map, at offset p * 378.
  for (size_t p = 0; p < kProfileCount; ++p) {
    std::copy(image.defaultKeyMap.begin(), image.defaultKeyMap.end(),
              image.keyMaps.begin() + p * kKeyMapSize);
  }

  // An empty macro area: magic 0x55AA, size 16, no macros, no names.
  image.macros[0] = 0xAA;
  // The magic is stored low byte first, as PutU16 would write it.
  image.macros[1] = 0x55;
  image.macros[2] = 16;

  // Every key slot of the 6 x 21 lighting matrix red.
  for (size_t p = 0; p < kProfileCount; ++p) {
    // 126 slots of 3 bytes use 378 of each profile's 512 bytes; the rest stays zero.
    for (size_t slot = 0; slot < 126; ++slot)
      image.keyColours[p * kKeyColoursPerProfile + slot * 3] = 0xFF;
  }

  // Report id 5 followed by the state byte 0x02.
  image.ledReport = {kLedReportId, 0x02};
  return image;
}

// The span covers the member itself, so writes through it change the image; an empty span makes
// every caller's bounds check fail.
std::span<uint8_t> AreaOf(KeyboardImage& image, int32_t area) {
  switch (area) {
    case ZURAZID_AREA_DEVICE_STATE:
      return image.state;
    case ZURAZID_AREA_SETTINGS:
      return image.settings;
    case ZURAZID_AREA_KEY_MAPS:
      return image.keyMaps;
    case ZURAZID_AREA_DEFAULT_KEY_MAP:
      return image.defaultKeyMap;
    case ZURAZID_AREA_MACROS:
      return image.macros;
    case ZURAZID_AREA_KEY_COLOURS:
      return image.keyColours;
    case ZURAZID_AREA_LED_REPORT:
      return image.ledReport;
    default:
      return {};
  }
}

std::vector<uint8_t> SerializeImage(const KeyboardImage& image) {
  // Starts with the 16 header bytes zeroed; the areas are appended after them.
  std::vector<uint8_t> bytes(kHeaderSize);
  std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
  PutU16(&bytes[4], kVersion);
  PutU16(&bytes[6], kHeaderSize);
  PutU32(&bytes[8], kPayloadSize);
  bytes.reserve(kHeaderSize + kPayloadSize);
  ForEachArea(image, [&bytes](auto area) { bytes.insert(bytes.end(), area.begin(), area.end()); });
  return bytes;
}

size_t ImageFileSize() {
  return kHeaderSize + kPayloadSize;
}

std::optional<KeyboardImage> ParseImage(std::span<const uint8_t> bytes) {
  if (bytes.size() != kHeaderSize + kPayloadSize) return std::nullopt;
  if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return std::nullopt;
  if (GetU16(&bytes[4]) != kVersion || GetU16(&bytes[6]) != kHeaderSize ||
      GetU32(&bytes[8]) != kPayloadSize) {
    return std::nullopt;
  }
  KeyboardImage image;
  size_t offset = kHeaderSize;
  // Each area takes the next area.size() bytes, so offset ends at exactly 35876, the length
  // checked above.
  ForEachArea(image, [&](auto area) {
    std::copy_n(bytes.begin() + offset, area.size(), area.begin());
    offset += area.size();
  });
  return image;
}

}  // namespace zurazid::vkb
