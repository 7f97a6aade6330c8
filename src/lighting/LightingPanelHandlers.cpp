// CLightingPanel: what each control of the panel does. Every change goes to the keyboard at
// once through the lighting model, on the keyboard worker; write failures are not shown (the
// next read-back shows what the keyboard has). A change asked for while an earlier one is
// still being written waits for it (Held), so changes reach the keyboard in the order made.
#include <QComboBox>
#include <QLineEdit>

#include "lighting/Lighting.h"
#include "lighting/LightingPanel.h"
#include "lighting/LightingPanelHost.h"
#include "platform/qt/QtText.h"
#include "skin/SkinColorBtn.h"

namespace raderu {

bool CLightingPanel::Held(std::function<void()> input) {
  return host_.HoldWhileWriting(std::move(input));
}

void CLightingPanel::Write(std::function<void()> work, std::function<void()> then) {
  host_.RunKeyboardJob(
      [work = std::move(work)] {
        work();
        return 0;
      },
      [then = std::move(then)](int) {
        if (then) then();
      });
}

void CLightingPanel::OnEffectSelected(int position) {
  if (Busy() || Held([this, position] { OnEffectSelected(position); })) return;
  RunEffectSelection(lighting_.State().effectIndex.EffectAt(position));
}

void CLightingPanel::RunEffectSelection(int effect) {
  host_.ClearKeyLooks();
  PlaceDirectionControls(effect);
  ShowDirection(effect, lighting_.State().direction);
  Write(
      [this, effect] {
        lighting_.SelectEffect(effect);  // nothing is written for 19 and unknown numbers
        if (effect == kUserEffect) lighting_.ShowKeyColours();
      },
      [this, effect] {
        preview_->Restart();
        if (IsLightingView()) ApplyVisibility(effect);  // 19: every control, the list included
      });
}

// Positions the user gives a slider: the picture follows at once; a value equal to the
// current one writes nothing.
void CLightingPanel::OnSliderPosition(int controlId, int position) {
  if (Busy() || Held([this, controlId, position] { OnSliderPosition(controlId, position); })) {
    return;
  }
  if (controlId == light_id::kBrightnessSlider) {
    ShowBrightnessPosition(position);
    Write([this, position] { lighting_.SetBrightness(position); });
  } else if (controlId == light_id::kSpeedSlider) {
    ShowSpeedPosition(position);
    // The fastest speed, 0, at the right end.
    Write([this, position] { lighting_.SetSpeed(kMaxLevel - position); });
  }
}

void CLightingPanel::OnDirection(uint8_t direction) {
  if (Busy() || Held([this, direction] { OnDirection(direction); })) return;
  ShowDirection(lighting_.State().effect, direction);
  Write([this, direction] { lighting_.SetDirection(direction); });
}

// A colour picked in group A or B: multicolour off in both groups, and the other group's
// picker shows the colour too.
void CLightingPanel::OnEffectColourPicked(uint32_t colour) {
  if (Busy() || Held([this, colour] { OnEffectColourPicked(colour); })) return;
  ShowMulticolour(false);
  Write([this, colour] { lighting_.SetEffectColour(colour); });
  ShowEffectColour(colour);
}

void CLightingPanel::OnMulticolourToggle() {
  if (Busy() || Held([this] { OnMulticolourToggle(); })) return;
  const bool on = !lighting_.State().multicolour;
  ShowMulticolour(on);
  Write([this, on] { lighting_.SetMulticolour(on); });
}

void CLightingPanel::OnGridColour(int index) {
  if (Busy() || Held([this, index] { OnGridColour(index); })) return;
  ShowGridColour(index);
  Write([this, index] { lighting_.SetGridColour(index); });
}

// Kept in the file only, nothing is sent; the user effect's state is the worker's meanwhile.
void CLightingPanel::OnPaintColourPicked(uint32_t colour) {
  if (Held([this, colour] { OnPaintColourPicked(colour); })) return;
  lighting_.SetPaintColour(colour);
}

void CLightingPanel::OnBaseColourPicked(uint32_t colour) {
  if (Busy() || Held([this, colour] { OnBaseColourPicked(colour); })) return;
  Write([this, colour] { lighting_.SetBaseColour(colour); });
}

void CLightingPanel::OnTool(int tool) {
  if (Held([this, tool] { OnTool(tool); })) return;
  lighting_.SelectTool(tool);  // kept in the file only, nothing is sent
}

void CLightingPanel::OnLayoutSelected(int position) {
  if (Busy() || Held([this, position] { OnLayoutSelected(position); })) return;
  Write([this, position] { lighting_.SelectLayout(position); });
}

void CLightingPanel::OnLayoutEdited(const QString& text) {
  if (fillingLayouts_ || Held([this, text] { OnLayoutEdited(text); })) return;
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
