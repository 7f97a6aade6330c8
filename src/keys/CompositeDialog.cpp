/*
 * Runs the key setting dialog: PrepareForKey finds the clicked key's record, Initialise loads its
 * type, value and aux from the profile store, and ShowView builds the view for that type. Tabs,
 * the check boxes and Clear change viewType_ and call ShowView, which removes the key hook in the
 * macro, media and function views and installs it otherwise. Keys come through the hook into
 * OnCapturedKey, while WouldSwallowKey answers the same questions without changing anything.
 * OnApply stores what the shown view holds through StoreRecord, and Close undoes an opening before
 * QDialog::done hides the dialog, whose hideEvent gives the pixels back; openCount_ tells every
 * path whether the dialog is open.
 */
#include "keys/CompositeDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <cstdlib>

#include "keycodes/KeyLists.h"
#include "keycodes/KeyNames.h"
#include "keys/CompositeIds.h"
#include "keys/CompositeStyle.h"
#include "keys/KeyCapture.h"
#include "keys/KeyDialogHost.h"
#include "keys/MacroPanel.h"
#include "keys/OnScreenKeyboard.h"
#include "platform/FreedMemory.h"
#include "platform/LangText.h"
#include "platform/UserPrompts.h"
#include "platform/qt/ProgramEnd.h"
#include "platform/qt/QtText.h"
#include "profiles/KeyAssignment.h"
#include "profiles/ProfileStore.h"
#include "skin/ColorStatic.h"
#include "skin/PngButton.h"
#include "skin/ReadingOrder.h"

namespace raderu {
namespace {

using namespace composite;

constexpr uint16_t kMacroType = static_cast<uint16_t>(AssignmentType::kMacro);

bool IsTextType(uint16_t type) {
  return type == static_cast<uint16_t>(AssignmentType::kLaunch) ||
         type == static_cast<uint16_t>(AssignmentType::kTextBlock);
}

}  // namespace

Raderu_DlgComposite::Raderu_DlgComposite(Links links)
    : CBaseDialog(kResourceId, links.parent, links.skinFile, links.skinFolder),
      links_(std::move(links)) {
  macroPanel_ = new MacroPanel(
      {*this, links_.store, links_.host, links_.settings, [this] { SetModified(true); }});
  // The hook gets two callbacks: one that handles a key and one that only says whether the key
  // would be swallowed; both go through the same checks.
  capture_ = new KeyEventHook(
      [this](const KeyEventFacts& facts, QKeyEvent&) { return OnCapturedKey(facts); },
      [this](const KeyEventFacts& facts) { return WouldSwallowKey(facts); }, this);
  setWindowTitle(QStringLiteral("Raderu"));
}

Raderu_DlgComposite::~Raderu_DlgComposite() = default;

int Raderu_DlgComposite::OpenForKey(int controlId) {
  const int ready = PrepareForKey(controlId);
  if (ready != 1) return ready;
  return exec();
}

int Raderu_DlgComposite::PrepareForKey(int controlId) {
  if (openCount_ > 0) return -1;  // modal: a second click cannot reach the panel
  const int record = links_.host.RecordIndexOfButton(controlId);
  if (record < 0) return -1;
  // These three are set before the colour-view check, so a click in the colour view changes them
  // too, although there it only flips the key's mark, returns 0 and nothing opens.
  macroOnly_ = controlId == kMacroOnlyButton;
  recordIndex_ = record;
  buttonId_ = controlId;
  if (links_.host.ColourView()) {
    links_.host.FlipColourMark(controlId);
    return 0;
  }
  links_.host.ShowButtonOpened(controlId, true);
  if (!Initialise()) {
    // No memory for the pictures: the program ends, through its one end.
    links_.host.ShowButtonOpened(controlId, false);
    RequestProgramEnd();
    return -1;
  }
  return 1;
}

bool Raderu_DlgComposite::Initialise() {
  if (SkinWindow() != SkinStatus::kOk) return false;
  if (!controlsMade_) {
    if (LoadCompositePictures(SkinFolder(), size(), devicePixelRatioF()) == nullptr) return false;
    CreateControls();
    SetReadingTabOrder(*this);
  }
  DecodeCompositeFirstView();
  // Counted before the record is read, so Close, CloseIfOpen and OnLanguage treat the dialog as
  // open from here on.
  ++openCount_;
  FillLists();
  macroPanel_->Open();
  modified_ = false;

  // Reset first, so a missing profile or record opens as kNone with an empty key field; a
  // kSingleKey record with a key value opens the single-key view showing that key's name.
  viewType_ = loadedType_ = 0;
  loadedValue_ = 0;
  loadedAux_ = 0;
  if (const std::optional<KeyAssignment> r =
          links_.store.Record(links_.host.CurrentProfile(), recordIndex_)) {
    viewType_ = loadedType_ = r->type;
    loadedValue_ = r->value;
    loadedAux_ = r->aux;
  }
  for (int id : {kTabKey, kTabMedia, kTabFunction, kClear}) Control(id)->setEnabled(!macroOnly_);
  // The macro-only dialog always opens on the macro view, while loadedType_ keeps the stored type.
  if (macroOnly_) viewType_ = kMacro;

  keyboardCheck_->setText({});
  mouseCheck_->setText({});
  capturedKey_ = 0;
  keyInput_->clear();
  // Cleared so that the first later switch to the macro view in this opening selects the first
  // macro.
  macroViewShown_ = false;
  heldTaken_ = 0;
  ShowView(true);
  // The key field, waiting for its key, has the focus; other views start at their tabs.
  if (keyInput_->isVisibleTo(this) && keyInput_->isEnabled()) keyInput_->setFocus();
  SetModified(false);
  PlaceNextToButton();
  SetLabelFonts();
  ApplyTexts();  // the LANG message the dialog sends itself
  return true;
}

void Raderu_DlgComposite::ShowView(bool initial) {
  // Chooses the picture set and the controls for viewType_; initial is true only at an opening,
  // when the loaded value and aux go into the view, while later tab switches keep what the user
  // chose.
  const CompositePictures& p = *LoadCompositePictures(SkinFolder(), size(), devicePixelRatioF());
  const ButtonSurfaces* set = &p.key;
  switch (viewType_) {
    case kMacro:
      set = &p.macro;
      capture_->Remove();
      if (initial) {
        macroPanel_->SelectMacroById(loadedValue_);
        // A repeat count outside 1 to 255 is pulled in: 0 becomes 1 and 300 becomes 255.
        loadedAux_ = std::clamp<uint16_t>(loadedAux_, 1, 255);
      } else if (!macroViewShown_) {
        // Nothing is shown yet: the first macro, as for a key without one.
        macroPanel_->SelectItem(0);
      }
      macroViewShown_ = true;
      break;
    case kMedia:
    case kFunction: {
      set = viewType_ == kMedia ? &p.media : &p.function;
      capture_->Remove();
      macroPanel_->StopRecording();
      QListWidget* list = viewType_ == kMedia ? mediaList_ : functionList_;
      if (initial) {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(static_cast<int>(loadedValue_));
      }
      break;
    }
    default:
      capture_->Remove();
      macroPanel_->StopRecording();
      capture_->Install();
      // At an opening the stored value becomes the key even when the type is not kSingleKey; it is
      // shown only for kSingleKey.
      if (initial) capturedKey_ = static_cast<KeyId>(loadedValue_);
      if (viewType_ == kSingleKey) {
        // A key that is a mouse choice opens mouse mode with that entry chosen, 0 opens keyboard
        // mode with an empty field, and any other key is shown by name in keyboard mode.
        const int mouse = MouseChoiceOf(capturedKey_);
        if (capturedKey_ == 0) {
          KeyboardMode();
        } else if (mouse >= 0) {
          MouseMode();
          mouseList_->setCurrentIndex(mouse);
        } else {
          ShowCaptured(capturedKey_);
          KeyboardMode();
        }
      } else {
        KeyboardMode();
      }
      SetCapturing(keyboardCheck_->isChecked());
      break;
  }
  if (viewType_ == kMacro || viewType_ == kMedia || viewType_ == kFunction) SetCapturing(false);
  if (auto* view = ControlAs<CPngButton>(kViewPicture)) {
    const QPoint at = view->PictureOffset();
    view->SetPictures(at.x(), at.y(), set->normal, set->normal, set->normal, set->normal,
                      set->normal);
  }
  ShowControlsOf(viewType_);
}

void Raderu_DlgComposite::ShowControlsOf(uint16_t view) {
  const bool macro = view == kMacro;
  const bool media = view == kMedia;
  const bool function = view == kFunction;
  // Anything not macro, media or function counts as the single-key view, so kNone and the launch
  // and text types show the key controls.
  const bool single = !macro && !media && !function;
  macroPanel_->SetVisible(macro);
  Control(kMacroLabel)->setVisible(macro);
  for (int id : {kKeyInput, kKeyboardLabel, kMouseLabel, kKeyboardCheck, kMouseCheck, kMouseList}) {
    Control(id)->setVisible(single);
  }
  Control(kSingleLabel)->setVisible(single && !macroOnly_);
  Control(kMediaLabel)->setVisible(media && !macroOnly_);
  Control(kMediaList)->setVisible(media);
  Control(kFunctionLabel)->setVisible(function && !macroOnly_);
  Control(kFunctionList)->setVisible(function);
  const int shownTab = macro ? kTabMacro : media ? kTabMedia : function ? kTabFunction : kTabKey;
  for (int tab : {kTabKey, kTabMacro, kTabMedia, kTabFunction}) {
    if (auto* b = ControlAs<CPngButton>(tab)) b->SetChosen(tab == shownTab);
  }
}

void Raderu_DlgComposite::KeyboardMode() {
  keyInput_->setEnabled(true);
  mouseList_->setEnabled(false);
  keyboardCheck_->setChecked(true);
  mouseCheck_->setChecked(false);
}

void Raderu_DlgComposite::MouseMode() {
  SetCapturing(false);
  keyInput_->setEnabled(false);
  mouseList_->setEnabled(true);
  keyboardCheck_->setChecked(false);
  mouseCheck_->setChecked(true);
}

void Raderu_DlgComposite::SetModified(bool on) {
  modified_ = on;
  if (QWidget* apply = Control(kApply)) apply->setEnabled(on);
}

void Raderu_DlgComposite::OnTab(int tabId) {
  uint16_t target = kSingleKey;
  switch (tabId) {
    case kTabKey:
      // The key tab does nothing while the single-key view is shown or the key was cleared; from
      // any other view, a text type included, it switches to kSingleKey and marks the dialog
      // modified.
      if (viewType_ == kSingleKey || viewType_ == kNone) return;
      break;
    case kTabMacro:
      target = kMacro;
      break;
    case kTabMedia:
      target = kMedia;
      break;
    case kTabFunction:
      target = kFunction;
      break;
    default:
      return;
  }
  if (viewType_ == target) return;
  viewType_ = target;
  ShowView(false);
  SetModified(true);
}

void Raderu_DlgComposite::OnClear() {
  // Clear first leaves any other view for the single-key one; when the key was already cleared
  // (kNone), OnTab keeps kNone and nothing more happens. kNone then makes StoreRecord store value
  // 0.
  OnTab(kTabKey);
  if (viewType_ != kSingleKey) return;
  keyInput_->clear();
  viewType_ = kNone;
  KeyboardMode();
}

void Raderu_DlgComposite::OnKeyboardCheck() {
  KeyboardMode();
  viewType_ = kSingleKey;
  SetModified(true);
}

void Raderu_DlgComposite::OnMouseCheck() {
  MouseMode();
  viewType_ = kSingleKey;
  SetModified(true);
}

void Raderu_DlgComposite::OnOnScreenKeyboard() {
  if (StartOnScreenKeyboard() == OnScreenKeyboardStart::kNoneInstalled) {
    links_.host.Prompts().ShowPrompt(LangText("COMPOSITE_OSK_NONE"), u"", PromptKind::kOk, false);
  }
}

bool Raderu_DlgComposite::WouldSwallowKey(const KeyEventFacts& facts) const {
  // Answers as OnCapturedKey would, in the same order, but changes nothing; a keyboardCheck_ that
  // is still null counts as unchecked.
  if (heldTaken_ != 0 && facts.key == heldTaken_) return true;
  if (StartsCapture(facts)) return true;
  return DecideCapture({facts.key, facts.release, facts.autoRepeat,
                        keyboardCheck_ && keyboardCheck_->isChecked(), capturing_}) !=
         CaptureVerdict::kPassOn;
}

bool Raderu_DlgComposite::StartsCapture(const KeyEventFacts& facts) const {
  constexpr KeyId kEnter = 0x01C, kKeypadEnter = 0x11C;
  // Only a press, while not capturing, on the focused and enabled key field starts capturing; a
  // release or a press elsewhere does not.
  return !capturing_ && !facts.release && (facts.key == kEnter || facts.key == kKeypadEnter) &&
         keyInput_ && keyInput_->hasFocus() && keyInput_->isEnabled();
}

bool Raderu_DlgComposite::OnCapturedKey(const KeyEventFacts& facts) {
  // The held key is checked first: once Enter is taken as the captured key, heldTaken_ is 0x01C,
  // its auto-repeats are swallowed and its release clears heldTaken_; without this the first
  // repeat would pass StartsCapture and start capturing again.
  if (heldTaken_ != 0 && facts.key == heldTaken_) {
    // The repeats and the release of the key just taken belong to it.
    if (facts.release) heldTaken_ = 0;
    return true;
  }
  if (StartsCapture(facts)) {
    SetCapturing(true);
    return true;
  }
  const CaptureVerdict verdict = DecideCapture(
      {facts.key, facts.release, facts.autoRepeat, keyboardCheck_->isChecked(), capturing_});
  // Keys passed on reach the dialog as usual; a verdict other than kPassOn and kTake swallows the
  // key without changing anything.
  if (verdict == CaptureVerdict::kPassOn) return false;
  if (verdict == CaptureVerdict::kTake) {
    capturedKey_ = facts.key;
    ShowCaptured(facts.key);
    viewType_ = kSingleKey;
    SetModified(true);
    if (!facts.release) heldTaken_ = facts.key;
    SetCapturing(false);
  }
  return true;
}

void Raderu_DlgComposite::SetCapturing(bool on) {
  capturing_ = on;
  if (!keyInput_) return;
  // While it waits the field says so and wears the focus colour; afterwards Enter on it, or a
  // click, makes it wait again.
  keyInput_->setPlaceholderText(on ? ToQString(LangText("COMPOSITE_KEY_CAPTURING")) : QString());
  keyInput_->setStyleSheet(on ? CapturingFieldStyle() : QString());
  keyInput_->setAccessibleDescription(
      ToQString(LangText(on ? "COMPOSITE_KEY_CAPTURING" : "COMPOSITE_KEY_IDLE")));
}

bool Raderu_DlgComposite::eventFilter(QObject* watched, QEvent* event) {
  if (watched == keyInput_ && event->type() == QEvent::MouseButtonPress && keyInput_->isEnabled()) {
    SetCapturing(true);
  }
  return CBaseDialog::eventFilter(watched, event);
}

void Raderu_DlgComposite::ShowCaptured(KeyId key) {
  keyInput_->setText(ToQString(KeyName(key)));
}

void Raderu_DlgComposite::PlaceNextToButton() {
  const QRect key = links_.host.ButtonScreenRect(buttonId_);
  const QScreen* screen = QGuiApplication::screenAt(key.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // The rectangles are handed on as left, top, right, bottom with right = left + width, one past
  // QRect::right(); a key at x 100 of width 40 gives right 140.
  const QRect area = screen->availableGeometry();
  const ScreenPoint at = PlaceNextToKey(
      {key.left(), key.top(), key.left() + key.width(), key.top() + key.height()}, width(),
      height(), {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()},
      macroOnly_);
  move(at.x, at.y);
}

void Raderu_DlgComposite::OnApply() {
  // A cell being edited and a recording in progress are finished before the macros are applied,
  // and the record is stored afterwards, reading the panel's selection.
  macroPanel_->FinishCellEdit();
  macroPanel_->StopRecording();
  macroPanel_->ApplyMacros();
  StoreRecord();
  links_.host.RefreshTooltips();
  SetModified(false);
  links_.host.SetModified(true);
}

void Raderu_DlgComposite::StoreRecord() {
  uint16_t type = viewType_;
  uint16_t aux = GCodeOfRecord(recordIndex_);
  uint32_t value = 0;
  // A launch or text record keeps its text and value while its type is left as it was.
  const bool keepText = IsTextType(type) && type == loadedType_;
  switch (type) {
    case kSingleKey:
      if (keyboardCheck_->isChecked()) {
        value = capturedKey_;
        // No key, or the key's own key (its catalogue row is this record), stores kNone, as after
        // Clear.
        if (capturedKey_ == 0 || CatalogueRow(capturedKey_) == recordIndex_) type = kNone;
      } else if (mouseCheck_->isChecked()) {
        // With no mouse entry chosen (index -1) the first entry is stored; with neither box
        // checked the value stays 0.
        value = MouseChoiceAt(std::max(0, mouseList_->currentIndex())).key;
      }
      break;
    case kMacro:
      if (const std::optional<uint16_t> id = links_.store.MacroIdAt(macroPanel_->SelectedItem())) {
        value = *id;
        // Text that is no number gives 0, and a count above 65535 keeps only its low 16 bits:
        // 70000 becomes 4464.
        aux = static_cast<uint16_t>(macroPanel_->RepeatCountText().toUInt());
      } else {
        type = kNone;  // no macro to give the key
      }
      break;
    case kMedia:
      value = static_cast<uint32_t>(std::max(0, mediaList_->currentRow()));
      break;
    case kFunction:
      value = static_cast<uint32_t>(std::max(0, functionList_->currentRow()));
      break;
    default:
      // kNone stores value 0; a launch or text record whose type is unchanged keeps its loaded
      // value.
      if (keepText) value = loadedValue_;
      break;
  }
  links_.host.SetButtonChosen(buttonId_, type != kNone);
  // Nothing is stored while no profile is known.
  links_.store.Assign(links_.host.CurrentProfile(), recordIndex_, type, aux, value, keepText);
}

void Raderu_DlgComposite::OnOk() {
  OnApply();
  Close(QDialog::Accepted);
}

void Raderu_DlgComposite::OnCancel() {
  Close(QDialog::Rejected);
}

void Raderu_DlgComposite::CloseIfOpen() {
  if (openCount_ > 0) OnCancel();
}

void Raderu_DlgComposite::OnLanguage(int) {
  // Every text is looked up in the current language (the index is the window's to keep).
  if (openCount_ > 0) ApplyTexts();
}

void Raderu_DlgComposite::Close(int code) {
  if (openCount_ <= 0) return;
  capture_->Remove();
  SetCapturing(false);
  heldTaken_ = 0;
  macroPanel_->StopRecording();
  macroPanel_->ClosePanel();
  SetModified(false);
  // The count drops before done, so the hideEvent that done causes and any later Close see the
  // dialog as closed.
  --openCount_;
  links_.host.ShowButtonOpened(buttonId_, false);
  QDialog::done(code);  // keeps the skin pictures for the next opening
}

void Raderu_DlgComposite::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape never close the dialog.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Accepted here, so QDialog never turns Return into its default button or Escape into
      // reject.
      event->accept();
      return;
    default:
      CBaseDialog::keyPressEvent(event);
  }
}

void Raderu_DlgComposite::closeEvent(QCloseEvent* event) {
  event->accept();
  OnCancel();
}

void Raderu_DlgComposite::reject() {
  // Every reject goes through OnCancel as well, so the dialog never ends without Close's clean-up.
  OnCancel();
}

void Raderu_DlgComposite::hideEvent(QHideEvent* event) {
  CBaseDialog::hideEvent(event);
  // The dialog object stays for the next key; its pictures are decoded again then.
  if (event->spontaneous()) return;
  ReleaseCompositePixels();
  FreeSkinPictures();  // skinned again at the next opening
  ReturnFreedMemory();
}

}  // namespace raderu
