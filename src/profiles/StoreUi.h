#pragma once
// What the profile store's pipelines need of the windows: the keyboard panel, the key
// setting dialog, the profile manager, the profile menu, the main window's modified state,
// Apply, visibility and tray picture. The main window implements it; tests use a recording
// fake. Message boxes go through UserPrompts, private messages through MainWindowLink.
#include <chrono>
#include <functional>

namespace raderu {

// Tray pictures of the keyboard's presence.
inline constexpr int kTrayPictureKeyboard = 141;
inline constexpr int kTrayPictureNoKeyboard = 128;

class StoreUi {
 public:
  virtual ~StoreUi() = default;

  // ---- Called on the window's thread, or by the store's pipelines run on the keyboard -------
  // ---- worker (the main window hands those calls to its own thread) -------------------------

  // Chosen looks and tooltips of the key buttons from the current profile's block. The
  // caller holds the store lock.
  virtual void RefreshPanel() = 0;
  // The key setting dialog is open.
  virtual bool IsKeyDialogOpen() = 0;
  // The profile manager is open with changes not applied yet.
  virtual bool ProfileManagerHasChanges() = 0;
  // When the profile manager's list has rows: select row `profile` and end the manager's
  // modified state.
  virtual void SelectProfileManagerRow(int profile) = 0;
  // The main window's modified state (its Apply button enabled).
  virtual bool IsModified() = 0;
  virtual void SetModified(bool on) = 0;
  // The main window's Apply command (progress pictures and ApplyChanges); returns when it
  // is done.
  virtual void RunApply() = 0;
  // Rebuilds the profile menu and the profile button's caption from the current profile.
  virtual void RebuildProfileMenu() = 0;
  // Keyboard transactions a window starts: `work` runs off the window's thread, in order with
  // the main window's other keyboard work, then `then` on the window's thread. Without a
  // worker (radeructl, tests) both run at once.
  virtual void RunOnKeyboardWorker(std::function<void()> work, std::function<void()> then) {
    work();
    if (then) then();
  }
  // The program's end has been asked for: nothing new is sent to the keyboard or asked.
  virtual bool ProgramEnding() { return false; }

  // ---- Called on a presence thread: hand the work to the window's thread ----------------

  virtual void HideMainWindow() = 0;
  // Returns once the main window has handled its INIT message (true), or when `limit` has
  // passed without it (false).
  virtual bool WaitForInitDone(std::chrono::milliseconds limit) = 0;
  // The presence picture of the tray icon (kTrayPictureKeyboard / kTrayPictureNoKeyboard),
  // remembered for the end of a keyboard activity.
  virtual void SetTrayIcon(int picture) = 0;
};

}  // namespace raderu
