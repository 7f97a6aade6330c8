#pragma once
// What the key setting dialog needs of the main window that owns it (the keyboard panel and
// the main window's state). The main window implements it; tests use a recording fake.
// Everything here is called on the window's thread.
#include <QRect>
#include <cstdint>

namespace raderu {

class UserPrompts;

class KeyDialogHost {
 public:
  virtual ~KeyDialogHost() = default;

  // ---- The clicked panel button --------------------------------------------------------------
  // The record index of the key a panel button stands for: 256 + c for a G button (c by the
  // current bank), CatalogueRow(key) for one of the 104 main key buttons; -1 for any other id.
  virtual int RecordIndexOfButton(int controlId) = 0;
  // The colour view is on: a click flips the button's mark instead of opening the dialog.
  virtual bool ColourView() = 0;
  // Flips the colour-view mark of the button, shows it, and enters the modified state.
  virtual void FlipColourMark(int controlId) = 0;
  // The button's rectangle on the screen, for placing the dialog next to it.
  virtual QRect ButtonScreenRect(int controlId) = 0;
  // The button's pictures while the dialog is open for it (`open`), or its usual ones.
  virtual void ShowButtonOpened(int controlId, bool open) = 0;
  // The button's chosen look (the key has an assignment).
  virtual void SetButtonChosen(int controlId, bool chosen) = 0;

  // ---- The keyboard panel and the main window ---------------------------------------------
  virtual void RefreshTooltips() = 0;
  // The tooltip of the button of record `recordIndex` (current bank), as for an unassigned key.
  virtual void RefreshKeyTooltip(int recordIndex) = 0;
  // The main window's modified state (its Apply enabled).
  virtual void SetModified(bool on) = 0;

  // ---- Keyboard values -------------------------------------------------------------------------
  // The keyboard's active profile (the device link's Values().currentProfile); -1 while unknown.
  virtual int CurrentProfile() = 0;
  // The keyboard's macro space in bytes (the device link's Values().macroSpace); 0 while unknown.
  virtual uint32_t MacroSpace() = 0;

  // Message boxes (questions and warnings of the macro panel).
  virtual UserPrompts& Prompts() = 0;
};

}  // namespace raderu
