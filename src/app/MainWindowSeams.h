#pragma once
// Where the windows that are built on their own plug into the main window: the key setting
// dialog, the lighting panel (lighting/LightingHook.h), the profile manager with the profile
// menu and profile files (profiles/ProfileManagerRoute.h), and the firmware update dialog.
// Each is a small interface the later window implements and hands to CRaderuDlg; until one
// is given, the main window's commands for it do nothing. Everything here is called on the
// window's thread.
#include "lighting/LightingHook.h"
#include "profiles/ProfileManagerRoute.h"
#include "skin/SubDialog.h"

namespace raderu {

// The key setting dialog.
class KeyDialogRoute : public SubDialog {
 public:
  // Opens the dialog modally for the key of this button (a main key, a G key, or 1143 for the
  // macro button); returns when it has closed.
  virtual void OpenForKey(int controlId) = 0;
  // The language message, forwarded while the dialog is open.
  virtual void OnLanguage(int languageIndex) = 0;
};

// The firmware update dialog (command 32780).
class FirmwareUpdateRoute : public SubDialog {
 public:
  virtual void OpenModal() = 0;
};

}  // namespace raderu
