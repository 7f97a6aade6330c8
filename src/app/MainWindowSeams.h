#pragma once
// Where the windows that are built on their own plug into the main window: the key setting
// dialog, the lighting panel, the profile manager with the profile menu and profile files,
// and the firmware update dialog. Each is a small interface the later window implements and
// hands to CRaderuDlg; until one is given, the main window's commands for it do nothing.
// Everything here is called on the window's thread.
#include <QPoint>

namespace raderu {

// A sub-dialog the main window owns: the detach message and the shutdown close it.
class SubDialog {
 public:
  virtual ~SubDialog() = default;
  virtual bool IsOpen() const = 0;
  // Closes the dialog when it is open (as its Cancel would).
  virtual void Close() = 0;
};

// The key setting dialog.
class KeyDialogRoute : public SubDialog {
 public:
  // Opens the dialog modally for the key of this button (a main key, a G key, or 1143 for the
  // macro button); returns when it has closed.
  virtual void OpenForKey(int controlId) = 0;
  // The language message, forwarded while the dialog is open.
  virtual void OnLanguage(int languageIndex) = 0;
};

// The lighting panel, its key painting and the effect preview.
class LightingHook {
 public:
  virtual ~LightingHook() = default;
  // The lighting view is on (key clicks paint, the preview runs).
  virtual bool IsLightingView() const = 0;
  // A key button clicked in the lighting view.
  virtual void PaintKey(int controlId) = 0;
  // Redraws the whole panel from the lighting model.
  virtual void RefreshLightingPanel() = 0;
  // One tick of the effect preview (timer 1052).
  virtual void PreviewTick() = 0;
  // The panel's labels from the language file.
  virtual void OnLanguage() = 0;
  // The lighting side of the restore-defaults button, run while the lighting view is on.
  virtual void RestoreLightingDefaults() = 0;
};

// The profile manager, the profile menu and the profile files of menu 144.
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

// The firmware update dialog (command 32780).
class FirmwareUpdateRoute : public SubDialog {
 public:
  virtual void OpenModal() = 0;
};

}  // namespace raderu
