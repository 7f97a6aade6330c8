#pragma once
// What the lighting panel needs of the main window that hosts it. The main window
// implements it; everything here is called on the window's thread.
//
// The key buttons belong to the keyboard panel: the lighting panel gives them colour frames
// (painting, the user effect's colours, the effect preview) and hands them back to the
// keyboard panel when the lighting view is left.
#include <functional>
#include <string_view>

namespace raderu {

class CPngButton;

class LightingPanelHost {
 public:
  virtual ~LightingPanelHost() = default;

  // ---- Key buttons -------------------------------------------------------------------------

  // The key button of this control id: the 104 main keys, the nine G keys and Fn; nullptr
  // for any other id. The panel looks its buttons up once, when it is made: the keyboard
  // panel exists before it and outlives it.
  virtual CPngButton* KeyButton(int controlId) = 0;
  // Colour frame off (colour 0, intensity 50) and chosen look off for every G key, main key
  // and Fn.
  virtual void ClearKeyLooks() = 0;
  // The key buttons show their assignments again (the keyboard panel's refresh, under the
  // store lock).
  virtual void ShowKeyAssignments() = 0;

  // ---- The rest of the main window ---------------------------------------------------------

  // The report-rate buttons from the lighting model (exactly the model's rate chosen).
  virtual void ShowReportRate() = 0;
  // The keyboard's current onboard profile (read from the keyboard while unknown); -1 when
  // it cannot be known.
  virtual int KeyboardProfile() = 0;
  // The profile store's selection of an onboard profile, with its question when changes are
  // unapplied (Yes applies first, No drops them): SwitchProfile's kSwitchDone,
  // kSwitchRefused or kSwitchNotTaken.
  virtual int SelectKeyboardProfile(int profile) = 0;
  // The lighting view was switched on or off: the effect preview's timer follows it.
  virtual void LightingViewChanged() = 0;
  // The keyboard is busy with a write of its own (Apply): lighting writes would land inside
  // that write's group, so the panel ignores its controls meanwhile.
  virtual bool KeyboardBusy() = 0;
  // A message for the person (an OK box), from any thread: posted, never waited for.
  virtual void TellUser(std::u16string_view text) = 0;

  // ---- The keyboard worker -----------------------------------------------------------------

  // Runs `work` (reads and writes of the lighting model) on the keyboard worker, in order with
  // every other keyboard job of the windows, then `then` on the window's thread with the
  // work's result. The window keeps answering while the keyboard is slow or silent.
  virtual void RunKeyboardJob(std::function<int()> work, std::function<void(int)> then) = 0;
  // While keyboard jobs are under way the lighting model is theirs: `input` waits until they
  // have ended and true is returned. False when nothing is under way (go on at once).
  virtual bool HoldWhileWriting(std::function<void()> input) = 0;
};

}  // namespace raderu
