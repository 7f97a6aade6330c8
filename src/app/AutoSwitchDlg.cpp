#include "app/AutoSwitchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

#include "keys/CompositeStyle.h"
#include "platform/FreedMemory.h"
#include "platform/LangText.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompts.h"
#include "platform/qt/AutoSwitchStore.h"
#include "platform/qt/ProgramEnd.h"
#include "platform/qt/QtText.h"
#include "skin/ColorStatic.h"
#include "skin/CutSurface.h"
#include "skin/PngButton.h"
#include "skin/ReadingOrder.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

constexpr char16_t kButtonInfo[] = u"BUTTONINFO";

QString Text(const char* key) {
  return ToQString(LangText(key));
}

// The profiles as the buttons are numbered.
QString ProfileName(int profile) {
  static const char* const keys[] = {"PROFILE_1", "PROFILE_2", "PROFILE_3"};
  return profile >= 0 && profile < 3 ? Text(keys[profile]) : QString();
}

}  // namespace

CAutoSwitchDlg::CAutoSwitchDlg(AutoSwitchDesktopCalls desktop, UserPrompts& prompts,
                               QWidget* parent, const std::filesystem::path& skinFile,
                               const std::filesystem::path& skinFolder)
    : CBaseDialog(kResourceId, parent, skinFile, skinFolder),
      desktop_(std::move(desktop)),
      prompts_(prompts) {
  // Over the main window, which takes no input while it is open; the window's thread goes on.
  setWindowModality(Qt::WindowModal);
}

bool CAutoSwitchDlg::OnInitDialog() {
  if (SkinWindow() != SkinStatus::kOk) return false;
  if (!controlsMade_) {
    // Only the buttons' rectangles are kept, decoded when first drawn; a closed dialog gives
    // them back (hideEvent). The pressed look serves for the disabled one too.
    pictures_ = MakeCutSurfaces(SkinFolder(), "autoswitch", size(), devicePixelRatioF(), false);
    pictures_.disabled = pictures_.down;
    MakeControls();
    controlsMade_ = true;
  }
  PlaceControls();
  ApplyTexts();
  SetReadingTabOrder(*this);
  Fill(LoadAutoSwitch());
  return true;
}

bool CAutoSwitchDlg::Open() {
  if (IsOpen()) return true;
  if (!OnInitDialog()) return false;
  open();
  enabled_->setFocus(Qt::ActiveWindowFocusReason);
  return true;
}

void CAutoSwitchDlg::MakeControls() {
  using namespace autoswitch_id;
  for (int id : {kTitle, kStatus, kAppLabel, kProfileLabel, kFallbackLabel}) {
    auto* label = new ColorStatic(this);
    label->SetTextColor(composite::LabelColour());
    label->setWordWrap(true);
    AddControl(id, label);
  }
  enabled_ = new QCheckBox(this);
  AddControl(kEnabled, enabled_);
  // Its text lies on the skin's picture, as the labels do: in their colour, whatever the
  // desktop's palette.
  QPalette onSkin = enabled_->palette();
  onSkin.setColor(QPalette::WindowText, composite::LabelColour());
  enabled_->setPalette(onSkin);

  list_ = new QTableWidget(0, 2, this);
  AddControl(kList, list_);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setColumnWidth(0, 320);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setTabKeyNavigation(false);  // Tab leaves the list, the arrows move in it
  list_->installEventFilter(this);
  connect(list_, &QTableWidget::itemSelectionChanged, this, &CAutoSwitchDlg::OnRuleSelected);

  app_ = new QComboBox(this);
  AddControl(kApp, app_);
  app_->setEditable(true);
  app_->setInsertPolicy(QComboBox::NoInsert);  // typed names become rules, not list entries
  // Enter in the name field adds the rule, as "+" does (eventFilter: the field's own
  // returnPressed comes twice for one Enter, once more through the list that holds it).
  app_->lineEdit()->installEventFilter(this);
  profile_ = new QComboBox(this);
  AddControl(kProfile, profile_);
  fallback_ = new QComboBox(this);
  AddControl(kFallback, fallback_);
  // A list box is read by its value here; its label above or beside it says what it is for.
  ControlAs<ColorStatic>(kAppLabel)->setBuddy(app_);
  ControlAs<ColorStatic>(kProfileLabel)->setBuddy(profile_);
  ControlAs<ColorStatic>(kFallbackLabel)->setBuddy(fallback_);

  const struct {
    int id;
    void (CAutoSwitchDlg::*handler)();
  } buttons[] = {{kAdd, &CAutoSwitchDlg::OnAdd},
                 {kRemove, &CAutoSwitchDlg::OnRemove},
                 {kOk, &CAutoSwitchDlg::accept},
                 {kCancel, &CAutoSwitchDlg::reject}};
  for (const auto& b : buttons) {
    auto* button = new CPngButton(this);
    AddControl(b.id, button);
    connect(button, &QAbstractButton::clicked, this, b.handler);
  }
  for (int id : {kOk, kCancel}) {
    ControlAs<CPngButton>(id)->SetTextStyle(true, 10, composite::CaptionFace(),
                                            composite::CaptionColors());
  }
}

void CAutoSwitchDlg::PlaceControls() {
  using namespace autoswitch_id;
  const struct {
    int id;
    const char16_t* key;
  } buttons[] = {{kAdd, u"FUNC_ADD"},
                 {kRemove, u"FUNC_DELETE"},
                 {kOk, u"CONTROL_OK"},
                 {kCancel, u"CONTROL_CANCEL"}};
  for (const auto& b : buttons) {
    const ButtonSurfaces& p = pictures_;
    PlaceSkinButton(*ControlAs<CPngButton>(b.id), SkinFile(), kButtonInfo, b.key, p.normal, p.over,
                    p.down, p.disabled, p.normal);
  }
  const struct {
    int id;
    const char16_t* key;
  } widgets[] = {{kTitle, u"AUTO_TITLE"},
                 {kStatus, u"AUTO_STATUS"},
                 {kEnabled, u"AUTO_ENABLED"},
                 {kList, u"AUTO_LIST"},
                 {kAppLabel, u"AUTO_APP_LABEL"},
                 {kApp, u"AUTO_APP"},
                 {kProfileLabel, u"AUTO_PROFILE_LABEL"},
                 {kProfile, u"AUTO_PROFILE"},
                 {kFallbackLabel, u"AUTO_FALLBACK_LABEL"},
                 {kFallback, u"AUTO_FALLBACK"}};
  for (const auto& w : widgets) PlaceControl(*Control(w.id), SkinFile(), kButtonInfo, w.key);
}

// Every text from the language files, read again at each opening (the language may have
// changed since the last one).
void CAutoSwitchDlg::ApplyTexts() {
  using namespace autoswitch_id;
  const QString title = Text("AUTO_TITLE");
  setWindowTitle(title);
  setAccessibleName(title);
  auto* heading = ControlAs<ColorStatic>(kTitle);
  heading->setText(title);
  QFont bold = composite::LabelFont();
  bold.setBold(true);
  heading->setFont(bold);
  for (int id : {kStatus, kAppLabel, kProfileLabel, kFallbackLabel}) {
    ControlAs<ColorStatic>(id)->setFont(composite::LabelFont());
  }
  const QString status = Text(desktop_.available() ? "AUTO_AVAILABLE" : "AUTO_NOT_AVAILABLE");
  ControlAs<ColorStatic>(kStatus)->setText(status);
  setAccessibleDescription(status);  // read with the dialog's name when it opens

  enabled_->setText(Text("AUTO_ENABLED"));
  enabled_->setFont(composite::LabelFont());
  list_->setHorizontalHeaderLabels({Text("AUTO_COLUMN_APP"), Text("AUTO_COLUMN_PROFILE")});
  list_->setAccessibleName(Text("AUTO_RULES"));
  app_->setAccessibleName(Text("AUTO_APP_FIELD"));
  app_->lineEdit()->setAccessibleName(Text("AUTO_APP_FIELD"));
  ControlAs<ColorStatic>(kAppLabel)->setText(Text("AUTO_APP_FIELD"));
  profile_->setAccessibleName(Text("AUTO_PROFILE_FIELD"));
  ControlAs<ColorStatic>(kProfileLabel)->setText(Text("AUTO_PROFILE_FIELD"));
  ControlAs<ColorStatic>(kFallbackLabel)->setText(Text("AUTO_FALLBACK"));
  fallback_->setAccessibleName(Text("AUTO_FALLBACK"));
  profile_->clear();
  fallback_->clear();
  for (int profile = 0; profile < 3; ++profile) {
    profile_->addItem(ProfileName(profile));
    fallback_->addItem(ProfileName(profile));
  }
  fallback_->addItem(Text("AUTO_LEAVE"));  // kLeaveProfileEntry
  ControlAs<CPngButton>(kAdd)->SetTooltipText(Text("AUTO_ADD"));
  ControlAs<CPngButton>(kRemove)->SetTooltipText(Text("AUTO_REMOVE"));
  ControlAs<CPngButton>(kOk)->SetCaption(Text("PROFILE_OK"));
  ControlAs<CPngButton>(kCancel)->SetCaption(Text("PROFILE_CANCLE"));
}

void CAutoSwitchDlg::Fill(const AutoSwitchSettings& settings) {
  enabled_->setChecked(settings.enabled);
  fallback_->setCurrentIndex(settings.fallback ? *settings.fallback : kLeaveProfileEntry);
  rules_ = settings.rules;
  ShowRules({}, rules_.empty() ? -1 : 0);
  FillOpenApplications();
  app_->setCurrentIndex(-1);
  app_->clearEditText();
  profile_->setCurrentIndex(0);
}

// The applications with windows open now, in alphabetical order (case ignored); none where
// the desktop does not tell.
void CAutoSwitchDlg::FillOpenApplications() {
  std::vector<std::string> apps = desktop_.openApplications();
  std::sort(apps.begin(), apps.end(), [](const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
  });
  app_->clear();
  for (const std::string& app : apps) app_->addItem(QString::fromStdString(app));
}

void CAutoSwitchDlg::ShowRules(const std::string& selectApp, int selectRow) {
  const QSignalBlocker quiet(list_);  // the add row keeps what was typed
  list_->setRowCount(0);
  for (const AutoSwitchRule& rule : rules_) {
    const int row = list_->rowCount();
    list_->insertRow(row);
    list_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(rule.app)));
    list_->setItem(row, 1, new QTableWidgetItem(ProfileName(rule.profile)));
    if (!selectApp.empty() && SameAutoSwitchApp(rule.app, selectApp)) selectRow = row;
  }
  if (selectRow >= list_->rowCount()) selectRow = list_->rowCount() - 1;
  if (selectRow >= 0) list_->setCurrentCell(selectRow, 0);
}

void CAutoSwitchDlg::OnRuleSelected() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(rules_.size())) return;
  app_->setEditText(QString::fromStdString(rules_[row].app));
  profile_->setCurrentIndex(rules_[row].profile);
}

void CAutoSwitchDlg::OnAdd() {
  const std::string app = app_->currentText().trimmed().toStdString();
  AutoSwitchSettings edited;
  edited.rules = rules_;
  switch (AddAutoSwitchRule(edited, app, profile_->currentIndex())) {
    case AutoSwitchEdit::kDone:
      rules_ = std::move(edited.rules);
      ShowRules(app);
      app_->clearEditText();
      break;
    case AutoSwitchEdit::kFull:
      prompts_.ShowPrompt(LangText("AUTO_RULES_FULL"), u"", PromptKind::kOk, false);
      break;
    default:  // no name, or one too long
      prompts_.ShowPrompt(LangText("AUTO_BAD_NAME"), u"", PromptKind::kOk, false);
      break;
  }
}

// Enter in the name field adds; Delete in the list removes the selected rule.
bool CAutoSwitchDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == app_->lineEdit() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      OnAdd();
      return true;
    }
    if (watched == list_ && key == Qt::Key_Delete) {
      OnRemove();
      return true;
    }
  }
  return CBaseDialog::eventFilter(watched, event);
}

void CAutoSwitchDlg::OnRemove() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(rules_.size())) return;
  rules_.erase(rules_.begin() + row);
  ShowRules({}, row);
  app_->clearEditText();
}

AutoSwitchSettings CAutoSwitchDlg::Edited() const {
  AutoSwitchSettings settings;
  settings.enabled = enabled_->isChecked();
  const int fallback = fallback_->currentIndex();
  if (fallback >= 0 && fallback < kLeaveProfileEntry) settings.fallback = fallback;
  settings.rules = rules_;
  return settings;
}

void CAutoSwitchDlg::accept() {
  if (ProgramEndRequested()) {  // the end closes it: nothing is stored from now on
    reject();
    return;
  }
  std::optional<std::string> problem;
  if (!SaveAutoSwitch(Edited(), &problem)) {
    // Why, when the settings file is refused; else the file that could not be written.
    const std::u16string why =
        problem ? QString::fromStdString(*problem).toStdU16String() : AutoSwitchFile().u16string();
    prompts_.ShowPrompt(FormatText(LangText("AUTO_SAVE_FAILED"), {std::u16string_view(why)}), u"",
                        PromptKind::kOk, false);
    return;
  }
  CBaseDialog::accept();  // frees the skin's pictures, then closes
}

void CAutoSwitchDlg::reject() {
  FreeSkinPictures();
  QDialog::reject();
}

void CAutoSwitchDlg::hideEvent(QHideEvent* event) {
  CBaseDialog::hideEvent(event);
  if (event->spontaneous()) return;
  ForEachCut(pictures_, [](CutSurface& cut) { cut.Release(); });
  FreeSkinPictures();  // skinned again at the next opening
  ReturnFreedMemory();
}

void CAutoSwitchDlg::Close() {
  if (IsOpen()) reject();
}

ColorStatic* CAutoSwitchDlg::StatusLine() const {
  return ControlAs<ColorStatic>(autoswitch_id::kStatus);
}

}  // namespace raderu
