#include "profiles/ProfileDlg.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QTableWidget>

#include "platform/FreedMemory.h"
#include "platform/LangText.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/QtPath.h"
#include "platform/qt/QtSettingsKey.h"
#include "platform/qt/QtText.h"
#include "profiles/CurrentProfile.h"
#include "profiles/ProfileFile.h"
#include "profiles/StoreOperations.h"
#include "profiles/UserFolder.h"
#include "skin/PngButton.h"
#include "skin/ReadingOrder.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

constexpr char16_t kButtonInfo[] = u"BUTTONINFO";
const QString kProfileFilter = QStringLiteral("(*.vkp)|*.vkp|(*.*)|*.*||");

// The folder of a path with its trailing separator, as the list shows it.
QString FolderColumn(const std::filesystem::path& file) {
  QString folder = ToQPath(file.parent_path());
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString NameColumn(const std::filesystem::path& file) {
  return ToQPath(file.stem());
}

}  // namespace

CRaderu_DlgProfile::CRaderu_DlgProfile(StoreContext& context, FileChooser& files, QWidget* parent,
                                       const std::filesystem::path& skinFile,
                                       const std::filesystem::path& skinFolder)
    : CBaseDialog(kResourceId, parent, skinFile, skinFolder), context_(context), files_(files) {
  setAccessibleName(QStringLiteral("Profiles"));
  setModal(true);
}

bool CRaderu_DlgProfile::OnInitDialog() {
  ++openCount_;
  if (SkinWindow() != SkinStatus::kOk) return false;
  if (!picturesLoaded_) {
    // The pressed look serves for the disabled one too. Only the buttons' rectangles are
    // kept, decoded when first drawn; a closed dialog gives them back (hideEvent).
    const ButtonSurfaces cut =
        MakeCutSurfaces(SkinFolder(), "Profile", size(), devicePixelRatioF(), false);
    normal_ = cut.normal;
    over_ = cut.over;
    down_ = cut.down;
    picturesLoaded_ = true;
    MakeControls();
  }
  PlaceControls();
  SetReadingTabOrder(*this);
  FillProfileList();
  return true;
}

void CRaderu_DlgProfile::hideEvent(QHideEvent* event) {
  CBaseDialog::hideEvent(event);
  if (event->spontaneous()) return;
  // The dialog object stays for the next opening, which skins it again.
  for (const SkinSurface* s : {&normal_, &over_, &down_}) {
    if (CutSurface* cut = s->Cut()) cut->Release();
  }
  FreeSkinPictures();
  ReturnFreedMemory();
}

void CRaderu_DlgProfile::MakeControls() {
  list_ = new QTableWidget(0, 3, this);
  AddControl(profile_id::kList, list_);
  list_->setAccessibleName(QStringLiteral("Profile entries"));
  // Column titles are these words in every language.
  list_->setHorizontalHeaderLabels(
      {QStringLiteral("激活"), QStringLiteral("名称"), QStringLiteral("路径")});
  list_->setColumnWidth(0, 60);
  list_->setColumnWidth(1, 120);
  list_->setColumnWidth(2, 230);
  list_->verticalHeader()->hide();
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(true);
  // Its colours are the skin's, set on the application (SkinLook).
  connect(list_, &QTableWidget::itemChanged, this, &CRaderu_DlgProfile::OnItemChanged);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CRaderu_DlgProfile::OnSelectionChanged);
  list_->installEventFilter(this);  // Space on any cell of a row acts on the row's box

  const struct {
    int id;
    const char* caption;  // the buttons' own captions; the three text buttons take language texts
    void (CRaderu_DlgProfile::*handler)();
  } buttons[] = {{profile_id::kAdd, "添加", &CRaderu_DlgProfile::OnAdd},
                 {profile_id::kLoad, "载入", &CRaderu_DlgProfile::OnLoad},
                 {profile_id::kDelete, "删除", &CRaderu_DlgProfile::OnDelete},
                 {profile_id::kApply, nullptr, &CRaderu_DlgProfile::OnApply},
                 {profile_id::kOk, nullptr, &CRaderu_DlgProfile::accept},
                 {profile_id::kCancel, nullptr, &CRaderu_DlgProfile::reject}};
  const ButtonTextColors colours{QColor(255, 255, 255), QColor(255, 130, 0), QColor(255, 155, 4),
                                 QColor(127, 127, 127), QColor(0, 100, 255)};
  for (const auto& b : buttons) {
    auto* button = new CPngButton(this);
    AddControl(b.id, button);
    if (b.caption != nullptr) {
      button->setAccessibleName(QString::fromUtf8(b.caption));
    } else {
      button->SetTextStyle(true, 10, QStringLiteral("Arial Unicode MS"), colours);
    }
    connect(button, &QAbstractButton::clicked, this, b.handler);
  }
  auto* hidden = new CPngButton(this);  // 1013: no action
  AddControl(profile_id::kHidden, hidden);
  hidden->hide();
}

void CRaderu_DlgProfile::PlaceControls() {
  const struct {
    int id;
    const char16_t* key;
  } records[] = {{profile_id::kAdd, u"FUNC_ADD"},       {profile_id::kLoad, u"FUNC_LOAD"},
                 {profile_id::kDelete, u"FUNC_DELETE"}, {profile_id::kApply, u"CONTROL2_APPLY"},
                 {profile_id::kOk, u"CONTROL_OK"},      {profile_id::kCancel, u"CONTROL_CANCEL"}};
  for (const auto& r : records) {
    if (auto* button = ControlAs<CPngButton>(r.id)) {
      PlaceSkinButton(*button, SkinFile(), kButtonInfo, r.key, normal_, over_, down_, down_,
                      normal_);
    }
  }
  PlaceControl(*list_, SkinFile(), kButtonInfo, u"PROGRAM_LIST");
  const struct {
    int id;
    const char* key;
  } captions[] = {{profile_id::kApply, "PROFILE_APPLY"},
                  {profile_id::kOk, "PROFILE_OK"},
                  {profile_id::kCancel, "PROFILE_CANCLE"}};
  for (const auto& c : captions) {
    if (auto* button = ControlAs<CPngButton>(c.id)) button->SetCaption(ToQString(LangText(c.key)));
  }
}

void CRaderu_DlgProfile::FillProfileList() {
  filling_ = true;
  list_->setRowCount(0);
  const std::filesystem::path working = WorkingFilePath();
  for (int i = 0; i < kOnboardProfileRows; ++i) {
    AppendRow(NameColumn(working), FolderColumn(working));
  }
  // The profile the keyboard last reported: the window's thread never waits for the keyboard
  // (while it is unknown no row is checked).
  const int current = context_.link.Values().currentProfile.load();
  if (current >= 0 && current < list_->rowCount()) {
    list_->item(current, 0)->setCheckState(Qt::Checked);
  }
  filling_ = false;
  SetDialogModified(false);
}

void CRaderu_DlgProfile::AppendRow(const QString& name, const QString& folder) {
  const bool wasFilling = std::exchange(filling_, true);
  const int row = list_->rowCount();
  list_->insertRow(row);
  auto* check = new QTableWidgetItem();
  check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  check->setCheckState(Qt::Unchecked);
  list_->setItem(row, 0, check);
  list_->setItem(row, 1, new QTableWidgetItem(name));
  list_->setItem(row, 2, new QTableWidgetItem(folder));
  filling_ = wasFilling;
}

// At most one row is checked: checking one unchecks the others.
void CRaderu_DlgProfile::OnItemChanged(QTableWidgetItem* item) {
  if (filling_ || item == nullptr || item->column() != 0) return;
  if (item->checkState() == Qt::Checked) {
    filling_ = true;
    for (int row = 0; row < list_->rowCount(); ++row) {
      if (row != item->row()) list_->item(row, 0)->setCheckState(Qt::Unchecked);
    }
    filling_ = false;
  }
  SetDialogModified(true);
}

void CRaderu_DlgProfile::OnSelectionChanged() {
  if (filling_) return;
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  if (rows.size() != 1) return;
  const int row = rows.front().row();
  if (list_->currentIndex().isValid() && list_->currentIndex().row() == row) return;
  list_->selectionModel()->setCurrentIndex(list_->model()->index(row, 0),
                                           QItemSelectionModel::NoUpdate);
  if (QTableWidgetItem* box = list_->item(row, 0); box && box->checkState() != Qt::Checked) {
    box->setCheckState(Qt::Checked);  // the others follow (OnItemChanged)
  }
}

// Space toggles the box of the current row, whichever cell of it is current.
bool CRaderu_DlgProfile::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = list_->currentIndex();
    if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) &&
        key->modifiers() == Qt::NoModifier && current.isValid()) {
      if (QTableWidgetItem* box = list_->item(current.row(), 0)) {
        box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        list_->selectRow(current.row());
      }
      return true;
    }
  }
  return CBaseDialog::eventFilter(watched, event);
}

int CRaderu_DlgProfile::CheckedRow() const {
  if (list_ == nullptr) return -1;
  for (int row = 0; row < list_->rowCount(); ++row) {
    if (list_->item(row, 0)->checkState() == Qt::Checked) return row;
  }
  return -1;
}

std::filesystem::path CRaderu_DlgProfile::RowPath(int row) const {
  return FromQPath(list_->item(row, 2)->text() + list_->item(row, 1)->text() +
                   QStringLiteral(".vkp"));
}

void CRaderu_DlgProfile::OnAdd() {
  EnsureUserFolder();
  // The per-user folder, a separator, then the proposed name.
  const std::filesystem::path proposed =
      WorkingFilePath().parent_path() / FromQPath(ToQString(LangText("PROFILE_NEW")));
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::kSave;
  request.defaultExtension = QStringLiteral("vkp");
  request.initialName = ToQPath(proposed);
  request.filter = kProfileFilter;
  request.overwritePrompt = true;
  const std::optional<std::filesystem::path> chosen = files_.Choose(this, request);
  if (!chosen) return;
  // The file exists from now on, whether or not the entry is applied.
  CreateEmptyProfile(*chosen);
  AppendRow(NameColumn(*chosen), FolderColumn(*chosen));
  SetDialogModified(true);
}

void CRaderu_DlgProfile::OnLoad() {
  EnsureUserFolder();
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::kOpen;
  request.defaultExtension = QStringLiteral("vkp");
  request.initialName = QStringLiteral("*.vkp");
  request.startFolder = ToQPath(WorkingFilePath().parent_path());
  request.filter = kProfileFilter;
  const std::optional<std::filesystem::path> chosen = files_.Choose(this, request);
  if (!chosen) return;  // the file is neither read nor checked
  AppendRow(NameColumn(*chosen), FolderColumn(*chosen));
  SetDialogModified(true);
}

void CRaderu_DlgProfile::OnDelete() {
  const QList<QTableWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  list_->removeRow(selected.front()->row());
  SetDialogModified(true);
}

void CRaderu_DlgProfile::OnApply() {
  // Every row's path, then the row count; nothing reads them back.
  {
    std::unique_ptr<QSettings> settings = OpenApplicationSettings();
    const int rows = list_->rowCount();
    for (int row = 0; row < rows; ++row) {
      settings->setValue(QStringLiteral("PROFILES/PROFILE%1").arg(row + 1, 2, 10, QLatin1Char('0')),
                         ToQPath(RowPath(row)));
    }
    settings->setValue(QStringLiteral("PROFILES/PROFILE00"), QString::number(rows));
  }
  // Only the keyboard's three profiles can be made active: a checked file entry is not
  // passed on.
  // The switch and the reload run on the keyboard worker; the dialog may be gone when they
  // end, so what follows them asks nothing of it.
  const int checked = CheckedRow();
  SetDialogModified(false);
  StoreContext& context = context_;
  context.ui.RunOnKeyboardWorker(
      [&context, checked] {
        if (checked >= 0 && checked < kOnboardProfileRows) SetCurrentProfile(context.link, checked);
        ReloadStore(context, false);
      },
      [&context] {
        context.ui.RebuildProfileMenu();
        context.ui.SetModified(false);
      });
}

void CRaderu_DlgProfile::accept() {
  OnApply();
  CountClosed();
  CBaseDialog::accept();  // frees the skin's pictures, then closes
}

void CRaderu_DlgProfile::reject() {
  CountClosed();
  FreeSkinPictures();
  QDialog::reject();
}

void CRaderu_DlgProfile::CountClosed() {
  if (openCount_ > 0) --openCount_;
}

void CRaderu_DlgProfile::SelectRow(int profile) {
  if (list_ != nullptr && profile >= 0 && profile < list_->rowCount()) {
    list_->selectRow(profile);
    list_->item(profile, 0)->setCheckState(Qt::Checked);  // the others follow
  }
  SetDialogModified(false);
}

void CRaderu_DlgProfile::SetDialogModified(bool on) {
  modified_ = on;
  if (QWidget* apply = Control(profile_id::kApply)) apply->setEnabled(on);
}

}  // namespace raderu
