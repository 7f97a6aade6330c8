// Reading the lighting back from the keyboard, and the effect list box it fills.
#include <algorithm>
#include <bit>
#include <string>

#include "device/DeviceLink.h"
#include "lighting/Lighting.h"
#include "lighting/PreviewCurves.h"
#include "platform/LangText.h"

namespace raderu {

static_assert(kEffectListOffset + kEffectListSize == kDeviceStateSize);

int Lighting::LoadLightingFromDevice(LightingReadBack variant) {
  const bool attach = variant == LightingReadBack::kAttach;
  view_->ClearEffectList();
  state_.effectList.fill(0);
  state_.effectIndex.Clear();
  if (attach) view_->ClearLayoutList();

  std::array<uint8_t, kDeviceStateSize> deviceState{};
  if (!Succeeded(link_.ReadDeviceState(deviceState))) return -1;
  std::copy_n(deviceState.begin() + kEffectListOffset, kEffectListSize, state_.effectList.begin());

  link_.BeginGroup();
  if (attach && SupportsUserEffect()) {
    // The selected layout goes to the keyboard in a group of its own, inside this one.
    FillLayoutNames();
    LoadUserLayout();
  }
  ReadSettingsBlocks();
  link_.EndGroup();

  ApplyBlock(image_[static_cast<size_t>(state_.editedProfile)]);
  // After an attach the stored choice decides; the other read-backs never switch it off.
  const bool viewStored = ReadDengCheckIsOn();
  if (attach) {
    state_.lightingView = viewStored;
  } else if (viewStored) {
    state_.lightingView = true;
  }
  return 0;
}

// A block whose read fails keeps what the copy held.
void Lighting::ReadSettingsBlocks() {
  for (int profile = 0; profile < kLightingProfileCount; ++profile) {
    std::array<uint8_t, kMaxPayload> answer{};
    const auto address = static_cast<uint16_t>(profile * sizeof(LightingSettings));
    if (!Succeeded(link_.ReadSettings(address, answer))) continue;
    std::array<uint8_t, sizeof(LightingSettings)> block{};
    std::copy_n(answer.begin(), block.size(), block.begin());
    image_[static_cast<size_t>(profile)] = std::bit_cast<LightingSettings>(block);
  }
}

void Lighting::ApplyBlock(const LightingSettings& block) {
  state_.effect = block.effect;
  state_.brightness = block.brightness;
  state_.speed = block.speed;
  state_.direction = block.direction;
  // Out-of-range bytes are not rewritten on the keyboard, only read as the nearest meaning.
  state_.gridColour = block.gridColour < kGridColourCount ? block.gridColour : 0;
  state_.reportRate = std::min<int>(block.reportRate, kReportRateCount - 1);
  state_.colourA = preview::Rgb(block.red, block.green, block.blue);
  state_.colourB = state_.colourA;
  state_.multicolour = block.multicolour != 0;
}

void Lighting::FillEffectList() {
  view_->ClearEffectList();
  state_.effectIndex.Build(state_.effectList);
  const int language = CurrentLanguageIndex();
  for (int position = 0; position < state_.effectIndex.Count(); ++position) {
    const std::string key = std::to_string(state_.effectIndex.EffectAt(position));
    view_->AddEffectName(GetModeText(std::string_view(key), language));
  }
}

bool Lighting::SupportsUserEffect() const {
  return std::find(state_.effectList.begin(), state_.effectList.end(), kUserEffect) !=
         state_.effectList.end();
}

}  // namespace raderu
