// CLightingPanel: what the lighting model shows (list boxes, pickers, tool pictures, key
// colours), key painting and the effect preview on the key buttons.
#include <QComboBox>

#include "lighting/Lighting.h"
#include "lighting/LightingColour.h"
#include "lighting/LightingPanel.h"
#include "lighting/LightingPanelHost.h"
#include "platform/qt/QtText.h"
#include "skin/NameListBox.h"
#include "skin/PngButton.h"
#include "skin/SkinColorBtn.h"

namespace raderu {
namespace {

// The intensity every colour frame of the key buttons is given (stored, not drawn).
constexpr int kFrameIntensity = 50;

}  // namespace

// ---- Key buttons --------------------------------------------------------------------------

void CLightingPanel::FindKeyButtons() {
  auto find = [this](int controlId) {
    keyButtons_[static_cast<size_t>(controlId - kFirstKeyButtonId)] = host_.KeyButton(controlId);
  };
  for (const KeySlotEntry& key : kKeySlotTable) find(key.controlId);
  for (uint16_t gKey : kGKeyButtonIds) find(gKey);
}

CPngButton* CLightingPanel::KeyButton(int controlId) const {
  const int index = controlId - kFirstKeyButtonId;
  if (index < 0 || index >= static_cast<int>(keyButtons_.size())) return nullptr;
  return keyButtons_[static_cast<size_t>(index)];
}

void CLightingPanel::SetKeyColourFrame(uint16_t controlId, uint32_t colour, bool on) {
  if (CPngButton* button = KeyButton(controlId)) {
    button->SetColorFrame(ToQColor(colour), kFrameIntensity, on);
  }
}

void CLightingPanel::ClearKeyLooks() {
  host_.ClearKeyLooks();
}

// G keys never get here (they open the key setting dialog in both views); D1-D6 have no
// colour slot and paint nothing.
void CLightingPanel::PaintKey(int controlId) {
  if (host_.KeyboardBusy() || Held([this, controlId] { PaintKey(controlId); })) return;
  if (!IsLightingView()) return;
  Write([this, controlId] { lighting_.PaintKey(static_cast<uint16_t>(controlId)); });
}

// ---- Effect preview -----------------------------------------------------------------------

// One tick of timer 1052. Only buttons whose look changes are repainted: at 50 ms per tick
// most keys of the slower effects keep their colour from one tick to the next.
void CLightingPanel::PreviewTick() {
  const LightingState& state = lighting_.State();
  const PreviewInput input{state.lightingView, state.effect, state.direction, state.multicolour,
                           state.colourA};
  const PreviewFrame frame = preview_->Tick(input);
  switch (frame.Outcome()) {
    case PreviewOutcome::kNothing:
      break;
    case PreviewOutcome::kClearKeyLooks:
      ClearKeyLooksWhereShown();
      break;
    case PreviewOutcome::kColours:
      ShowPreviewColours(frame);
      break;
  }
}

void CLightingPanel::ShowPreviewColours(const PreviewFrame& frame) {
  for (const KeyButtonColour& key : frame.Colours()) {
    CPngButton* button = KeyButton(key.controlId);
    if (button == nullptr) continue;
    const QColor colour = ToQColor(key.colour);
    if (button->ColorFrameOn() && button->ColorFrameColor() == colour) continue;
    button->SetColorFrame(colour, kFrameIntensity, true);
  }
}

// The effects without a preview switch every key's frame and chosen look off at each tick;
// buttons already plain are left alone.
void CLightingPanel::ClearKeyLooksWhereShown() {
  auto clear = [this](int controlId) {
    CPngButton* button = KeyButton(controlId);
    if (button == nullptr) return;
    if (button->ColorFrameOn()) button->SetColorFrame(QColor(0, 0, 0), kFrameIntensity, false);
    if (button->Chosen()) button->SetChosen(false);
  };
  for (const KeySlotEntry& key : kKeySlotTable) clear(key.controlId);
  for (uint16_t gKey : kGKeyButtonIds) clear(gKey);
}

// ---- Effect list box ----------------------------------------------------------------------

void CLightingPanel::ClearEffectList() {
  if (auto* list = ControlAs<QComboBox>(light_id::kEffectList)) list->clear();
}

// Adding a name chooses nothing: a list refilled after a read-back stays without a choice
// until the keyboard's effect is found in it (Qt would choose the first name added).
void CLightingPanel::AddEffectName(std::u16string_view name) {
  auto* list = ControlAs<QComboBox>(light_id::kEffectList);
  if (list == nullptr) return;
  const int chosen = list->currentIndex();
  list->addItem(ToQString(name));
  if (list->currentIndex() != chosen) list->setCurrentIndex(chosen);
}

void CLightingPanel::SelectEffectPosition(int position) {
  if (auto* list = ControlAs<QComboBox>(light_id::kEffectList)) {
    list->setCurrentIndex(position < list->count() ? position : -1);
  }
}

int CLightingPanel::EffectListPosition() const {
  const auto* list = ControlAs<QComboBox>(light_id::kEffectList);
  return list != nullptr ? list->currentIndex() : -1;
}

// ---- Layout list box of the user effect ---------------------------------------------------

void CLightingPanel::ClearLayoutList() {
  if (auto* list = ControlAs<QComboBox>(light_id::kLayoutList)) {
    fillingLayouts_ = true;
    list->clear();
    fillingLayouts_ = false;
  }
}

void CLightingPanel::AddLayoutName(std::u16string_view name) {
  if (auto* list = ControlAs<QComboBox>(light_id::kLayoutList)) {
    fillingLayouts_ = true;
    list->addItem(ToQString(name));
    fillingLayouts_ = false;
  }
}

void CLightingPanel::SelectLayoutPosition(int position) {
  if (auto* list = ControlAs<QComboBox>(light_id::kLayoutList)) {
    fillingLayouts_ = true;
    list->setCurrentIndex(position < list->count() ? position : -1);
    fillingLayouts_ = false;
  }
}

// The entry takes the text the user is typing; the text and its cursor stay where they are.
void CLightingPanel::ReplaceLayoutName(int position, std::u16string_view name) {
  auto* list = ControlAs<NameListBox>(light_id::kLayoutList);
  if (list == nullptr) return;
  fillingLayouts_ = true;
  list->SetEntryName(position, ToQString(name));
  fillingLayouts_ = false;
}

// ---- User effect pickers and tools --------------------------------------------------------

void CLightingPanel::ShowBaseColour(uint32_t colour) {
  if (auto* picker = ControlAs<CSkinColorBtn>(light_id::kBaseColour)) {
    picker->SetColor(ToQColor(colour));
  }
}

void CLightingPanel::ShowPaintColour(uint32_t colour) {
  if (auto* picker = ControlAs<CSkinColorBtn>(light_id::kPaintColour)) {
    picker->SetColor(ToQColor(colour));
  }
}

// Any thread: the host posts the message.
void CLightingPanel::TellColourFileRefused(std::u16string_view text) {
  host_.TellUser(text);
}

void CLightingPanel::ShowToolPictures(std::string_view paintBrush, std::string_view baseBrush) {
  ShowPicture(light_id::kPaintBrush, paintBrush);
  ShowPicture(light_id::kBaseBrush, baseBrush);
}

}  // namespace raderu
