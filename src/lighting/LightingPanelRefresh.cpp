// CLightingPanel: the panel drawn from the lighting model, which controls an effect shows,
// the lighting view toggle, the profile buttons' lighting side and restore defaults.
#include <QComboBox>
#include <algorithm>

#include "lighting/EffectTable.h"
#include "lighting/Lighting.h"
#include "lighting/LightingColour.h"
#include "lighting/LightingPanel.h"
#include "lighting/LightingPanelHost.h"
#include "platform/LangText.h"
#include "platform/qt/QtText.h"
#include "profiles/StoreOperations.h"
#include "skin/BitmapSlider.h"
#include "skin/SkinColorBtn.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

// The skin section whose records PlaceDirectionControls reads to move the direction caption and
// the two direction buttons.
constexpr char16_t kButtonInfo[] = u"BUTTONINFO";
// For each grid colour, in the order of the controls from kGridRed on: the plain picture in column
// 0 and the chosen picture in column 1.
constexpr std::string_view kGridPictures[kGridColourCount][2] = {{"hong.bmp", "hongok.bmp"},
                                                                 {"huang.bmp", "huangok.bmp"},
                                                                 {"lv.bmp", "lvok.bmp"},
                                                                 {"lan.bmp", "lanok.bmp"}};

// "0.bmp" ... "10.bmp".
std::string NumberPicture(int number) {
  return std::to_string(number) + ".bmp";
}

}  // namespace

// The model's flag decides, not whether the controls are visible, so this answers the same on any
// thread that may read the state.
bool CLightingPanel::IsLightingView() const {
  return lighting_.State().lightingView;
}

void CLightingPanel::RefreshLightingPanel() {
  // The list is filled before ShowModel, because ShowModel selects the effect's position in that
  // list.
  lighting_.FillEffectList();
  ShowModel();
}

// Everything of the refresh after the effect list is filled.
void CLightingPanel::ShowModel() {
  const LightingState& state = lighting_.State();
  host_.ShowReportRate();
  ShowLevels(state.brightness, state.speed);
  ShowEffectColour(state.colourA);
  ShowMulticolour(state.multicolour);
  lighting_.RefreshUserControls();
  ShowGridColour(state.gridColour);
  ShowDirection(state.effect, state.direction);
  // An effect number with no row in the effect table leaves the list's selection as it was.
  if (FindEffectRow(state.effect) != nullptr) {
    SelectEffectPosition(lighting_.FindEffectPosition(state.effect));
  }
  if (state.lightingView) {
    ApplyVisibility(state.effect);
    // The user effect's colours go on the key buttons only in the lighting view; in the key view
    // the keys keep their assignments.
    if (state.effect == kUserEffect) lighting_.ShowKeyColours();
    ShowPicture(light_id::kViewToggle, "dengdown.bmp");
  } else {
    HideLightingControls();
    ShowPicture(light_id::kViewToggle, "dengup.bmp");
  }
  // This runs in both branches, so the direction controls stand where the effect's layout puts
  // them even while hidden.
  PlaceDirectionControls(state.effect);
}

// Values the keyboard reports above 4 show the slider at its end.
void CLightingPanel::ShowLevels(int brightness, int speed) {
  // Speed is shown inverted: a reported speed of 1 gives position kMaxLevel - 1, and a speed above
  // kMaxLevel would give a negative position, clamped to 0.
  ShowBrightnessPosition(std::clamp(brightness, 0, kMaxLevel));
  ShowSpeedPosition(std::clamp(kMaxLevel - speed, 0, kMaxLevel));
}

void CLightingPanel::ShowBrightnessPosition(int position) {
  if (auto* slider = ControlAs<CBitmapSlider>(light_id::kBrightnessSlider)) {
    slider->SetPosition(position);
  }
  // The brightness picture is named by the position: position 3 shows "3.bmp".
  ShowPicture(light_id::kBrightnessSlider, NumberPicture(position));
}

void CLightingPanel::ShowSpeedPosition(int position) {
  if (auto* slider = ControlAs<CBitmapSlider>(light_id::kSpeedSlider)) {
    slider->SetPosition(position);
  }
  // The speed pictures start after the brightness ones: position 0 shows "6.bmp" and position 2
  // shows "8.bmp".
  ShowPicture(light_id::kSpeedSlider, NumberPicture(6 + position));
}

void CLightingPanel::ShowEffectColour(uint32_t colour) {
  // The model holds one effect colour, so pickers A and B always show the same one.
  for (int id : {light_id::kColourA, light_id::kColourB}) {
    if (auto* picker = ControlAs<CSkinColorBtn>(id)) picker->SetColor(ToQColor(colour));
  }
}

void CLightingPanel::ShowMulticolour(bool on) {
  for (int id : {light_id::kMulticolourA, light_id::kMulticolourB}) {
    ShowPicture(id, on ? "sjsdown.bmp" : "sjsup.bmp");
  }
}

void CLightingPanel::ShowGridColour(int index) {
  for (int i = 0; i < kGridColourCount; ++i) {
    // The ids must run one after another from kGridRed. Index 2 gives the third control its chosen
    // picture and the rest their plain ones; an index outside 0 to kGridColourCount - 1 leaves all
    // of them plain.
    ShowPicture(light_id::kGridRed + i, kGridPictures[i][i == index ? 1 : 0]);
  }
}

void CLightingPanel::ShowDirection(int effect, uint8_t direction) {
  NameDirectionButtons(effect);
  const DirectionPictures pictures = DirectionPicturesFor(effect);
  // Any direction other than kDirectionLeft shows the right button as the chosen one.
  const bool left = direction == kDirectionLeft;
  ShowPicture(light_id::kDirectionLeft, left ? pictures.leftDown : pictures.leftUp);
  ShowPicture(light_id::kDirectionRight, left ? pictures.rightUp : pictures.rightDown);
}

void CLightingPanel::NameDirectionButtons(int effect) {
  const DirectionNames names = DirectionNamesFor(effect);
  // The names are set again on every ShowDirection, so they follow both the effect and the current
  // language.
  const int language = CurrentLanguageIndex();
  if (QWidget* left = Control(light_id::kDirectionLeft)) {
    left->setAccessibleName(ToQString(GetLightText(names.left, language)));
  }
  if (QWidget* right = Control(light_id::kDirectionRight)) {
    right->setAccessibleName(ToQString(GetLightText(names.right, language)));
  }
}

void CLightingPanel::PlaceDirectionControls(int effect) {
  const DirectionLayoutKeys keys = DirectionLayoutFor(effect);
  const struct {
    int id;
    std::u16string_view key;
  } controls[] = {{light_id::kDirectionCaption, keys.caption},
                  {light_id::kDirectionLeft, keys.left},
                  {light_id::kDirectionRight, keys.right}};
  for (const auto& control : controls) {
    if (QWidget* widget = Control(control.id)) {
      PlaceControl(*widget, skin_, kButtonInfo, control.key);
    }
  }
}

// The controls of the effect's row shown, every other lighting control hidden; the view
// toggle and its caption stay.
void CLightingPanel::ApplyVisibility(int effect) {
  for (const LightControl& control : kLightControls) {
    QWidget* widget = Control(control.id);
    // The view toggle and its caption are left as they are, and the number boxes are not touched
    // in the lighting view.
    if (widget == nullptr || control.group == LightControlGroup::kAlways) continue;
    if (control.group == LightControlGroup::kNever) continue;
    widget->setVisible(EffectShowsGroup(effect, control.group));
  }
}

void CLightingPanel::HideLightingControls() {
  for (const LightControl& control : kLightControls) {
    QWidget* widget = Control(control.id);
    if (widget == nullptr) continue;
    switch (control.group) {
      case LightControlGroup::kAlways:
        widget->show();
        break;
      case LightControlGroup::kNever:
        // The number boxes stand where the skin places them; a skin that leaves them out
        // gives them the unused record 1,1.
        widget->setVisible(widget->pos() != QPoint(1, 1));
        break;
      default:
        widget->hide();
        break;
    }
  }
}

void CLightingPanel::OnViewToggle() {
  // While the keyboard is busy the click is dropped and the controls show the model again. While
  // lighting writes are under way it is queued and replayed once they end.
  if (Busy() || Held([this] { OnViewToggle(); })) return;
  if (IsLightingView()) {
    LeaveLightingView();
    host_.LightingViewChanged();
    return;
  }
  // Entering the lighting view selects the keyboard's current profile again, which asks
  // about unapplied key changes; refused, the view stays off.
  host_.RunKeyboardJob([this] { return host_.SelectKeyboardProfile(host_.KeyboardProfile()); },
                       [this](int switched) {
                         if (switched != kSwitchRefused) EnterLightingView();
                       });
}

void CLightingPanel::EnterLightingView() {
  // The flag is set first, so IsLightingView is already true for everything that follows.
  lighting_.SetLightingView(true);
  ShowPicture(light_id::kViewToggle, "dengdown.bmp");
  host_.ClearKeyLooks();
  // The effect comes from the list's selection rather than from the state's effect number.
  const int effect = lighting_.State().effectIndex.EffectAt(EffectListPosition());
  ApplyVisibility(effect);
  if (effect == kUserEffect) lighting_.ShowKeyColours();
  ShowBaseColour(lighting_.UserEffect().baseColour);
  // The host is told last, so the preview's timer starts only once the controls for the effect are
  // shown.
  host_.LightingViewChanged();
}

void CLightingPanel::LeaveLightingView() {
  lighting_.SetLightingView(false);
  ShowPicture(light_id::kViewToggle, "dengup.bmp");
  host_.ClearKeyLooks();
  // The looks are cleared before the keyboard panel redraws its assignments, so no lighting frame
  // is left on a key.
  host_.ShowKeyAssignments();
  HideLightingControls();
}

void CLightingPanel::OnProfileButton(int profile, std::function<void()> then) {
  // The edited profile is set before the read-back, so the read fills the model from that profile.
  Write(
      [this, profile] {
        lighting_.SetEditedProfile(profile);
        lighting_.LoadLightingFromDevice(LightingReadBack::kRefresh);
        if (lighting_.SupportsUserEffect()) {
          lighting_.FillLayoutNames();
          lighting_.LoadUserLayout();
        }
      },
      [this, then = std::move(then)] {
        // This runs on the window's thread once the reads have ended. The panel always ends in the
        // key view, and `then` runs last.
        RefreshLightingPanel();
        if (IsLightingView()) {
          LeaveLightingView();
          host_.LightingViewChanged();
        }
        if (then) then();
      });
}

// The lighting side of restore defaults, after the key side; only in the lighting view.
void CLightingPanel::RestoreLightingDefaults() {
  if (!IsLightingView()) return;
  SelectEffectPosition(lighting_.FindEffectPosition(1));
  // RunEffectSelection shows the direction stored in the model, so the default direction is shown
  // after it.
  RunEffectSelection(1);
  ShowBrightnessPosition(kMaxLevel);
  ShowDirection(1, kDirectionRight);
  // A default speed of 2, shown inverted as on the slider.
  ShowSpeedPosition(kMaxLevel - 2);
  ShowEffectColour(0xFFFFFF);
  ShowMulticolour(true);
  ShowGridColour(0);
  // The controls show the defaults at once, but the model takes them only with this write. The
  // report rate is shown after the write has ended.
  Write(
      [this] {
        if (lighting_.SupportsUserEffect()) lighting_.ResetUserFile();
        // The model takes the default block's values (report rate 0 among them) with the
        // write.
        lighting_.RestoreLightingDefaults();
      },
      [this] { host_.ShowReportRate(); });
}

bool CLightingPanel::Busy() {
  if (!host_.KeyboardBusy()) return false;
  // Returns true so the caller drops its input; nothing is queued for later.
  ShowModel();  // the control the user moved shows the model's value again
  return true;
}

}  // namespace raderu
