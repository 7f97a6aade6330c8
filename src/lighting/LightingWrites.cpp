// The writes of lighting changes into the edited profile's settings block.
#include <algorithm>

#include "device/DeviceLink.h"
#include "device/WriteCheck.h"
#include "lighting/EffectTable.h"
#include "lighting/Lighting.h"
#include "lighting/PreviewCurves.h"

namespace raderu {
namespace {

std::span<const uint8_t> OneByte(const uint8_t& byte) {
  return {&byte, 1};
}

}  // namespace

// Each write is first copied into the edited profile's image and then sent to address profile × 42
// + offset. For example, brightness in profile 2 goes to 2 × 42 + 1 = 85.
bool Lighting::WriteGroup(std::initializer_list<SettingsWrite> writes) {
  const int profile = state_.editedProfile;
  auto* block = reinterpret_cast<uint8_t*>(&image_[static_cast<size_t>(profile)]);
  const RetryWatch retries(link_);
  bool written = true;
  link_.BeginGroup();
  // Every write is sent even after one failed: the next read-back corrects the model.
  for (const SettingsWrite& write : writes) {
    std::copy(write.bytes.begin(), write.bytes.end(), block + write.offset);
    // The send comes before `&& written`, so a failure earlier in the group does not short-circuit
    // the later sends.
    written = Succeeded(link_.WriteSettings(
                  static_cast<uint16_t>(profile * sizeof(LightingSettings) + write.offset),
                  write.bytes)) &&
              written;
  }
  written = Succeeded(link_.EndGroup()) && written;
  // The block is read back only when the link reported a retry during the group. Every written
  // span must then match the bytes held at its offset. A failed read fails the whole group, and
  // the `&&` keeps `held` from being dereferenced in that case.
  if (written && retries.Retried()) {
    const auto held = ReadSettingsBack(link_, profile);
    written = held.has_value();
    for (const SettingsWrite& write : writes) {
      written = written &&
                std::equal(write.bytes.begin(), write.bytes.end(), held->begin() + write.offset);
    }
  }
  // The flag is only set here, never cleared.
  if (!written) writeFailed_ = true;
  return written;
}

bool Lighting::WriteLightingBytes(uint8_t offset, std::span<const uint8_t> bytes) {
  // Refuses a range that runs past the 42-byte block: offset 40 with 3 bytes gives 43 > 42. The
  // result only says whether the range was accepted, not whether the write succeeded.
  if (bytes.empty() || offset + bytes.size() > sizeof(LightingSettings)) return false;
  WriteGroup({{offset, bytes}});
  return true;
}

bool Lighting::SelectEffect(int effect) {
  // The state takes the effect even when no table row exists; in that case nothing is sent.
  state_.effect = effect;
  const EffectRow* row = FindEffectRow(effect);
  if (row == nullptr) return false;
  const uint8_t effectByte = row->effect;
  if (row->writes == EffectWrites::kEffectAndMulticolour) {
    // Written as 1, although a read-back treats any non-zero byte as multicolour.
    const uint8_t multicolour = state_.multicolour ? 1 : 0;
    WriteGroup({{kEffectByte, OneByte(effectByte)}, {kMulticolourByte, OneByte(multicolour)}});
  } else {
    WriteGroup({{kEffectByte, OneByte(effectByte)}});
  }
  return true;
}

bool Lighting::SetBrightness(int value) {
  // An unchanged or out-of-range value returns false and sends nothing.
  if (value < 0 || value > kMaxLevel || value == state_.brightness) return false;
  state_.brightness = value;
  const uint8_t byte = static_cast<uint8_t>(value);
  WriteGroup({{kBrightnessByte, OneByte(byte)}});
  return true;
}

bool Lighting::SetSpeed(int value) {
  if (value < 0 || value > kMaxLevel || value == state_.speed) return false;
  state_.speed = value;
  const uint8_t byte = static_cast<uint8_t>(value);
  WriteGroup({{kSpeedByte, OneByte(byte)}});
  return true;
}

bool Lighting::SetDirection(uint8_t direction) {
  if (direction != kDirectionLeft && direction != kDirectionRight) return false;
  state_.direction = direction;
  WriteGroup({{kDirectionByte, OneByte(direction)}});
  return true;
}

void Lighting::SetEffectColour(uint32_t colour) {
  // The colour is cut to 24 bits. Choosing a colour also turns multicolour off, and the group
  // sends byte 4 together with bytes 5-7.
  colour &= 0xFFFFFF;
  state_.colourA = colour;
  state_.colourB = colour;
  state_.multicolour = false;
  const uint8_t off = 0;
  const std::array<uint8_t, 3> rgb = {preview::RedOf(colour), preview::GreenOf(colour),
                                      preview::BlueOf(colour)};
  WriteGroup({{kMulticolourByte, OneByte(off)}, {kColourBytes, rgb}});
}

void Lighting::SetMulticolour(bool on) {
  state_.multicolour = on;
  const uint8_t byte = on ? 1 : 0;
  WriteGroup({{kMulticolourByte, OneByte(byte)}});
}

bool Lighting::SetGridColour(int index) {
  if (index < 0 || index >= kGridColourCount) return false;
  state_.gridColour = index;
  const uint8_t byte = static_cast<uint8_t>(index);
  WriteGroup({{kGridColourByte, OneByte(byte)}});
  return true;
}

bool Lighting::SetReportRate(int index) {
  if (index < 0 || index >= kReportRateCount) return false;
  state_.reportRate = index;
  const uint8_t byte = static_cast<uint8_t>(index);
  WriteGroup({{kReportRateByte, OneByte(byte)}});
  return true;
}

void Lighting::RestoreLightingDefaults() {
  // Sends bytes 0-34 from the default table. ApplyBlock then loads the updated image into the
  // state, so the state shows the defaults even if the send failed.
  WriteGroup({{kEffectByte, kDefaultLightingBlock}});
  ApplyBlock(image_[static_cast<size_t>(state_.editedProfile)]);
}

}  // namespace raderu
