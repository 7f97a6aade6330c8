#pragma once
// The virtual keyboard's memory: every area the commands address, plus the LED report.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zurazid::vkb {

inline constexpr size_t kStateSize = 44;
inline constexpr size_t kProfileCount = 3;
inline constexpr size_t kSettingsBlockSize = 42;
inline constexpr size_t kKeyMapSize = 378;
inline constexpr size_t kKeyColoursPerProfile = 512;
inline constexpr uint8_t kMacroSpaceUnits = 64;  // device state byte 11: 64 x 128 = 8 KiB
// Macro memory for the largest space byte 11 can announce (255 x 128 bytes), so that a test
// or tool may give the keyboard any macro space.
inline constexpr size_t kMacroAreaSize = size_t{255} * 128;
inline constexpr size_t kCurrentProfileByte = 10;
inline constexpr size_t kMacroSpaceByte = 11;
inline constexpr size_t kEffectListOffset = 12;
inline constexpr uint8_t kLedReportId = 5;

struct KeyboardImage {
  std::array<uint8_t, kStateSize> state{};
  std::array<uint8_t, kProfileCount * kSettingsBlockSize> settings{};
  std::array<uint8_t, kProfileCount * kKeyMapSize> keyMaps{};
  std::array<uint8_t, kKeyMapSize> defaultKeyMap{};
  std::array<uint8_t, kMacroAreaSize> macros{};
  std::array<uint8_t, kProfileCount * kKeyColoursPerProfile> keyColours{};
  std::array<uint8_t, 2> ledReport{};
};

// The contents of a keyboard fresh from the factory.
KeyboardImage FactoryImage();

// An area by its ZURAZID_AREA_ number; empty for an unknown number.
std::span<uint8_t> AreaOf(KeyboardImage& image, int32_t area);

// The image file: a 16-byte header ("ZVKB", version, header size, payload size) and the
// areas in the order of KeyboardImage.
std::vector<uint8_t> SerializeImage(const KeyboardImage& image);
size_t ImageFileSize();
// nullopt unless the bytes are exactly an image of this version.
std::optional<KeyboardImage> ParseImage(std::span<const uint8_t> bytes);

}  // namespace zurazid::vkb
