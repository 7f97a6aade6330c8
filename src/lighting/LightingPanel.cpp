// CLightingPanel: its controls, their pictures and captions.
#include "lighting/LightingPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "lighting/Lighting.h"
#include "lighting/LightingColour.h"
#include "lighting/LightingPanelHost.h"
#include "platform/LangText.h"
#include "platform/qt/QtText.h"
#include "skin/BitmapSlider.h"
#include "skin/ColorStatic.h"
#include "skin/ControlId.h"
#include "skin/NameListBox.h"
#include "skin/PngButton.h"
#include "skin/SkinColorBtn.h"
#include "skin/SkinPictures.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

// Section of the skin file that holds every control's layout key.
constexpr char16_t kButtonInfo[] = u"BUTTONINFO";

// Every BMP picture of the panel, loaded once.
constexpr std::string_view kPictureFiles[] = {
    "dengup.bmp",  "dengdown.bmp",   "sjsup.bmp",   "sjsdown.bmp",    "leftup.bmp", "leftdown.bmp",
    "rightup.bmp", "rightdown.bmp",  "upup.bmp",    "updown.bmp",     "downup.bmp", "downdown.bmp",
    "kuosan.bmp",  "kuosandown.bmp", "julong.bmp",  "julongdown.bmp", "hong.bmp",   "hongok.bmp",
    "huang.bmp",   "huangok.bmp",    "lv.bmp",      "lvok.bmp",       "lan.bmp",    "lanok.bmp",
    "user1up.bmp", "user1down.bmp",  "user2up.bmp", "user2down.bmp",  "0.bmp",      "1.bmp",
    "2.bmp",       "3.bmp",          "4.bmp",       "6.bmp",          "7.bmp",      "8.bmp",
    "9.bmp",       "10.bmp"};

// The colour pickers' automatic entry yields white, the keyboard's default effect colour.
const QColor kAutomaticColour(255, 255, 255);

}  // namespace

// Order matters: pictures are loaded before controls are made because each slider takes its first
// picture from pictures_ to size itself, and the model gets this panel's view only at the end,
// once every control exists.
CLightingPanel::CLightingPanel(QWidget& window, LightingPanelHost& host, Lighting& lighting,
                               const CIniFile& skin, const std::filesystem::path& skinFolder)
    : QObject(&window),
      host_(host),
      lighting_(lighting),
      skin_(skin),
      preview_(std::make_unique<EffectPreview>()) {
  FindKeyButtons();
  LoadPictures(skinFolder, window.devicePixelRatioF());
  for (const LightControl& control : kLightControls) MakeControl(window, skin, control);
  ShowPicture(light_id::kViewToggle, "dengup.bmp");
  ShowPicture(light_id::kMulticolourA, "sjsup.bmp");
  ShowPicture(light_id::kMulticolourB, "sjsup.bmp");
  // Starting looks until the first read-back: grid colour 0 chosen and the direction pictures of
  // effect 0 with the right-hand one chosen.
  ShowGridColour(0);
  ShowDirection(0, kDirectionRight);
  ShowPicture(light_id::kPaintBrush, "user1down.bmp");
  ShowPicture(light_id::kBaseBrush, "user2up.bmp");
  ShowBrightnessPosition(0);
  ShowSpeedPosition(0);
  // With the effect list still empty, only captions and accessible names are set here.
  OnLanguage();
  HideLightingControls();
  // Last, so the model never draws on a half-built panel.
  lighting_.SetView(&viewOnWindow_);
}

CLightingPanel::~CLightingPanel() {
  // The model falls back to its silent view, so it never draws through this destroyed panel.
  lighting_.SetView(nullptr);
}

void CLightingPanel::UsePreviewRandom(PreviewRandom* random) {
  // Any preview state so far is dropped; null gives a preview built by EffectPreview's default
  // constructor.
  preview_ = random != nullptr ? std::make_unique<EffectPreview>(*random)
                               : std::make_unique<EffectPreview>();
}

void CLightingPanel::LoadPictures(const std::filesystem::path& skinFolder, qreal ratio) {
  // A missing picture leaves its control without one.
  for (std::string_view file : kPictureFiles) {
    // emplace keeps the first entry for a name; every file is loaded at the window's device pixel
    // ratio.
    pictures_.emplace(std::string(file),
                      QPixmap::fromImage(LoadSkinPicture(skinFolder / std::string(file), ratio)));
  }
}

void CLightingPanel::MakeControl(QWidget& window, const CIniFile& skin,
                                 const LightControl& control) {
  // Every kind has a case, so widget is set before SetControlId.
  QWidget* widget = nullptr;
  switch (control.kind) {
    // Labels get their text later, in OnLanguage.
    case LightControlKind::kLabel:
      widget = new ColorStatic(&window);
      break;
    case LightControlKind::kPicture:
      widget = MakePicture(window, control);
      break;
    case LightControlKind::kEffectList:
      widget = MakeEffectList(window);
      break;
    case LightControlKind::kSlider:
      widget = MakeSlider(window, control);
      break;
    case LightControlKind::kColourPicker:
      widget = MakeColourPicker(window, control);
      break;
    case LightControlKind::kLayoutList:
      widget = MakeLayoutList(window);
      break;
    case LightControlKind::kNumberBox:
      widget = MakeNumberBox(window, control);
      break;
  }
  SetControlId(widget, control.id);
  if (control.kind == LightControlKind::kSlider) {
    PlaceControlKeepSize(*widget, skin, kButtonInfo, control.layoutKey);  // sized by its picture
  } else {
    PlaceControl(*widget, skin, kButtonInfo, control.layoutKey);
  }
  // Keyed by id; the 33 ids of kLightControls are distinct, so each control gets its own entry.
  controls_.emplace(control.id, widget);
}

CPngButton* CLightingPanel::MakePicture(QWidget& window, const LightControl& control) {
  auto* button = new CPngButton(&window);
  // The view toggle and the multicolour toggles are switches; the others pick one of a row.
  const bool toggle = control.id == light_id::kViewToggle ||
                      control.id == light_id::kMulticolourA ||
                      control.id == light_id::kMulticolourB;
  button->SetKind(toggle ? CPngButton::Kind::kToggle : CPngButton::Kind::kOneOfMany);
  ConnectPicture(*button, control.id);
  return button;
}

void CLightingPanel::ConnectPicture(CPngButton& button, int id) {
  connect(&button, &CPngButton::clicked, this, [this, id] {
    switch (id) {
      case light_id::kViewToggle:
        OnViewToggle();
        break;
      case light_id::kDirectionLeft:
        OnDirection(kDirectionLeft);
        break;
      case light_id::kDirectionRight:
        OnDirection(kDirectionRight);
        break;
      case light_id::kMulticolourA:
      case light_id::kMulticolourB:
        // Both multicolour pictures share one handler; an effect's row names one colour group, so
        // at most one of them shows.
        OnMulticolourToggle();
        break;
      case light_id::kPaintBrush:
        OnTool(kPaintBrush);
        break;
      case light_id::kBaseBrush:
        OnTool(kBaseColourBrush);
        break;
      default:
        // Grid ids map to index 0 upward: 1196 gives OnGridColour(2); any other id is ignored.
        if (id >= light_id::kGridRed && id < light_id::kGridRed + kGridColourCount) {
          OnGridColour(id - light_id::kGridRed);
        }
        break;
    }
  });
}

CBitmapSlider* CLightingPanel::MakeSlider(QWidget& window, const LightControl& control) {
  auto* slider = new CBitmapSlider(&window);
  slider->SetRange(0, kMaxLevel);
  slider->SetPageStep(10);
  // The slider takes its size from its first picture, before it is placed.
  const std::string first = control.id == light_id::kBrightnessSlider ? "0.bmp" : "6.bmp";
  // operator[] would insert an empty pixmap for a name never loaded; both names are in
  // kPictureFiles, so each finds its loaded entry.
  slider->SetPicture(pictures_[first]);
  shownPicture_[control.id] = first;
  // The slider posts its positions to the main window; they arrive here after the click.
  connect(
      slider, &CBitmapSlider::positionNotified, this,
      [this](int id, int position) { OnSliderPosition(id, position); }, Qt::QueuedConnection);
  return slider;
}

CSkinColorBtn* CLightingPanel::MakeColourPicker(QWidget& window, const LightControl& control) {
  auto* picker = new CSkinColorBtn(&window);
  picker->SetColumnsNumber(10);
  picker->EnableAutomaticButton(QStringLiteral("Automatic"), kAutomaticColour);
  picker->EnableOtherButton(QStringLiteral("other"));
  const int id = control.id;
  connect(picker, &CSkinColorBtn::colorPicked, this, [this, id](const QColor& colour) {
    // Packs red in the low byte: pure red (255, 0, 0) becomes 0x0000FF.
    const uint32_t rgb = ColourOf(colour);
    switch (id) {
      case light_id::kPaintColour:
        OnPaintColourPicked(rgb);
        break;
      case light_id::kBaseColour:
        OnBaseColourPicked(rgb);
        break;
      // Both effect colour pickers, A and B, land here.
      default:
        OnEffectColourPicked(rgb);
        break;
    }
  });
  return picker;
}

QComboBox* CLightingPanel::MakeEffectList(QWidget& window) {
  auto* list = new QComboBox(&window);
  list->setMaxVisibleItems(20);
  // Only the user's choices are selections; the program's own setCurrentIndex is not.
  connect(list, &QComboBox::activated, this, [this](int position) { OnEffectSelected(position); });
  return list;
}

QComboBox* CLightingPanel::MakeLayoutList(QWidget& window) {
  auto* list = new NameListBox(&window);
  // Only user picks select a layout, as with the effect list.
  connect(list, &QComboBox::activated, this, [this](int position) { OnLayoutSelected(position); });
  connect(list, &NameListBox::nameEdited, this,
          [this](const QString& text) { OnLayoutEdited(text); });
  return list;
}

QLineEdit* CLightingPanel::MakeNumberBox(QWidget& window, const LightControl& control) {
  auto* box = new QLineEdit(&window);
  box->setAlignment(Qt::AlignCenter);
  // Accepts digit strings only, the empty one included.
  box->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  const int id = control.id;
  // textChanged also fires when the program sets the text, so OnNumberEdited runs for those
  // changes too.
  connect(box, &QLineEdit::textChanged, this, [this, id] { OnNumberEdited(id); });
  return box;
}

std::vector<std::pair<int, QWidget*>> CLightingPanel::Controls() const {
  std::vector<std::pair<int, QWidget*>> controls;
  for (const auto& [id, widget] : controls_) controls.emplace_back(id, widget.data());
  return controls;
}

QWidget* CLightingPanel::Control(int id) const {
  const auto it = controls_.find(id);
  // Null for an id that is not a panel control.
  return it != controls_.end() ? it->second.data() : nullptr;
}

std::string CLightingPanel::PictureOf(int id) const {
  const auto it = shownPicture_.find(id);
  // Empty for a control never shown a picture.
  return it != shownPicture_.end() ? it->second : std::string();
}

// A picture control shows its picture in every state; a slider shows it as its current look.
void CLightingPanel::ShowPicture(int id, std::string_view file) {
  const auto it = pictures_.find(file);
  // An unknown name gives a null pixmap, but the name is still recorded, so PictureOf returns it.
  const QPixmap picture = it != pictures_.end() ? it->second : QPixmap();
  shownPicture_[id] = std::string(file);
  // A control that is neither slider nor picture button only has the name recorded.
  if (auto* slider = ControlAs<CBitmapSlider>(id)) {
    // A slider without a picture yet takes it as its base picture; afterwards only its look
    // changes.
    if (slider->Picture().isNull()) {
      slider->SetPicture(picture);
    } else {
      slider->ShowPicture(picture);
    }
  } else if (auto* button = ControlAs<CPngButton>(id)) {
    button->SetPictures(1, 1, picture, picture, picture, picture, picture, true);
    // Every look shows the same picture: chosen is what a screen reader reads as checked.
    button->SetChosen(IsChosenPicture(file), false);
  }
}

// The captions, and the effect names once the keyboard has listed its effects.
void CLightingPanel::OnLanguage() {
  // Skipped while the list is empty, before the keyboard has listed its effects; otherwise the
  // list is refilled in the new language and the previous position restored.
  if (auto* list = ControlAs<QComboBox>(light_id::kEffectList); list && list->count() > 0) {
    // Read before refilling, since FillEffectList rebuilds the list.
    const int position = list->currentIndex();
    lighting_.FillEffectList();
    SelectEffectPosition(position);
  }
  const int language = CurrentLanguageIndex();
  for (const LightControl& control : kLightControls) {
    if (control.kind != LightControlKind::kLabel) continue;
    if (auto* label = ControlAs<ColorStatic>(control.id)) {
      // Each label's text and accessible name come from section LIGHT by its textKey.
      const QString text = ToQString(GetLightText(control.textKey, language));
      label->setText(text);
      label->setAccessibleName(text);
    }
  }
  // The controls without a caption of their own are read by the caption a person sees with
  // them (or the colour or tool they stand for).
  for (const LightControl& control : kLightControls) {
    // Labels have no NameKeyOf key, so this pass only names the other controls.
    const std::string_view key = NameKeyOf(control.id);
    if (key.empty()) continue;
    if (QWidget* widget = Control(control.id)) {
      // For example colour pickers A, B and the paint picker are all read as "Color", and grid red
      // and number red both as "GridRed".
      widget->setAccessibleName(ToQString(GetLightText(key, language)));
    }
  }
  // Direction button names depend on the current effect, so they are set apart from NameKeyOf.
  NameDirectionButtons(lighting_.State().effect);
}

}  // namespace raderu
