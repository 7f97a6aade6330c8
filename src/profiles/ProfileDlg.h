#pragma once
// CRaderu_DlgProfile: the profile manager. It lists profile entries (the keyboard's three
// onboard profiles, then files added by the person), creates and adds profile files, and
// makes a checked entry the keyboard's active profile. Modal, opened by the main window's
// profile button (1005). The open count and the modified state are what SwitchProfile asks
// about (StoreUi::ProfileManagerHasChanges).
#include <QPixmap>
#include <filesystem>

#include "profiles/StoreContext.h"
#include "skin/BaseDialog.h"
#include "skin/SkinSurface.h"

class QTableWidget;
class QTableWidgetItem;

namespace raderu {

class FileChooser;

namespace profile_id {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kList = 1007;
constexpr int kLoad = 1008;
constexpr int kAdd = 1010;
constexpr int kDelete = 1011;
constexpr int kApply = 1012;
constexpr int kHidden = 1013;
}  // namespace profile_id

// The keyboard has three onboard profiles: rows 0-2 stand for them.
inline constexpr int kOnboardProfileRows = 3;

class CRaderu_DlgProfile : public CBaseDialog {
  Q_OBJECT

 public:
  static constexpr int kResourceId = 131;

  // `rebuildMenu` rebuilds the main window's profile menu (after Apply).
  CRaderu_DlgProfile(StoreContext& context, FileChooser& files, QWidget* parent,
                     const std::filesystem::path& skinFile,
                     const std::filesystem::path& skinFolder);

  // Opening: counts the dialog as open, skins it, places its controls (made the first
  // time, with the state pictures) and fills the list. False when the program must end (the
  // skin's background or mask cannot be read, or a picture surface cannot be made).
  [[nodiscard]] bool OnInitDialog();
  // One row per onboard profile (the working file's name and folder); the active profile's
  // row checked when the keyboard's profile is known; the modified state ends.
  void FillProfileList();

  void OnAdd();
  void OnLoad();
  void OnDelete();
  void OnApply();
  // Ok applies, then closes; Cancel closes. Both count the dialog as closed.
  void accept() override;
  void reject() override;

  // Row `profile` selected and checked when the list has such a row; the modified state
  // ends either way.
  void SelectRow(int profile);

  int OpenCount() const { return openCount_; }
  bool Modified() const { return modified_; }
  bool HasChanges() const { return openCount_ > 0 && modified_; }
  QTableWidget* List() const { return list_; }
  // The checked row, -1 when none is.
  int CheckedRow() const;
  // A row as folder + name + ".vkp", the form Apply writes.
  std::filesystem::path RowPath(int row) const;

 private:
  void MakeControls();
  void PlaceControls();
  void AppendRow(const QString& name, const QString& folder);
  void OnItemChanged(QTableWidgetItem* item);
  // A row selected without the current cell moving there: a screen reader's "toggle" on the
  // row's check box. It checks the row, as a click on the box does, and becomes the current
  // row, so that Space afterwards acts on it.
  void OnSelectionChanged();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A closed dialog gives its pictures back; the next opening decodes them again.
  void hideEvent(QHideEvent* event) override;
  void SetDialogModified(bool on);
  void CountClosed();

  StoreContext& context_;
  FileChooser& files_;
  QTableWidget* list_ = nullptr;
  int openCount_ = 0;
  bool modified_ = false;
  bool picturesLoaded_ = false;
  bool filling_ = false;  // check changes made by the program itself are not the person's
  SkinSurface normal_, over_, down_;
};

}  // namespace raderu
