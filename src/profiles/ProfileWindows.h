#pragma once
// The profile side of the main window, plugged in through ProfileManagerRoute: the profile
// manager dialog (command 1005), the profile menu (hidden button 1009, items 9000-9003) and
// the restore and backup items of the menu button's popup (32776, 32777). Made after the main
// window and before its start; unplugs itself when it goes.
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "profiles/ProfileManagerRoute.h"

namespace raderu {

class CRaderu_DlgProfile;
class CProfileMenu;
class FileChooser;
class ProfileSession;
class ProfileWindowHost;

class ProfileWindows : public ProfileManagerRoute {
 public:
  ProfileWindows(ProfileSession& session, ProfileWindowHost& window, FileChooser& files);
  ~ProfileWindows() override;

  // ---- SubDialog -----------------------------------------------------------------------------
  bool IsOpen() const override;
  void Close() override;

  // ---- ProfileManagerRoute ---------------------------------------------------------------------
  void OpenModal() override;
  bool HasChanges() const override;
  void SelectRow(int profile) override;
  void RebuildProfileMenu() override;
  void PopupProfileMenu(QPoint at) override;
  // The file chosen in an open dialog is checked ("PROFILE_FORMAT_ERROR", then
  // "MAIN_PROMPT_INPORT"), loaded and saved on the window's thread; the keyboard is written
  // with all three profiles off it, with the main window's progress pictures; then the panel
  // is refreshed and Apply disabled, or left enabled when the write failed.
  void RestoreProfileFile() override;
  // The store, as it stands, into the file chosen in a save dialog (overwrite prompt).
  void BackupProfileFile() override;
  // "RESTORE_UNFINISHED_PROMPT" with the file and its start time (Yes/No): Yes restores the
  // file again as the menu's restore does, No forgets the unfinished restore. Nothing while
  // a write is under way (that may be the restore itself) or when no restore was cut short.
  void OfferUnfinishedRestore() override;

  CRaderu_DlgProfile& Dialog();
  CProfileMenu& Menu() { return *menu_; }

 private:
  void RestoreFrom(const std::filesystem::path& file);

  ProfileSession& session_;
  ProfileWindowHost& window_;
  FileChooser& files_;
  // Children of the main window: whichever of the two goes first, nothing is freed twice.
  QPointer<QWidget> windowAlive_;
  QPointer<CRaderu_DlgProfile> dialog_;
  std::unique_ptr<CProfileMenu> menu_;
  bool menuBuilt_ = false;
};

}  // namespace raderu
