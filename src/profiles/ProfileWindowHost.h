#pragma once
// What the profile windows (ProfileWindows) need of the program: the session's paths, link
// and store context, and the main window that hosts them. The program's session (AppSession)
// and main window (CRaderuDlg) implement these; the profile windows never see either whole.
// Everything here is called on the window's thread.
#include <functional>

#include "platform/AppPaths.h"

class QWidget;

namespace raderu {

class CDeviceLink;
class CPngButton;
class ProfileManagerRoute;
struct StoreContext;

class ProfileSession {
 public:
  virtual ~ProfileSession() = default;
  virtual const AppPaths& Paths() const = 0;
  virtual CDeviceLink& Link() = 0;
  // Valid once the main window has started.
  virtual StoreContext& Context() = 0;
};

class ProfileWindowHost {
 public:
  virtual ~ProfileWindowHost() = default;
  // The parent of the profile manager and of the file dialogs; it owns them.
  virtual QWidget& ProfileParent() = 0;
  // Plugs the profile side in (nullptr unplugs it).
  virtual void PlugProfileManager(ProfileManagerRoute* route) = 0;
  // An item of the profile menu, run as the main window's command of that id.
  virtual void ProfileCommand(int id) = 0;
  // The button that opens the profile manager; its caption names the active profile.
  virtual CPngButton* ProfileManagerButton() = 0;
  // A keyboard write (Apply or a restore) is under way.
  virtual bool KeyboardBusy() = 0;
  // The program's one end has been asked for.
  virtual bool ProgramEnding() = 0;
  // Ends the program, through its one end.
  virtual void EndProgram() = 0;
  // A restore's write on the keyboard worker with Apply's progress pictures: `write` runs
  // there, `done` then on the window's thread with its result. False, and nothing run,
  // while a write is under way or after the program's end was asked for.
  virtual bool RunRestoreWrite(std::function<bool()> write, std::function<void(bool)> done) = 0;
};

}  // namespace raderu
