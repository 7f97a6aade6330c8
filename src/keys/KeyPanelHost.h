#pragma once
// What the keyboard panel needs of the main window that hosts it. The main window implements
// it; tests use a recording fake. Everything here is called on the window's thread.
//
// The panel keeps no key data of its own: it copies the store's block of the current profile
// (records of the current G-key bank) every time it draws, and changes records only for the
// colour-view marks and the restore-defaults reset, through StoreEdits, which takes the store
// lock itself.

namespace raderu {

class StoreEdits;
class UserPrompts;

class KeyPanelHost {
 public:
  virtual ~KeyPanelHost() = default;

  // ---- What the panel shows ----------------------------------------------------------------

  // The profile store (the session's), as the panel reads and changes it.
  virtual StoreEdits& Edits() = 0;
  // The onboard profile whose block the panel shows (TheAppState().currentProfile); -1 while
  // unknown.
  virtual int CurrentProfile() = 0;
  // The G-key bank the keyboard reports: 0 = A, 1 = B (CDeviceLink::CurrentBank()).
  virtual int CurrentBank() = 0;
  // The lighting view is on: key clicks paint instead of opening the key setting dialog.
  virtual bool IsLightingView() = 0;
  // The colour view is on (TheAppState().colourView): key clicks flip the button's mark.
  virtual bool ColourView() = 0;

  // ---- What the panel asks of the main window ----------------------------------------------

  // The main window's modified state (Apply enabled).
  virtual void SetModified(bool on) = 0;
  // Re-applies the Flip setting to the key buttons (F1-F4 and D1-D6), after every refresh.
  virtual void ApplyFlip() = 0;
  // Opens the key setting dialog modally for the key of this button (a main key, a G key, or
  // 1143 for the macro button) and returns when it has closed. The panel gives the button its
  // opened look before and its usual pictures back afterwards; ids that are no main or G key
  // never arrive here.
  virtual void OpenForKey(int controlId) = 0;
  // A key button clicked in the lighting view (main keys, Fn and D1-D6; never a G key).
  virtual void PaintKey(int controlId) = 0;
  // Message boxes (the restore-defaults question).
  virtual UserPrompts& Prompts() = 0;
};

}  // namespace raderu
