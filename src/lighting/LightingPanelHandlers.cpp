// CLightingPanel: what each control of the panel does. Every change goes to the keyboard at
// once through the lighting model; write failures are not shown (the next read-back shows
// what the keyboard has).
#include <QComboBox>
#include <QLineEdit>

#include "lighting/Lighting.h"
#include "lighting/LightingPanel.h"
#include "lighting/LightingPanelHost.h"
#include "platform/qt/QtText.h"
#include "skin/SkinColorBtn.h"

namespace raderu {

void CLightingPanel::OnEffectSelected(int position) {
  if (Busy()) return;
  RunEffectSelection(lighting_.State().effectIndex.EffectAt(position));
}

void CLightingPanel::RunEffectSelection(int effect) {
  host_.ClearKeyLooks();
  PlaceDirectionControls(effect);
  ShowDirection(effect, lighting_.State().direction);
  lighting_.SelectEffect(effect);  // nothing is written for 19 and unknown numbers
  if (effect == kUserEffect) lighting_.ShowKeyColours();
  preview_->Restart();
  if (IsLightingView()) ApplyVisibility(effect);  // 19: every control, the list included
}

// Positions the user gives a slider: the picture follows at once; a value equal to the
// current one writes nothing.
void CLightingPanel::OnSliderPosition(int controlId, int position) {
  if (Busy()) return;
  if (controlId == light_id::kBrightnessSlider) {
    ShowBrightnessPosition(position);
    lighting_.SetBrightness(position);
  } else if (controlId == light_id::kSpeedSlider) {
    ShowSpeedPosition(position);
    lighting_.SetSpeed(kMaxLevel - position);  // the fastest speed, 0, at the right end
  }
}

void CLightingPanel::OnDirection(uint8_t direction) {
  if (Busy()) return;
  ShowDirection(lighting_.State().effect, direction);
  lighting_.SetDirection(direction);
}

// A colour picked in group A or B: multicolour off in both groups, and the other group's
// picker shows the colour too.
void CLightingPanel::OnEffectColourPicked(uint32_t colour) {
  if (Busy()) return;
  ShowMulticolour(false);
  lighting_.SetEffectColour(colour);
  ShowEffectColour(colour);
}

void CLightingPanel::OnMulticolourToggle() {
  if (Busy()) return;
  const bool on = !lighting_.State().multicolour;
  ShowMulticolour(on);
  lighting_.SetMulticolour(on);
}

void CLightingPanel::OnGridColour(int index) {
  if (Busy()) return;
  ShowGridColour(index);
  lighting_.SetGridColour(index);
}

void CLightingPanel::OnPaintColourPicked(uint32_t colour) {
  lighting_.SetPaintColour(colour);  // kept in the file only, nothing is sent
}

void CLightingPanel::OnBaseColourPicked(uint32_t colour) {
  if (Busy()) return;
  lighting_.SetBaseColour(colour);
}

void CLightingPanel::OnTool(int tool) {
  lighting_.SelectTool(tool);  // kept in the file only, nothing is sent
}

void CLightingPanel::OnLayoutSelected(int position) {
  if (Busy()) return;
  lighting_.SelectLayout(position);
}

void CLightingPanel::OnLayoutEdited(const QString& text) {
  if (fillingLayouts_) return;
  lighting_.RenameLayout(ToU16(text));
}

// Digits only; a number of 256 or more becomes 255. The numbers are not sent anywhere.
void CLightingPanel::OnNumberEdited(int boxId) {
  auto* box = ControlAs<QLineEdit>(boxId);
  if (box == nullptr) return;
  const QString text = box->text();
  // Any run of digits: a value too long for a number is 256 or more all the same.
  bool fits = false;
  const qulonglong value = text.toULongLong(&fits);
  const bool tooLarge = fits ? value >= 256 : !text.isEmpty();
  if (tooLarge) box->setText(QString::asprintf("%d", 255));
}

}  // namespace raderu
