#pragma once
// The key setting dialog's single-key capture and placement rules, without the window.
#include <cstdint>

#include "keycodes/KeyCatalogue.h"

namespace raderu {

// One key press or release of the program while the single-key view is shown.
struct CaptureInput {
  KeyId key = 0;  // 0 when the event has no key of the catalogue
  bool release = false;
  bool autoRepeat = false;
  bool keyboardChecked = false;  // the "keyboard key" check box
  // The key field waits for a key: it opens so, and again after a click on it or Enter on
  // it; taking a key ends it.
  bool capturing = true;
};

enum class CaptureVerdict {
  kPassOn,   // no key, or a media key: the program handles it as usual
  kSwallow,  // dropped: no window of the program sees it
  kTake,     // captured (and swallowed)
};

// Presses of a fresh key are taken while "keyboard key" is checked. Print Screen is taken
// on its release too (some systems report only that). The Windows and Menu keys are taken
// on press and release whatever the check boxes say. While the key field is capturing every
// key is taken, Tab and Escape included; when it is not, the keys that move the focus or act
// on the focused control (Tab, Enter, Escape, Space, the arrows) and Shift, Ctrl and Alt
// (held for Shift+Tab and the like) pass on, so that the dialog can be left by keyboard.
CaptureVerdict DecideCapture(const CaptureInput& input);

// Tab, Enter (either), Escape, Space, the arrows, Shift, Ctrl and Alt (either side).
bool IsNavigationKey(KeyId key);

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};
struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// Where the dialog of size (w, h) opens next to the clicked key `key`, on the screen area
// `screen`: centred for the macro button, else right-below, right-above, left-below,
// left-above of the key, whichever has room first, else right-below.
ScreenPoint PlaceNextToKey(const ScreenRect& key, int w, int h, const ScreenRect& screen,
                           bool centred);

}  // namespace raderu
