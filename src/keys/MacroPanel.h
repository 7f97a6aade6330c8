#pragma once
// The macro panel of the key setting dialog: the macro list with its working copies, the
// event list with in-place editing, the repeat count, the recorder with its delay option and
// the macro-memory gauge. It edits private copies of the store's macros and hands them back
// only when the dialog applies (ApplyMacros).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <mutex>

#include "keys/KeyEventId.h"
#include "keys/MacroGaugeBar.h"
#include "macros/Macro.h"
#include "macros/MacroRecorder.h"
#include "skin/NameListBox.h"

class QSettings;

namespace raderu {

class StoreEdits;

class CBaseDialog;
class CPngButton;
class KeyDialogHost;
class MacroEventDelegate;
class MacroEventModel;
class ProfileStore;
struct ButtonSurfaces;

class MacroPanel : public QObject {
  Q_OBJECT

 public:
  struct Links {
    CBaseDialog& dialog;
    StoreEdits& store;  // the profile store, which locks itself
    KeyDialogHost& host;
    QSettings* settings;  // the application settings (section "PROFILES"); may be null
    std::function<void()> markModified;
  };

  explicit MacroPanel(Links links);
  ~MacroPanel() override;

  // Once: creates the controls as children of the dialog, registered by id, placed by their
  // layout records; the buttons take the macro pictures (`recording`: the record button's
  // pressed look).
  void CreateControls(const ButtonSurfaces& macro, const ButtonSurfaces& recording);
  // The language texts of the panel.
  void ApplyTexts();
  void SetVisible(bool visible);

  // Panel opening: the delay option, repeat count "1", recorder off, the working copies.
  void Open();
  void LoadWorkingCopies();
  // Selects the macro with this identifier (item 0 when none has it or the id is 0) and
  // shows it.
  void SelectMacroById(uint32_t macroId);
  void SelectItem(int item);
  void ShowMacro();
  void KeepMacro(int index);
  int InsertEvent(MacroEvent event, bool recording, bool markModified, bool afterSelection);
  void ApplyMacros();
  void ClosePanel();
  void FinishCellEdit();

  void StartRecording();
  void StopRecording();
  bool Recording() const { return recorder_.Recording(); }
  bool DelayOption() const { return delayOption_; }

  // Commands of the panel's buttons.
  void OnAdd();
  void OnDelete();
  void OnDeleteEvent();
  void OnClearEvents();
  enum class Move { kTop, kUp, kDown, kBottom };
  void OnMove(Move move);
  void OnRecord();
  void OnDelayOption();
  void OnRepeatCountEdited();
  void CommitDelay(int row, const QString& text);

  int SelectedItem() const;  // the combo's current item; -1 for none
  int ShownItem() const { return shownItem_; }
  int SelectedRow() const;
  QString RepeatCountText() const;
  const MacroList& WorkingCopies() const { return working_; }
  QComboBox* MacroCombo() const { return combo_; }
  QTableView* EventList() const { return list_; }
  MacroEventModel* Events() const { return model_; }
  MacroEventDelegate* Editors() const { return delegate_; }
  MacroGaugeBar* Gauge() const { return gauge_; }
  void UpdateGauge();
  // UpdateGauge at the next pass of the event loop.
  void ScheduleGaugeUpdate();

 private:
  CPngButton* MakeButton(int id, const char* layoutKey, const ButtonSurfaces& pictures);
  void OnComboTextEdited(const QString& text);
  void OnComboSelected(int item);
  void SetRecordLook(bool recording);
  void SelectRow(int row);
  void ShowPendingRow();
  bool OnRecordedKey(const KeyEventFacts& facts);
  // Space or Enter while the Record button (Stop while recording) has the focus: the key
  // clicks the button and is not recorded, so that the keyboard alone can stop a recording.
  bool IsStopKey(const KeyEventFacts& facts) const;
  void ReadDelayOption();
  void StoreDelayOption();
  QString DelayOptionName() const;
  void MarkModified();

  Links links_;
  MacroList working_;    // one working copy per combo item, in combo order
  int shownItem_ = -1;   // the item whose events the list shows
  int nameCounter_ = 0;  // kept from one opening to the next
  bool delayOption_ = false;
  bool filling_ = false;  // the combo is being filled by the program
  bool gaugeUpdatePending_ = false;
  int pendingRow_ = -1;  // recorded row to select in the list at the next pass of the loop
  MacroRecorder recorder_;
  KeyEventHook* hook_ = nullptr;
  const ButtonSurfaces* macroPictures_ = nullptr;
  const ButtonSurfaces* recordingPictures_ = nullptr;

  QPointer<NameListBox> combo_;
  QPointer<QTableView> list_;
  QPointer<QLineEdit> repeatCount_;
  QPointer<QCheckBox> delayCheck_;
  QPointer<MacroGaugeBar> gauge_;
  MacroEventModel* model_ = nullptr;
  MacroEventDelegate* delegate_ = nullptr;
  std::vector<QPointer<QWidget>> controls_;
};

}  // namespace raderu
