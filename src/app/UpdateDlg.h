#pragma once
// CRaderu_DlgUpdate: the firmware update. The person picks the keyboard maker's updater;
// "update" sends the keyboard to its boot mode and starts the updater, which does the rest on
// its own. A backup of the key settings can be made first. Opened modally by the main
// window's command 32780 (the menu button's popup).
#include <QPixmap>
#include <filesystem>

#include "app/MainWindowSeams.h"
#include "profiles/ProfileBackup.h"
#include "skin/BaseDialog.h"

namespace raderu {

class AppSession;
class FileChooser;
class UserPrompts;

namespace update_id {
constexpr int kCombo = 1178;  // placed, never filled
constexpr int kPath = 1179;
constexpr int kStart = 1147;
constexpr int kCancel = 1180;
constexpr int kChoose = 1181;
constexpr int kBackup = 1182;
}  // namespace update_id

// The dialog's messages, the same in every language (with the backup's two, kBackupDoneText
// and kBackupFailedText of profiles/ProfileBackup.h).
inline constexpr char16_t kNoUpdaterText[] = u"请选择正确的更新文件! ";
inline constexpr char16_t kNoBootModeText[] = u"无法进入Boot模式! ";
inline constexpr char16_t kUpdaterFailedText[] = u"无法执行更新文件! ";

class CRaderu_DlgUpdate : public CBaseDialog, public FirmwareUpdateRoute {
  Q_OBJECT

 public:
  static constexpr int kResourceId = 149;

  // Made once with the main window; the chosen path lasts as long as the object, across
  // closing and opening the dialog.
  CRaderu_DlgUpdate(AppSession& session, UserPrompts& prompts, FileChooser& files, QWidget* parent);

  // Skin, the two button pictures (the first time), the controls by their records. False
  // when the program must end (the skin's background or mask cannot be read).
  [[nodiscard]] bool OnInitDialog();

  // 1181: an open dialog for "*.exe" starting in the package folder; the chosen path, or
  // none when cancelled, is shown at once.
  void ChooseUpdater();
  // 1147: the file must exist; the boot-mode packet (SendWithoutAnswer); the updater started
  // on its own, from its absolute path, without a shell. Success closes the dialog.
  void StartUpdate();
  // After the keyboard was asked to go to its boot mode: the updater starts when it went.
  void StartUpdater(bool bootModeEntered);
  // 1180: forgets the path and closes.
  void CancelUpdate();
  // 1182: the store into a profile file chosen in a save dialog; "备份成功!" or
  // "备份失败,请重新备份!".
  void Backup();

  const std::filesystem::path& UpdateFilePath() const { return updateFilePath_; }

  // ---- FirmwareUpdateRoute ---------------------------------------------------------------------
  bool IsOpen() const override { return isVisible(); }
  void Close() override;
  void OpenModal() override;

 private:
  void MakeControls();
  void ShowPath();
  void Message(const char16_t* text);

  AppSession& session_;
  UserPrompts& prompts_;
  FileChooser& files_;
  std::filesystem::path updateFilePath_;
  bool bootModeAsked_ = false;
  bool controlsMade_ = false;
  QPixmap normal_, over_;
};

}  // namespace raderu
