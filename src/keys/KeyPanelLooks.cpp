// The keyboard panel's looks from the store: chosen looks, tooltips, bank, colour-view marks,
// and the key side of restoring the defaults.
#include <mutex>

#include "keycodes/KeyNames.h"
#include "keys/KeyPanelHost.h"
#include "keys/KeyTooltip.h"
#include "keys/KeyboardPanel.h"
#include "platform/LangText.h"
#include "platform/UserPrompts.h"
#include "platform/qt/QtText.h"
#include "profiles/ProfileStore.h"
#include "skin/PngButton.h"

namespace raderu {
namespace {

// Only the first five G buttons carry a bank caption, such as "A1" to "A5" in bank A. The rest
// show no caption and are read by their G number instead.
constexpr int kCaptionedGKeys = 5;
// The frame strength given to every button by ClearKeyLooks, together with a black frame colour.
constexpr int kClearedFrameIntensity = 50;

// A record that assigns nothing: what a missing block and a removed assignment show.
constexpr KeyAssignment kUnassigned{};

// Windows colour values of the macro button's caption (red in the low byte).
QColor FromColorRef(uint32_t c) {
  // Converts a value that has red in its low byte and blue in its third byte. For example,
  // 0x0082FF gives red 0xFF, green 0x82 and blue 0, which is QColor(255, 130, 0).
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// An empty block, meaning no profile is shown, yields the unassigned record for every index.
// Otherwise the index must lie inside the block, because it is used directly.
const KeyAssignment& RecordAt(std::span<const KeyAssignment> block, int index) {
  return block.empty() ? kUnassigned : block[static_cast<size_t>(index)];
}

}  // namespace

// Gives a main key button its chosen look whenever the record's type is non-zero. Its tooltip uses
// the short overload, which reads the language prompts only for an assigned record.
void CKeyboardPanel::KeyTooltip(CPngButton& button, KeyId k, const KeyAssignment& record) {
  button.SetChosen(record.type != 0);
  button.SetTooltipText(ToQString(KeyTooltipText(k, record, MacroTitles{})));
}

void CKeyboardPanel::GKeyTooltip(CPngButton& button, int gPosition, const KeyAssignment& record) {
  button.SetChosen(record.type != 0);
  button.SetTooltipText(ToQString(GKeyTooltipText(gPosition, record, MacroTitles{})));
}

// Sets both the chosen looks and the tooltips, then asks the host to reapply Flip. The host
// expects Flip to be reapplied after every refresh.
void CKeyboardPanel::RefreshPanel() {
  Refresh(Looks::kChosenAndTooltip);
  host_.ApplyFlip();
}

// Rewrites the tooltips only and leaves each button's chosen look as it was.
void CKeyboardPanel::RefreshTooltips() {
  Refresh(Looks::kTooltipOnly);
}

// Takes one copy of the shown profile and reads the prompts once, so every button is drawn from
// the same data. G buttons map to records through the current bank; main keys map through their
// catalogue row.
void CKeyboardPanel::Refresh(Looks looks) {
  const ShownProfile shown = Shown();
  const std::span<const KeyAssignment> block = shown.records;
  const MacroTitles& macros = shown.macros;
  const int bank = host_.CurrentBank();
  const TooltipPrompts prompts = TooltipPrompts::Current();
  for (int j = 0; j < kGKeyButtonCount; ++j) {
    CPngButton* button = gKeys_[static_cast<size_t>(j)];
    const KeyAssignment& record = RecordAt(block, GKeyRecordIndex(j, bank));
    if (looks == Looks::kChosenAndTooltip) button->SetChosen(record.type != 0);
    button->SetTooltipText(ToQString(GKeyTooltipText(j, record, macros, prompts)));
  }
  for (const PanelKeyButton& key : PanelKeyButtons()) {
    CPngButton* button = mainKeys_[static_cast<size_t>(key.position)];
    const KeyAssignment& record = RecordAt(block, CatalogueRow(key.keyId));
    if (looks == Looks::kChosenAndTooltip) button->SetChosen(record.type != 0);
    button->SetTooltipText(ToQString(KeyTooltipText(key.keyId, record, macros, prompts)));
  }
}

// Finds the first button whose record index matches and gives it the unassigned tooltip. Because
// the record's type is 0, this also removes the button's chosen look. An index that matches no
// button changes nothing.
void CKeyboardPanel::RefreshKeyTooltip(int recordIndex) {
  const int bank = host_.CurrentBank();
  for (int j = 0; j < kGKeyButtonCount; ++j) {
    if (GKeyRecordIndex(j, bank) == recordIndex) {
      GKeyTooltip(*gKeys_[static_cast<size_t>(j)], j, kUnassigned);
      return;
    }
  }
  for (const PanelKeyButton& key : PanelKeyButtons()) {
    if (CatalogueRow(key.keyId) == recordIndex) {
      KeyTooltip(*mainKeys_[static_cast<size_t>(key.position)], key.keyId, kUnassigned);
      return;
    }
  }
}

void CKeyboardPanel::ShowGKeyMarks() {
  const ShownProfile shown = Shown();
  const std::span<const KeyAssignment> block = shown.records;
  const int bank = host_.CurrentBank();
  for (int j = 0; j < kGKeyButtonCount; ++j) {
    gKeys_[static_cast<size_t>(j)]->SetChosen(RecordAt(block, GKeyRecordIndex(j, bank)).type != 0);
  }
}

// Besides the captions, this refreshes the G chosen looks first, because the other bank's records
// differ. For example, bank 1 captions the buttons "B1" to "B5".
void CKeyboardPanel::ShowBank() {
  ShowGKeyMarks();
  const int bank = host_.CurrentBank();
  const char letter = bank != 0 ? 'B' : 'A';
  for (int j = 0; j < kGKeyButtonCount; ++j) {
    CPngButton* button = gKeys_[static_cast<size_t>(j)];
    button->SetCaption(j < kCaptionedGKeys ? QStringLiteral("%1%2").arg(letter).arg(j + 1)
                                           : QString());
    // Read as its caption; the keys without one by their G number (the tooltip says more).
    button->setAccessibleName(button->text().isEmpty() ? QStringLiteral("G%1").arg(j + 1)
                                                       : QString());
    // Repaints the button so the new caption shows at once.
    button->update();
  }
  bankIndicator_->setAccessibleName(
      QStringLiteral("%1 %2").arg(ToQString(LangText("MAIN_BANK"))).arg(QLatin1Char(letter)));
  // Bank B: the over picture in every state (chosen: normal); bank A the other way round.
  const ButtonSurfaces& s = pictures_.first;
  // The indicator uses a single picture for all four ordinary states and the opposite picture for
  // its chosen state, so which picture is shown tells the bank.
  const SkinSurface& shown = bank != 0 ? s.over : s.normal;
  const SkinSurface& chosen = bank != 0 ? s.normal : s.over;
  bankIndicator_->SetPictures(shown, shown, shown, shown, chosen);
}

void CKeyboardPanel::ShowMark(CPngButton& button, int markRecord,
                              std::span<const KeyAssignment> block) {
  // A button counts as marked when its mark record has a non-zero mark. The shown pictures also
  // depend on whether the colour view is on.
  ShowMarked(button, RecordAt(block, markRecord).mark != 0);
}

void CKeyboardPanel::ShowMarked(CPngButton& button, bool marked) {
  button.SetTwoPictures(pictures_.unmarked, pictures_.marked, host_.ColourView(), marked);
}

void CKeyboardPanel::SetColourPictures(const SkinSurface& unmarked, const SkinSurface& marked) {
  pictures_.unmarked = unmarked;
  pictures_.marked = marked;
}

// Colour marks come from their own mark record indices, not from the assignment records that
// Refresh reads.
void CKeyboardPanel::ShowColourViewMarks() {
  const ShownProfile shown = Shown();
  const std::span<const KeyAssignment> block = shown.records;
  const int bank = host_.CurrentBank();
  for (int j = 0; j < kGKeyButtonCount; ++j) {
    ShowMark(*gKeys_[static_cast<size_t>(j)], GKeyMarkRecordIndex(j, bank), block);
  }
  for (int i = 0; i < kPanelKeyCount; ++i) {
    ShowMark(*mainKeys_[static_cast<size_t>(i)], MainKeyMarkRecordIndex(i), block);
  }
}

// Clears the looks of the G buttons, the main key buttons and the Fn button alike.
void CKeyboardPanel::ClearKeyLooks() {
  auto clear = [](CPngButton* button) {
    button->SetColorFrame(QColor(0, 0, 0), kClearedFrameIntensity, false);
    button->SetChosen(false);
  };
  for (const auto& button : gKeys_) clear(button);
  for (const auto& button : mainKeys_) clear(button);
  clear(fnKey_);
}

// Collects the records of the current bank's G keys and of every main key. If Reset fails, nothing
// is redrawn and the modified state stays as it was.
void CKeyboardPanel::ResetKeyAssignments() {
  const int bank = host_.CurrentBank();
  std::vector<int> records;
  for (int j = 0; j < kGKeyButtonCount; ++j) records.push_back(GKeyRecordIndex(j, bank));
  for (const PanelKeyButton& key : PanelKeyButtons()) records.push_back(CatalogueRow(key.keyId));
  // Every field goes, the G codes too.
  if (!host_.Edits().Reset(host_.CurrentProfile(), records)) return;  // no profile known
  // The tooltips are set to unassigned directly instead of being read back from the store.
  for (int j = 0; j < kGKeyButtonCount; ++j) {
    GKeyTooltip(*gKeys_[static_cast<size_t>(j)], j, KeyAssignment{});
  }
  for (const PanelKeyButton& key : PanelKeyButtons()) {
    KeyTooltip(*mainKeys_[static_cast<size_t>(key.position)], key.keyId, KeyAssignment{});
  }
  host_.SetModified(true);
}

bool CKeyboardPanel::AskAndResetKeyAssignments() {
  // The question defaults to No. Only an explicit Yes resets the assignments, and the return value
  // tells the caller whether that happened.
  const PromptAnswer answer = host_.Prompts().ShowPrompt(LangText("MAIN_PROMPT_DEFAULT"), u"",
                                                         PromptKind::kYesNoDefaultNo, false);
  if (answer != PromptAnswer::kYes) return false;
  ResetKeyAssignments();
  return true;
}

void CKeyboardPanel::ReloadTexts(int languageIndex) {
  // A key is read by its legend; its tooltip (what it does now) is its description.
  for (const PanelKeyButton& key : PanelKeyButtons()) {
    // A main key button may be missing, in which case it gets no accessible name.
    if (CPngButton* button = mainKeys_[static_cast<size_t>(key.position)]) {
      button->setAccessibleName(ToQString(KeyName(key.keyId)));
    }
  }
  bankIndicator_->setAccessibleName(QStringLiteral("%1 %2")
                                        .arg(ToQString(GetLangText("MAIN_BANK", languageIndex)))
                                        .arg(host_.CurrentBank() != 0 ? 'B' : 'A'));
  macroButton_->SetCaption(ToQString(GetLangText("PROFILE_MACRO", languageIndex)));
  // The caption colours of the macro button are given in the low-byte-red form and converted by
  // FromColorRef.
  macroButton_->SetTextStyle(
      true, 10, QStringLiteral("Arial Unicode MS"),
      {FromColorRef(0xFFFFFF), FromColorRef(0x0082FF), FromColorRef(0x049BFF),
       FromColorRef(0x7F7F7F), FromColorRef(0xFF6400)},
      37);
  macroButton_->update();
}

}  // namespace raderu
