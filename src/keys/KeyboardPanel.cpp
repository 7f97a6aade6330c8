// The keyboard panel's buttons and what their clicks do.
#include "keys/KeyboardPanel.h"

#include <QWidget>
#include <mutex>

#include "keys/KeyPanelHost.h"
#include "keys/KeyTooltip.h"
#include "platform/LangText.h"
#include "platform/TextFormat.h"
#include "platform/qt/QtText.h"
#include "profiles/ProfileStore.h"
#include "skin/ControlId.h"
#include "skin/PngButton.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

// Every button the panel places, including the bank indicator and the macro button, reads its
// placement record from this section of the main skin file.
constexpr std::u16string_view kSection = u"BUTTONINFO";
const QColor kCaptionColour(0xE9, 0xEB, 0xF0);
const QColor kCaptionDisabled(0x8A, 0x91, 0xA0);

// Builds a placement key from a format and one number, passed as the single int64_t argument to
// FormatText; for example, G position 2 passes 3 to u"FUNC_G%d".
std::u16string LayoutKey(std::u16string_view format, int number) {
  return FormatText(format, {static_cast<int64_t>(number)});
}

}  // namespace

CKeyboardPanel::CKeyboardPanel(QWidget& window, KeyPanelHost& host, const CIniFile& skin,
                               const KeyPanelPictures& pictures)
    : QObject(&window), host_(host), pictures_(pictures) {
  // G buttons take their control ids from kGKeyButtonControlIds in position order, and the click
  // lambda captures the id read back with ControlIdOf, so OnGKeyButton receives the id the button
  // actually carries.
  for (int j = 0; j < kGKeyButtonCount; ++j) {
    CPngButton* button = MakeKeyButton(window, skin, kGKeyButtonControlIds[static_cast<size_t>(j)],
                                       LayoutKey(u"FUNC_G%d", j + 1));
    gKeys_[static_cast<size_t>(j)] = button;
    // G1-G5 carry the bank's captions (ShowBank), centred on the key.
    button->SetTextStyle(
        true, 8, QStringLiteral("Tahoma Unicode MS"),
        {kCaptionColour, kCaptionColour, kCaptionColour, kCaptionDisabled, kCaptionColour});
    connect(button, &CPngButton::clicked, this,
            [this, id = ControlIdOf(button)] { OnGKeyButton(id); });
  }
  // Main key buttons are stored at their own position index, not in the order PanelKeyButtons
  // lists them; their clicks are connected later, together with the D keys.
  for (const PanelKeyButton& key : PanelKeyButtons()) {
    CPngButton* button =
        MakeKeyButton(window, skin, key.controlId, LayoutKey(u"KEY_%03X", CatalogueRow(key.keyId)));
    mainKeys_[static_cast<size_t>(key.position)] = button;
  }
  // Until the store is first shown every key is named as an unassigned one (its tooltip
  // is also its accessible name).
  for (int j = 0; j < kGKeyButtonCount; ++j) {
    // Each tooltip is built from a fresh record and an empty title list, so no macro name can
    // appear in it yet.
    gKeys_[static_cast<size_t>(j)]->SetTooltipText(
        ToQString(GKeyTooltipText(j, KeyAssignment{}, MacroTitles{})));
  }
  for (const PanelKeyButton& key : PanelKeyButtons()) {
    mainKeys_[static_cast<size_t>(key.position)]->SetTooltipText(
        ToQString(KeyTooltipText(key.keyId, KeyAssignment{}, MacroTitles{})));
  }
  // Fn has no numbered placement key and gets no tooltip, so its accessible name is set directly.
  fnKey_ = MakeKeyButton(window, skin, kFnControlId, u"KEY_FN");
  fnKey_->setAccessibleName(QStringLiteral("Fn"));
  for (int d = 0; d < kDKeyCount; ++d) {
    CPngButton* button =
        MakeKeyButton(window, skin, kFirstDKeyControlId + d, LayoutKey(u"FUNC_D%d", d + 1));
    // Disabled as the window's resource has them; the Flip setting enables them.
    button->setEnabled(false);
    button->setAccessibleName(QStringLiteral("D%1").arg(d + 1));
    dKeys_[static_cast<size_t>(d)] = button;
  }
  // Fn goes through OnKeyButton so that the lighting view can paint it; in the other views
  // OnKeyButton ignores it.
  connect(fnKey_, &CPngButton::clicked, this, [this] { OnKeyButton(kFnControlId); });
  for (const auto& button : mainKeys_) {
    connect(button, &CPngButton::clicked, this,
            [this, id = ControlIdOf(button)] { OnKeyButton(id); });
  }
  for (const auto& button : dKeys_) {
    connect(button, &CPngButton::clicked, this,
            [this, id = ControlIdOf(button)] { OnKeyButton(id); });
  }
  // The indicator and the macro button are created after the keys and are left out of the arrow
  // group built below.
  MakeBankIndicator(window, skin);
  MakeMacroButton(window, skin);
  std::vector<QWidget*> keys;
  for (const auto& b : gKeys_) keys.push_back(b);
  for (const auto& b : mainKeys_) keys.push_back(b);
  keys.push_back(fnKey_);
  for (const auto& b : dKeys_) keys.push_back(b);
  // The group is parented to the panel and is deleted with it; its member order is G keys, main
  // keys, Fn, then D keys.
  keyGroup_ = new ArrowGroup(ArrowGroup::Kind::kByPosition, this);
  keyGroup_->SetMembers(keys);  // Tab enters at the first key in reading order
  // Looked up by id on every click and preview frame; the buttons live as long as the window.
  for (const auto& [id, button] : Controls()) buttonsById_.emplace(id, button);
}

CKeyboardPanel::~CKeyboardPanel() = default;

CPngButton* CKeyboardPanel::MakeKeyButton(QWidget& window, const CIniFile& skin, int controlId,
                                          std::u16string_view layoutKey) {
  // The button is a child of the window, so Qt deletes it with the window; the panel holds it only
  // through QPointer.
  auto* button = new CPngButton(&window);
  SetControlId(button, controlId);
  const ButtonSurfaces& s = pictures_.first;
  // Key buttons get the first surface set as normal, over, down, normal again and disabled;
  // GiveUsualPictures restores exactly this set.
  PlaceSkinButton(*button, skin, kSection, layoutKey, s.normal, s.over, s.down, s.normal,
                  s.disabled);
  return button;
}

// A disabled indicator: its pictures follow the bank (ShowBank); a click does nothing.
void CKeyboardPanel::MakeBankIndicator(QWidget& window, const CIniFile& skin) {
  bankIndicator_ = new CPngButton(&window);
  SetControlId(bankIndicator_, kBankIndicatorControlId);
  const ButtonSurfaces& s = pictures_.first;
  // Unlike the key buttons, the indicator gets s.over in the last picture slot, where keys get
  // s.disabled.
  PlaceSkinButton(*bankIndicator_, skin, kSection, u"LOCK_AB", s.normal, s.normal, s.normal,
                  s.normal, s.over);
  // Disabled with no focus, the indicator neither reacts to clicks nor becomes a Tab stop.
  bankIndicator_->setEnabled(false);
  bankIndicator_->setFocusPolicy(Qt::NoFocus);
}

void CKeyboardPanel::MakeMacroButton(QWidget& window, const CIniFile& skin) {
  macroButton_ = new CPngButton(&window);
  SetControlId(macroButton_, kMacroButtonControlId);
  const ButtonSurfaces& s = pictures_.first;
  PlaceSkinButton(*macroButton_, skin, kSection, u"FUNC_MACRO", s.normal, s.over, s.down,
                  s.disabled, s.disabled);
  // A click is routed as the last G key's control id, so the macro button opens exactly as that G
  // key does.
  connect(macroButton_, &CPngButton::clicked, this,
          [this] { OnGKeyButton(kGKeyButtonControlIds.back()); });
  // Sets the caption for the current language at construction; later language changes call
  // ReloadTexts again.
  ReloadTexts(CurrentLanguageIndex());
}

CPngButton* CKeyboardPanel::Button(int controlId) const {
  const auto it = buttonsById_.find(controlId);
  // buttonsById_ is filled only at the end of the constructor, so lookups made during construction
  // return nullptr, as do lookups for ids the panel did not create.
  return it != buttonsById_.end() ? it->second.data() : nullptr;
}

std::vector<std::pair<int, CPngButton*>> CKeyboardPanel::Controls() const {
  std::vector<std::pair<int, CPngButton*>> controls;
  // The extra 3 covers Fn, the indicator and the macro button; null pointers are skipped by add,
  // so fewer entries may result.
  controls.reserve(kGKeyButtonCount + kPanelKeyCount + kDKeyCount + 3);
  auto add = [&controls](CPngButton* button) {
    if (button != nullptr) controls.emplace_back(ControlIdOf(button), button);
  };
  for (const auto& b : gKeys_) add(b);
  for (const auto& b : mainKeys_) add(b);
  add(fnKey_);
  for (const auto& b : dKeys_) add(b);
  add(bankIndicator_);
  add(macroButton_);
  return controls;
}

// ---- Clicks ------------------------------------------------------------------------------

void CKeyboardPanel::OnKeyButton(int controlId) {
  // The lighting check comes before the Fn check so that Fn can be painted. D keys fall through to
  // OpenForKey, which finds neither a G position nor a main key for them.
  if (host_.IsLightingView()) {
    host_.PaintKey(controlId);
    return;
  }
  if (controlId == kFnControlId) return;
  OpenForKey(controlId);  // D1-D6 are no main keys: nothing
}

void CKeyboardPanel::OnGKeyButton(int controlId) {
  OpenForKey(controlId);
}

void CKeyboardPanel::OpenForKey(int controlId) {
  const int gPosition = GPositionOfControl(controlId);
  const PanelKeyButton* mainKey = PanelKeyButtonOfControl(controlId);
  if (gPosition < 0 && mainKey == nullptr) return;
  // A QPointer is used because host_.OpenForKey can run for a while; after it returns, the pointer
  // is checked again so that a button deleted in the meantime is not touched.
  QPointer<CPngButton> button = gPosition >= 0 ? gKeys_[static_cast<size_t>(gPosition)]
                                               : mainKeys_[static_cast<size_t>(mainKey->position)];
  if (button == nullptr) return;

  if (host_.ColourView()) {
    // G key mark records depend on the current bank, while main key mark records depend only on
    // the key's position.
    FlipMark(*button, gPosition >= 0 ? GKeyMarkRecordIndex(gPosition, host_.CurrentBank())
                                     : MainKeyMarkRecordIndex(mainKey->position));
    return;
  }
  // While the dialog is open the button keeps its over picture, pressed or not.
  const ButtonSurfaces& s = pictures_.first;
  // s.over fills the normal slot, so the button looks hovered for as long as the dialog is open;
  // GiveUsualPictures undoes this once host_.OpenForKey returns.
  button->SetPictures(s.over, s.over, s.down, s.normal, s.over);
  host_.OpenForKey(controlId);
  if (button == nullptr) return;
  GiveUsualPictures(*button);
  // The keyboard goes back to the key the dialog was opened for (the window is active again
  // even where no window manager hands it back).
  button->window()->activateWindow();
  button->setFocus(Qt::OtherFocusReason);
}

void CKeyboardPanel::GiveUsualPictures(CPngButton& button) {
  const ButtonSurfaces& s = pictures_.first;
  button.SetPictures(s.normal, s.over, s.down, s.normal, s.disabled);
}

void CKeyboardPanel::FlipMark(CPngButton& button, int markRecord) {
  // The host's edit layer returns the new mark state, or nothing when no profile is known. The
  // look is redrawn and the window marked modified only when a state comes back.
  const std::optional<bool> marked = host_.Edits().FlipMark(host_.CurrentProfile(), markRecord);
  if (!marked) return;  // no profile known
  ShowMarked(button, *marked);
  host_.SetModified(true);
}

ShownProfile CKeyboardPanel::Shown() {
  // The host's edit layer copies the current profile's data, so the caller can read it without
  // holding on to the store.
  return host_.Edits().Shown(host_.CurrentProfile());
}

}  // namespace raderu
