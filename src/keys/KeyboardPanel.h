#pragma once
// CKeyboardPanel: the keyboard drawn on the main window as skinned buttons — the 104 main
// keys, the nine G keys, Fn, D1-D6, the bank indicator "AB" and the macro button. In the key
// view each key button shows whether its key has an assignment in the current profile
// (chosen look), carries a tooltip that says what it is, and opens the key setting dialog;
// in the colour view a click marks or unmarks the key; in the lighting view a click paints.
//
// The buttons are children of the main window; the panel keeps no key data of its own and
// redraws everything from the store through its host (keys/KeyPanelHost.h).
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <unordered_map>
#include <vector>

#include "keycodes/KeyCatalogue.h"
#include "keys/PanelKeys.h"
#include "keys/PanelRecords.h"
#include "keys/StoreEdits.h"
#include "profiles/KeyAssignment.h"
#include "skin/ArrowGroup.h"
#include "skin/IniFile.h"
#include "skin/PngButton.h"
#include "skin/SkinPictures.h"
#include "skin/SkinSurface.h"

class QWidget;

namespace raderu {

class KeyPanelHost;

// The pictures of the panel's buttons: the main window's first state-surface set, and the
// unmarked and marked key pictures of the colour view ("main_color0.jpg", "main_color1.jpg").
struct KeyPanelPictures {
  ButtonSurfaces first;
  SkinSurface unmarked;
  SkinSurface marked;
};

class CKeyboardPanel : public QObject {
  Q_OBJECT

 public:
  // Creates the buttons on `window` and places them by their records in section
  // "BUTTONINFO" of the main skin file: "FUNC_G1".."FUNC_G9", then "KEY_%03X" of each main
  // key's catalogue row in position order, "KEY_FN", "FUNC_D1".."FUNC_D6", "LOCK_AB" and
  // "FUNC_MACRO". Nothing is read from the store yet: call RefreshPanel and ShowBank once
  // the store has its records.
  CKeyboardPanel(QWidget& window, KeyPanelHost& host, const CIniFile& skin,
                 const KeyPanelPictures& pictures);
  ~CKeyboardPanel() override;

  // ---- Buttons -----------------------------------------------------------------------------

  // The button with this control id (G keys, main keys, Fn, D1-D6, 1128, 1007); nullptr for
  // any other id.
  CPngButton* Button(int controlId) const;
  // Every button the panel created, with its control id (for the window's control map).
  std::vector<std::pair<int, CPngButton*>> Controls() const;
  CPngButton* GKeyButton(int gPosition) const { return gKeys_[static_cast<size_t>(gPosition)]; }
  CPngButton* MainKeyButton(int position) const { return mainKeys_[static_cast<size_t>(position)]; }

  // ---- Clicks ------------------------------------------------------------------------------

  // Main keys, D1-D6 and Fn: the lighting view paints, otherwise main keys open (Fn and
  // D1-D6 do nothing).
  void OnKeyButton(int controlId);
  // G keys and the macro button (as 1143): open in both views; G keys are never painted.
  void OnGKeyButton(int controlId);

  // ---- Looks from the store ----------------------------------------------------------------
  // RefreshPanel, RefreshTooltips and RefreshKeyTooltip read the store without taking its
  // lock: the callers that change the store hold it around them. The others take it.

  // Chosen looks and tooltips of the G keys (current bank) and the main keys from the
  // current profile's block, then the host's Flip setting.
  void RefreshPanel();
  // The same tooltips, chosen looks untouched (after the key setting dialog stored a record).
  void RefreshTooltips();
  // The first G key (current bank), else the first main key, whose record index is
  // `recordIndex` gets the tooltip of an unassigned key.
  void RefreshKeyTooltip(int recordIndex);
  // Chosen looks of the nine G keys from the current bank's records.
  void ShowGKeyMarks();
  // ShowGKeyMarks, the captions "A1".."A5" or "B1".."B5" of G positions 0-4 (5-8 none) and
  // the look of the "AB" indicator for the host's current bank.
  void ShowBank();
  // Every G and main key in two-picture mode while the colour view is on, showing its mark.
  void ShowColourViewMarks();
  // The colour view's key pictures, for a panel made before they were loaded.
  void SetColourPictures(const SkinSurface& unmarked, const SkinSurface& marked);
  // Colour frame off (colour 0, intensity 50) and chosen look off for every G key, main key
  // and Fn.
  void ClearKeyLooks();

  // ---- Restore defaults --------------------------------------------------------------------

  // The key side of restoring the defaults, under the store lock: the records of the nine
  // G keys of the current bank and of the 104 main keys of the current profile are zeroed
  // (all 16 bytes), their looks and tooltips redrawn, and the main window becomes modified.
  // Other records (the other bank, keys without a button, other profiles) keep theirs.
  void ResetKeyAssignments();
  // The restore-defaults button's question ("MAIN_PROMPT_DEFAULT", Yes/No, No preselected);
  // on Yes ResetKeyAssignments. True when the keys were reset: the caller then restores the
  // lighting when the lighting view is on and applies.
  bool AskAndResetKeyAssignments();

  // ---- Texts -------------------------------------------------------------------------------

  // The macro button's caption "PROFILE_MACRO" in language `languageIndex` (the window's
  // text-reload message), redrawn.
  void ReloadTexts(int languageIndex);

  // KeyTooltip and GKeyTooltip: the chosen look and tooltip of one button from one record.
  void KeyTooltip(CPngButton& button, KeyId k, const KeyAssignment& record);
  void GKeyTooltip(CPngButton& button, int gPosition, const KeyAssignment& record);

 private:
  enum class Looks { kChosenAndTooltip, kTooltipOnly };

  CPngButton* MakeKeyButton(QWidget& window, const CIniFile& skin, int controlId,
                            std::u16string_view layoutKey);
  void MakeBankIndicator(QWidget& window, const CIniFile& skin);
  void MakeMacroButton(QWidget& window, const CIniFile& skin);
  void Refresh(Looks looks);
  // The current profile's block; empty while the profile is unknown.
  // The current profile's records and macro names, copied from the store.
  ShownProfile Shown();
  // Opening a key: the colour view flips its mark, otherwise the key setting dialog opens
  // with the button in its opened look. Ids that are no main or G key are ignored.
  void OpenForKey(int controlId);
  void FlipMark(CPngButton& button, int markRecord);
  void GiveUsualPictures(CPngButton& button);
  void ShowMark(CPngButton& button, int markRecord, std::span<const KeyAssignment> block);
  void ShowMarked(CPngButton& button, bool marked);

  KeyPanelHost& host_;
  KeyPanelPictures pictures_;
  std::array<QPointer<CPngButton>, kGKeyButtonCount> gKeys_{};
  std::array<QPointer<CPngButton>, kPanelKeyCount> mainKeys_{};
  std::array<QPointer<CPngButton>, kDKeyCount> dKeys_{};
  std::unordered_map<int, QPointer<CPngButton>> buttonsById_;  // every button above, by id
  QPointer<CPngButton> fnKey_;
  QPointer<CPngButton> bankIndicator_;
  QPointer<CPngButton> macroButton_;
  // The keys are one Tab stop; the arrows move between them by position.
  ArrowGroup* keyGroup_ = nullptr;
};

}  // namespace raderu
