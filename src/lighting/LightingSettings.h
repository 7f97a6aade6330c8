#pragma once
// The keyboard's per-profile settings block (lighting effect with its parameters and the USB
// report rate), the effect list of the device state block, and the index table that maps the
// effect list box's positions to effect numbers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace raderu {

inline constexpr int kLightingProfileCount = 3;

// One profile's 42-byte block; the three lie back to back in the settings area, profile p at
// address p x 42. Every field is one byte, so the struct has no padding.
struct LightingSettings {
  uint8_t effect;       // 1-20
  uint8_t brightness;   // 0-4
  uint8_t speed;        // 0-4; the speed slider sits at 4 - speed
  uint8_t direction;    // 0xFF left / up / spread, 0x00 right / down / converge
  uint8_t multicolour;  // 0 = single colour of bytes 5-7, anything else multicolour
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t reserved8;
  uint8_t linkedRed;  // keys of this colour follow the base colour after an attach
  uint8_t linkedGreen;
  uint8_t linkedBlue;
  uint8_t reserved12[3];
  uint8_t reportRate;  // 0-3, index of the report-rate button
  uint8_t reserved16;
  uint8_t gridColour;  // effect 17: 0 red, 1 yellow, 2 green, 3 blue
  uint8_t reserved18[24];
};
static_assert(sizeof(LightingSettings) == 42);
static_assert(std::is_trivially_copyable_v<LightingSettings>);

// Offsets of the bytes the program writes.
inline constexpr uint8_t kEffectByte = 0;
inline constexpr uint8_t kBrightnessByte = 1;
inline constexpr uint8_t kSpeedByte = 2;
inline constexpr uint8_t kDirectionByte = 3;
inline constexpr uint8_t kMulticolourByte = 4;
inline constexpr uint8_t kColourBytes = 5;  // red, green, blue
inline constexpr uint8_t kLinkedColourBytes = 9;
inline constexpr uint8_t kReportRateByte = 15;
inline constexpr uint8_t kGridColourByte = 17;
static_assert(offsetof(LightingSettings, brightness) == kBrightnessByte);
static_assert(offsetof(LightingSettings, speed) == kSpeedByte);
static_assert(offsetof(LightingSettings, direction) == kDirectionByte);
static_assert(offsetof(LightingSettings, multicolour) == kMulticolourByte);
static_assert(offsetof(LightingSettings, red) == kColourBytes);
static_assert(offsetof(LightingSettings, linkedRed) == kLinkedColourBytes);
static_assert(offsetof(LightingSettings, reportRate) == kReportRateByte);
static_assert(offsetof(LightingSettings, gridColour) == kGridColourByte);

inline constexpr uint8_t kDirectionLeft = 0xFF;   // also up (effect 12) and spread (18)
inline constexpr uint8_t kDirectionRight = 0x00;  // also down and converge
inline constexpr int kMaxLevel = 4;               // brightness and speed run 0-4
inline constexpr int kReportRateCount = 4;
inline constexpr int kGridColourCount = 4;

// The program's copy of the three blocks as last read, with its own writes applied.
using LightingImage = std::array<LightingSettings, kLightingProfileCount>;
static_assert(sizeof(LightingImage) == 126);

// Restore-defaults writes bytes 0-34: effect 1, brightness 4, speed 2, direction right,
// multicolour 0xFF, white, and zeros (report rate 0, grid colour red). Bytes 35-41 stay.
inline constexpr std::array<uint8_t, 35> kDefaultLightingBlock = {1,    4,    2,    0x00,
                                                                  0xFF, 0xFF, 0xFF, 0xFF};

// Bytes 12-43 of the device state block: the effects the keyboard supports, 0 for an empty
// slot, in the keyboard's order.
inline constexpr size_t kEffectListOffset = 12;
inline constexpr size_t kEffectListSize = 32;
using EffectList = std::array<uint8_t, kEffectListSize>;

inline constexpr int kUserEffect = 20;

// Position n of the effect list box holds the n-th non-zero effect of the list.
class EffectIndexTable {
 public:
  void Build(const EffectList& list);
  void Clear() { count_ = 0; }
  int Count() const { return count_; }
  // First position showing the effect, or -1.
  int FindPosition(int effect) const;
  // Effect at a list position; 0 for a position the list does not have.
  int EffectAt(int position) const;

 private:
  std::array<uint8_t, kEffectListSize> effects_{};
  int count_ = 0;
};

}  // namespace raderu
