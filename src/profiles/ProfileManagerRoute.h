#pragma once
// Where the profile manager, the profile menu and the profile files of menu 144 plug into the
// main window. ProfileWindows implements it and hands it to the main window; until one is
// given, the main window's profile commands do nothing. Called on the window's thread.
#include <QPoint>

#include "skin/SubDialog.h"

namespace raderu {

class ProfileManagerRoute : public SubDialog {
 public:
  virtual void OpenModal() = 0;
  // The manager is open with changes not applied yet.
  virtual bool HasChanges() const = 0;
  // When its list has rows: select row `profile` and end its modified state.
  virtual void SelectRow(int profile) = 0;
  // The profile menu from the current profile (items 9000-9200) and its button's caption.
  virtual void RebuildProfileMenu() = 0;
  virtual void PopupProfileMenu(QPoint at) = 0;
  // Menu 144's items 32776 (restore a profile file) and 32777 (back the keyboard up).
  virtual void RestoreProfileFile() = 0;
  virtual void BackupProfileFile() = 0;
  // After an attach: when a restore from file was cut short (by this program or another),
  // tell the user and offer to run it again.
  virtual void OfferUnfinishedRestore() {}
};

}  // namespace raderu
