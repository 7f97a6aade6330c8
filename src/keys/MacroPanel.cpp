/*
 * Runs the macro part of the key dialog. Working copies of the store's macros are edited, one per
 * combo item, and the event list shows the copy at shownItem_. Before another macro is shown,
 * KeepMacro writes the list rows and repeat count back into the old copy. ApplyMacros hands all
 * copies to the store. A key hook feeds recorded keys to the recorder, whose events go into the
 * list. The selection of recorded rows and the gauge measurement are deferred to the next pass of
 * the event loop. filling_ keeps the program's own combo changes from acting as user choices.
 */
#include "keys/MacroPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <utility>

#include "keycodes/KeyLists.h"
#include "keys/CompositeIds.h"
#include "keys/CompositeStyle.h"
#include "keys/KeyDialogHost.h"
#include "keys/MacroEditing.h"
#include "keys/MacroEventDelegate.h"
#include "keys/MacroEventModel.h"
#include "keys/MacroGaugeBar.h"
#include "keys/StoreEdits.h"
#include "platform/LangText.h"
#include "platform/TextCodec.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompts.h"
#include "platform/qt/QtText.h"
#include "profiles/ProfileStore.h"
#include "skin/BaseDialog.h"
#include "skin/ColorStatic.h"
#include "skin/PngButton.h"
#include "skin/SkinPictures.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

using namespace composite;

// Fixed height of every event row, in pixels.
constexpr int kRowHeight = 18;

QString Text(const char* key) {
  return ToQString(LangText(key));
}

// Layout record names are plain ASCII keys turned into UTF-16.
std::u16string Layout(const char* key) {
  return AsciiToUtf16(key);
}

}  // namespace

// The dialog is the parent, so the panel lives as long as it does.
MacroPanel::MacroPanel(Links links) : QObject(&links.dialog), links_(std::move(links)) {
  hook_ = new KeyEventHook([this](const KeyEventFacts& facts,
                                  QKeyEvent&) { return !IsStopKey(facts) && OnRecordedKey(facts); },
                           [this](const KeyEventFacts& facts) {
                             // Filter for the hook: events are taken only while recording. Key 0,
                             // media keys and stop keys are never taken. A taken event goes to
                             // OnRecordedKey, whose verdict decides whether the event is consumed.
                             return recorder_.Recording() && facts.key != 0 &&
                                    !IsMediaKey(facts.key) && !IsStopKey(facts);
                           },
                           this);
}

MacroPanel::~MacroPanel() = default;

// Each button is registered with the dialog under its id, because later code finds it only through
// Control(id). It is also listed in controls_ for SetVisible.
CPngButton* MacroPanel::MakeButton(int id, const char* layoutKey, const ButtonSurfaces& pictures) {
  auto* button = new CPngButton(&links_.dialog);
  links_.dialog.AddControl(id, button);
  PlaceSkinButton(*button, links_.dialog.SkinFile(), u"BUTTONINFO", Layout(layoutKey),
                  pictures.normal, pictures.over, pictures.down, pictures.disabled, pictures.down);
  controls_.push_back(button);
  return button;
}

void MacroPanel::CreateControls(const ButtonSurfaces& macro, const ButtonSurfaces& recording) {
  // Only the addresses are kept. SetRecordLook reads these pictures later, so the caller must keep
  // them alive.
  macroPictures_ = &macro;
  recordingPictures_ = &recording;
  CBaseDialog& d = links_.dialog;
  const CIniFile& skin = d.SkinFile();

  combo_ = new NameListBox(&d);
  combo_->lineEdit()->setMaxLength(kMaxMacroNameLength);
  d.AddControl(kMacroList, combo_);
  PlaceControl(*combo_, skin, u"BUTTONINFO", u"FUNC_MACRO_LIST");
  connect(combo_, &NameListBox::nameEdited, this, &MacroPanel::OnComboTextEdited);
  // This signal also fires on the program's own changes. OnComboSelected ignores those while
  // filling_ is set.
  connect(combo_, &QComboBox::currentIndexChanged, this, &MacroPanel::OnComboSelected);
  controls_.push_back(combo_.data());

  connect(MakeButton(kMacroAdd, "FUNC_MACRO_ADD", macro), &QAbstractButton::clicked, this,
          &MacroPanel::OnAdd);
  connect(MakeButton(kMacroDelete, "FUNC_MACRO_DELETE", macro), &QAbstractButton::clicked, this,
          &MacroPanel::OnDelete);
  connect(MakeButton(kRecord, "FUNC_MACRO_RECORD", macro), &QAbstractButton::clicked, this,
          &MacroPanel::OnRecord);
  connect(MakeButton(kEventDelete, "FUNC_MACRO_DELETE2", macro), &QAbstractButton::clicked, this,
          &MacroPanel::OnDeleteEvent);
  connect(MakeButton(kEventClear, "FUNC_MACRO_CLEAR", macro), &QAbstractButton::clicked, this,
          &MacroPanel::OnClearEvents);
  connect(MakeButton(kEventTop, "FUNC_MACRO_UP_TOP", macro), &QAbstractButton::clicked, this,
          [this] { OnMove(Move::kTop); });
  connect(MakeButton(kEventUp, "FUNC_MACRO_UP", macro), &QAbstractButton::clicked, this,
          [this] { OnMove(Move::kUp); });
  connect(MakeButton(kEventDown, "FUNC_MACRO_DOWN", macro), &QAbstractButton::clicked, this,
          [this] { OnMove(Move::kDown); });
  connect(MakeButton(kEventBottom, "FUNC_MACRO_DOWN_BOTTOM", macro), &QAbstractButton::clicked,
          this, [this] { OnMove(Move::kBottom); });

  model_ = new MacroEventModel(this);
  delegate_ =
      new MacroEventDelegate({[this] { StopRecording(); }, [this](int, int) { MarkModified(); },
                              [this](int row, const QString& text) { CommitDelay(row, text); }},
                             this);
  list_ = new QTableView(&d);
  list_->setModel(model_);
  list_->setItemDelegate(delegate_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed);
  list_->verticalHeader()->hide();
  // Fixed row heights: a list of 2000 events is shown without measuring every row.
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setColumnWidth(MacroEventModel::kKeyColumn, 68);
  list_->setColumnWidth(MacroEventModel::kActionColumn, 68);
  list_->setColumnWidth(MacroEventModel::kDelayColumn, 70);
  list_->setWordWrap(false);
  d.AddControl(kEventList, list_);
  PlaceControl(*list_, skin, u"BUTTONINFO", u"FUNC_MACRO_LIST2");
  controls_.push_back(list_.data());

  delayCheck_ = new QCheckBox(&d);
  d.AddControl(kDelayOption, delayCheck_);
  PlaceControl(*delayCheck_, skin, u"BUTTONINFO", u"FUNC_MACRO_RECORD_DELAY");
  connect(delayCheck_, &QCheckBox::clicked, this, &MacroPanel::OnDelayOption);
  controls_.push_back(delayCheck_.data());

  repeatCount_ = new QLineEdit(&d);
  // 0 to 255 fits the uint8_t that KeepMacro stores. Empty text reads as 0.
  repeatCount_->setValidator(new QIntValidator(0, 255, repeatCount_));
  repeatCount_->setMaxLength(3);
  d.AddControl(kRepeatCount, repeatCount_);
  PlaceControl(*repeatCount_, skin, u"BUTTONINFO", u"FUNC_MACRO_CYCLES");
  connect(repeatCount_, &QLineEdit::textEdited, this, &MacroPanel::OnRepeatCountEdited);
  controls_.push_back(repeatCount_.data());

  const std::pair<int, const char*> labels[] = {{kRepeatLabel, "FUNC_MACRO_CYCLES_PROMPT"},
                                                {kDelayLabel, "FUNC_MACRO_RECORD_DELAY2"}};
  for (const auto& [id, key] : labels) {
    auto* label = new ColorStatic(&d);
    label->SetTextColor(LabelColour());
    label->setWordWrap(true);
    d.AddControl(id, label);
    PlaceControl(*label, skin, u"BUTTONINFO", Layout(key));
    controls_.push_back(label);
  }

  gauge_ = new MacroGaugeBar(&d);
  d.AddControl(kMacroGauge, gauge_);
  PlaceControl(*gauge_, skin, u"BUTTONINFO", u"FUNC_MACRO_GAUGE");
  controls_.push_back(gauge_.data());
}

void MacroPanel::ApplyTexts() {
  CBaseDialog& d = links_.dialog;
  for (int id : {kRepeatLabel, kDelayLabel}) {
    if (auto* label = d.ControlAs<ColorStatic>(id)) label->setFont(LabelFont());
  }
  if (auto* l = d.ControlAs<ColorStatic>(kRepeatLabel)) l->setText(Text("MACRO_CYCLES"));
  if (auto* l = d.ControlAs<ColorStatic>(kDelayLabel)) l->setText(Text("RECORD_DELAY"));
  const ButtonTextColors colors = CaptionColors();
  // The loop walks the ids from kRecord to kEventBottom and styles each one that is a CPngButton.
  // The record button gets size 8 and the rest size 9.
  for (int id = kRecord; id <= kEventBottom; ++id) {
    if (auto* b = d.ControlAs<CPngButton>(id)) {
      b->SetTextStyle(true, id == kRecord ? 8 : 9, CaptionFace(), colors);
    }
  }
  if (auto* b = d.ControlAs<CPngButton>(kRecord)) {
    b->SetCaption(Recording() ? Text("MACRO_ACTION_STOP_RECORD") : Text("A_RECORD"));
  }
  const std::tuple<int, const char*, const char*> tools[] = {
      {kEventTop, "Top", "A_TOP"},          {kEventUp, "Up", "A_UP"},
      {kEventDown, "Down", "A_DOWN"},       {kEventBottom, "Bottom", "A_BOTTOM"},
      {kEventDelete, "Delete", "A_DELETE"}, {kEventClear, "Clear", "A_CLEAR"}};
  for (const auto& [id, caption, tip] : tools) {
    if (auto* b = d.ControlAs<CPngButton>(id)) {
      // Tool buttons keep fixed Latin captions. Only their tooltips come from the language file.
      b->SetCaption(QString::fromLatin1(caption));
      b->SetTooltipText(Text(tip));
    }
  }
  if (model_ != nullptr) {
    model_->SetColumnTitles(Text("MACRO_KEYS_TISHI"), Text("MACRO_ACTION_TISHI"),
                            Text("MACRO_DELAY_MS"));
  }
  if (gauge_) gauge_->LoadTexts();
  if (delayCheck_) delayCheck_->setAccessibleName(Text("RECORD_DELAY"));
  if (repeatCount_) repeatCount_->setAccessibleName(Text("MACRO_CYCLES"));
  // LoadTexts replaced the formats, so the gauge text is formatted again.
  UpdateGauge();
}

void MacroPanel::SetVisible(bool visible) {
  for (const QPointer<QWidget>& c : controls_) {
    // Controls that were already destroyed are skipped through their QPointer.
    if (c) c->setVisible(visible);
  }
}

void MacroPanel::Open() {
  if (gauge_) gauge_->LoadTexts();
  if (model_ != nullptr) {
    model_->SetColumnTitles(Text("MACRO_KEYS_TISHI"), Text("MACRO_ACTION_TISHI"),
                            Text("MACRO_DELAY_MS"));
  }
  ReadDelayOption();
  if (delayCheck_) delayCheck_->setChecked(delayOption_);
  if (repeatCount_) repeatCount_->setText(QStringLiteral("1"));
  // Recording stops before the working copies are reloaded, so no recorded event lands in a list
  // that is being replaced.
  StopRecording();
  LoadWorkingCopies();
}

void MacroPanel::LoadWorkingCopies() {
  // filling_ stops clear and addItem from reaching OnComboSelected, which would keep the list into
  // a stale shownItem_.
  filling_ = true;
  combo_->clear();
  working_ = links_.store.Macros();
  for (MacroRecord& m : working_) {
    // Copies fresh from the store count as applied. OnDelete asks for confirmation only for these.
    m.isUnapplied = 0;
    combo_->addItem(ToQString(MacroName(m)));
  }
  filling_ = false;
  shownItem_ = -1;
  pendingRow_ = -1;
  // No macro is shown until SelectItem or SelectMacroById runs.
  model_->Clear();
  UpdateGauge();
}

void MacroPanel::SelectMacroById(uint32_t macroId) {
  int item = 0;
  for (size_t i = 0; i < working_.size(); ++i) {
    // The last match wins. Example: for an id not present, item 0 is kept. With no macros,
    // SelectItem turns 0 into no selection.
    if (macroId != 0 && working_[i].macroId == macroId) item = static_cast<int>(i);
  }
  SelectItem(item);
}

void MacroPanel::SelectItem(int item) {
  filling_ = true;
  // An item past the end selects nothing. ShowMacro runs without KeepMacro, so the caller must
  // keep the shown macro first.
  combo_->setCurrentIndex(item < combo_->count() ? item : -1);
  filling_ = false;
  ShowMacro();
}

void MacroPanel::ShowMacro() {
  const int item = SelectedItem();
  if (item >= 0) {
    const MacroRecord& m = working_[static_cast<size_t>(item)];
    repeatCount_->setText(QString::number(m.repeatCount));
    pendingRow_ = -1;
    // pendingRow_ is dropped because the rows it pointed at are replaced.
    model_->SetRows(m.events, ValidEventCount(m));
    shownItem_ = item;
  } else {
    pendingRow_ = -1;
    model_->Clear();
    shownItem_ = -1;
  }
  for (int id = kRecord; id <= kEventBottom; ++id) {
    // The ids from kRecord to kEventBottom are enabled only while a macro is selected.
    if (QWidget* w = links_.dialog.Control(id)) w->setEnabled(item >= 0);
  }
  UpdateGauge();
}

void MacroPanel::KeepMacro(int index) {
  if (index < 0 || static_cast<size_t>(index) >= working_.size()) return;
  MacroRecord& m = working_[static_cast<size_t>(index)];
  // The repeat count is taken from the text box, not from the model.
  m.repeatCount = static_cast<uint8_t>(repeatCount_->text().toInt());
  const std::vector<MacroEvent>& rows = model_->Rows();
  m.eventCount = static_cast<uint16_t>(rows.size());
  // rows can't exceed kMaxMacroEvents, because Insert refuses more.
  std::copy(rows.begin(), rows.end(), m.events);
}

int MacroPanel::InsertEvent(MacroEvent event, bool recording, bool markModified,
                            bool afterSelection) {
  // SelectedRow prefers pendingRow_. Each recorded event therefore follows the one recorded before
  // it, even before the view has selected it.
  const int row = model_->Insert(event, afterSelection ? SelectedRow() : -1);
  if (row < 0) return -1;
  if (recording) {
    // The row is selected (the next recorded event follows it) at once for the panel, and
    // for the list once per pass of the event loop: selecting in the list lays it out anew.
    if (pendingRow_ < 0) {
      // Only the first event of a burst posts ShowPendingRow. Example: three keys in one pass
      // insert rows 4, 5 and 6, and one call selects 6.
      QMetaObject::invokeMethod(this, &MacroPanel::ShowPendingRow, Qt::QueuedConnection);
    }
    pendingRow_ = row;
  }
  if (markModified) MarkModified();
  ScheduleGaugeUpdate();
  return row;
}

void MacroPanel::ApplyMacros() {
  StopRecording();
  // The shown list is written into its copy first, so edits not yet kept reach the store.
  KeepMacro(shownItem_);
  const std::vector<int> changed = links_.store.ApplyMacros(working_);
  const int profile = links_.host.CurrentProfile();
  for (int record : changed) {
    // Only the current profile's keys have buttons on the panel.
    if (profile >= 0 && record / kRecordsPerBlock == profile) {
      links_.host.RefreshKeyTooltip(record % kRecordsPerBlock);
    }
  }
}

void MacroPanel::ClosePanel() {
  StopRecording();
  // Any open cell editor is finished before the model is cleared. The working copies are then
  // dropped without being kept.
  FinishCellEdit();
  pendingRow_ = -1;
  model_->Clear();
  filling_ = true;
  combo_->clear();
  filling_ = false;
  working_.clear();
  shownItem_ = -1;
}

void MacroPanel::FinishCellEdit() {
  if (delegate_ != nullptr) delegate_->FinishEdit();
}

void MacroPanel::StartRecording() {
  // Recording needs a selected macro to receive events.
  if (Recording() || SelectedItem() < 0) return;
  SetRecordLook(true);
  recorder_.Start(RecorderClock::Clock::now());
  hook_->Install();
}

void MacroPanel::StopRecording() {
  // The hook is removed even when the recorder is already off.
  hook_->Remove();
  if (!Recording()) return;
  recorder_.Stop();
  SetRecordLook(false);
}

void MacroPanel::SetRecordLook(bool recording) {
  CBaseDialog& d = links_.dialog;
  if (auto* b = d.ControlAs<CPngButton>(kRecord)) {
    b->SetCaption(recording ? Text("MACRO_ACTION_STOP_RECORD") : Text("MACRO_ACTION_RECORD"));
    const ButtonSurfaces* p = recording ? recordingPictures_ : macroPictures_;
    if (p != nullptr) {
      const QPoint at = b->PictureOffset();
      // The record button swaps its pictures at its current offset.
      b->SetPictures(at.x(), at.y(), p->normal, p->over, p->down, p->disabled, p->down);
    }
  }
  for (int id : {kMacroAdd, kMacroDelete, kMacroList}) {
    // The macro list and add/delete stay disabled while recording, so the shown macro can't change
    // under the recorder.
    if (QWidget* w = d.Control(id)) w->setEnabled(!recording);
  }
}

bool MacroPanel::IsStopKey(const KeyEventFacts& facts) const {
  constexpr KeyId kSpace = 0x039, kEnter = 0x01C, kKeypadEnter = 0x11C;
  if (facts.key != kSpace && facts.key != kEnter && facts.key != kKeypadEnter) return false;
  const QWidget* record = links_.dialog.Control(kRecord);
  return record != nullptr && record->hasFocus();
}

bool MacroPanel::OnRecordedKey(const KeyEventFacts& facts) {
  std::vector<MacroEvent> added;
  const RecorderVerdict verdict =
      recorder_.Take({facts.key, facts.release, facts.autoRepeat}, RecorderClock::Clock::now(),
                     facts.stamp, delayOption_, added);
  // A single key may yield no event or several. Each is inserted after the current row and marks
  // the dialog modified.
  for (const MacroEvent& e : added) InsertEvent(e, true, true, true);
  // Only a kSwallow verdict consumes the key.
  return verdict == RecorderVerdict::kSwallow;
}

void MacroPanel::OnAdd() {
  if (working_.size() >= static_cast<size_t>(kMaxMacros)) {
    links_.host.Prompts().ShowPrompt(FormatText(LangText("MACRO_ERR_MAX"), {int64_t{kMaxMacros}}),
                                     u"", PromptKind::kOk, false);
    return;
  }
  const std::u16string name =
      NextNewMacroName(working_, LangText("MACRO_NEW_PREFIX"), nameCounter_);
  // The shown macro is kept before the new item is selected, because SelectItem doesn't keep it.
  KeepMacro(shownItem_);
  working_.push_back(NewWorkingMacro(working_, name));
  filling_ = true;
  combo_->addItem(ToQString(name));
  filling_ = false;
  SelectItem(static_cast<int>(working_.size()) - 1);
  MarkModified();
}

void MacroPanel::OnDelete() {
  const int item = SelectedItem();
  if (item < 0 || working_.empty()) return;
  const MacroRecord& m = working_[static_cast<size_t>(item)];
  // A macro added since loading is deleted without asking. Other macros prompt only when a key of
  // the current profile uses them, and the default answer is No.
  if (m.isUnapplied != 1) {
    const bool used = links_.store.MacroUsedBy(links_.host.CurrentProfile(), m.macroId);
    if (used && links_.host.Prompts().ShowPrompt(LangText("MACRO_DELETE_CONFIRM_OF_KEYS"), u"",
                                                 PromptKind::kYesNoDefaultNo,
                                                 false) != PromptAnswer::kYes) {
      return;
    }
  }
  working_.erase(working_.begin() + item);
  filling_ = true;
  combo_->removeItem(item);
  filling_ = false;
  shownItem_ = -1;  // its rows go with it
  // Example: deleting item 3 shows item 2, and deleting item 0 shows the next macro, now at 0.
  SelectItem(item > 0 ? item - 1 : 0);
  MarkModified();
}

void MacroPanel::OnDeleteEvent() {
  const int row = SelectedRow();
  if (row < 0) return;
  model_->Remove(row);
  // The same index is selected again, or the new last row. Example: with 5 rows, deleting row 4
  // selects row 3.
  if (model_->rowCount() > 0) SelectRow(std::min(row, model_->rowCount() - 1));
  MarkModified();
  UpdateGauge();
}

void MacroPanel::OnClearEvents() {
  if (model_->rowCount() == 0) return;
  if (links_.host.Prompts().ShowPrompt(LangText("MACRO_ACTION_CLEAR_CONFIRM"), u"",
                                       PromptKind::kYesNoDefaultNo, false) != PromptAnswer::kYes) {
    return;
  }
  pendingRow_ = -1;
  model_->Clear();
  MarkModified();
  UpdateGauge();
}

void MacroPanel::OnMove(Move move) {
  const int row = SelectedRow();
  if (row < 0) return;
  const int last = model_->rowCount() - 1;
  const int to = move == Move::kTop    ? 0
                 : move == Move::kUp   ? row - 1
                 : move == Move::kDown ? row + 1
                                       : last;
  SelectRow(model_->Move(row, to));
  // Focus returns to the list, so arrow keys keep working on the moved row.
  list_->setFocus();
  MarkModified();
}

void MacroPanel::OnRecord() {
  if (Recording()) {
    StopRecording();
  } else {
    StartRecording();
  }
}

void MacroPanel::OnDelayOption() {
  // The flag toggles on its own and the box is then set from it, so both always agree.
  delayOption_ = !delayOption_;
  if (delayCheck_) delayCheck_->setChecked(delayOption_);
  StoreDelayOption();
}

void MacroPanel::OnRepeatCountEdited() {
  MarkModified();
}

void MacroPanel::CommitDelay(int row, const QString& text) {
  // The row is checked again because the list may have changed while the cell was open.
  if (row < 0 || row >= model_->rowCount()) return;
  bool tooLarge = false;
  const uint32_t delay = TypedDelay(ToU16(text), tooLarge);
  // A value that is too large raises a prompt. The delay TypedDelay returned is still stored.
  if (tooLarge) {
    links_.host.Prompts().ShowPrompt(
        FormatText(LangText("MACRO_ACTION_ERR_DELAY_MAX"), {int64_t{kMaxTypedDelayMs}}), u"",
        PromptKind::kOk, false);
  }
  MacroEvent e = model_->Rows()[static_cast<size_t>(row)];
  e.delayMs = delay;
  model_->SetEvent(row, e);
  MarkModified();
}

void MacroPanel::OnComboTextEdited(const QString& text) {
  if (filling_) return;
  const int item = SelectedItem();
  // Typing renames the selected macro. With no macros, typing creates one at item 0. With macros
  // but none selected, only the modified mark is set.
  if (!working_.empty() && item >= 0) {
    SetMacroName(working_[static_cast<size_t>(item)], ToU16(text));
    filling_ = true;
    combo_->SetEntryName(item, text);
    filling_ = false;
  } else if (working_.empty()) {
    working_.push_back(NewWorkingMacro(working_, ToU16(text)));
    filling_ = true;
    combo_->insertItem(0, text);
    filling_ = false;
    SelectItem(0);
  }
  MarkModified();
  UpdateGauge();
}

// The user chose another macro (from the list or with the arrow keys): the key will play it.
void MacroPanel::OnComboSelected(int) {
  if (filling_) return;
  // The macro shown so far is kept before the newly chosen one replaces the list.
  KeepMacro(shownItem_);
  ShowMacro();
  MarkModified();
}

int MacroPanel::SelectedItem() const {
  if (!combo_) return -1;
  const int item = combo_->currentIndex();
  // A combo index without a working copy counts as no selection.
  return item >= 0 && static_cast<size_t>(item) < working_.size() ? item : -1;
}

void MacroPanel::ShowPendingRow() {
  // Clearing pendingRow_ first lets the next recorded event post a new call. The row may already
  // have been removed.
  const int row = std::exchange(pendingRow_, -1);
  if (row >= 0 && row < model_->rowCount()) SelectRow(row);
}

int MacroPanel::SelectedRow() const {
  // A pending recorded row counts as the selection before the view shows it.
  if (pendingRow_ >= 0 && pendingRow_ < model_->rowCount()) return pendingRow_;
  const QModelIndex current = list_->selectionModel()->currentIndex();
  // A current index alone is not enough; its row must also be selected.
  if (!current.isValid() || !list_->selectionModel()->isRowSelected(current.row(), {})) {
    return -1;
  }
  return current.row();
}

QString MacroPanel::RepeatCountText() const {
  return repeatCount_ ? repeatCount_->text() : QString();
}

void MacroPanel::SelectRow(int row) {
  // An explicit selection overrides any pending recorded row.
  pendingRow_ = -1;
  if (row < 0) return;
  const QModelIndex index = model_->index(row, 0);
  list_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list_->scrollTo(index);
}

QString MacroPanel::DelayOptionName() const {
  // The settings key is built from a language text, so it differs between languages.
  return QStringLiteral("PROFILES/") + Text("MACRO_ACTION_RECORD_DELAY");
}

void MacroPanel::ReadDelayOption() {
  if (links_.settings == nullptr) return;
  const QString stored = links_.settings->value(DelayOptionName()).toString();
  delayOption_ = stored == QStringLiteral("1");
  // Only "1" turns the option on. A missing or unknown value is written back as "0".
  if (!delayOption_ && stored != QStringLiteral("0")) StoreDelayOption();
}

void MacroPanel::StoreDelayOption() {
  if (links_.settings == nullptr) return;
  links_.settings->setValue(DelayOptionName(),
                            delayOption_ ? QStringLiteral("1") : QStringLiteral("0"));
  // sync writes the change to storage at once.
  links_.settings->sync();
}

void MacroPanel::MarkModified() {
  if (links_.markModified) links_.markModified();
}

void MacroPanel::ScheduleGaugeUpdate() {
  // Measured once per pass of the event loop, however many events were inserted.
  if (gaugeUpdatePending_) return;
  gaugeUpdatePending_ = true;
  QMetaObject::invokeMethod(this, &MacroPanel::UpdateGauge, Qt::QueuedConnection);
}

void MacroPanel::UpdateGauge() {
  // The flag is cleared first, so a later ScheduleGaugeUpdate posts again even if the gauge is
  // gone.
  gaugeUpdatePending_ = false;
  if (!gauge_) return;
  // The shown macro is measured with the list's row count, since its working copy may not be kept
  // yet.
  gauge_->Show(MeasureMacroGauge(working_, shownItem_, model_ ? model_->rowCount() : 0,
                                 links_.host.MacroSpace()));
}

}  // namespace raderu
