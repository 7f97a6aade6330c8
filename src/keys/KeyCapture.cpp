#include "keys/KeyCapture.h"

#include <algorithm>

#include "keycodes/KeyLists.h"

namespace raderu {
namespace {

constexpr KeyId kPrintScreen = 0x137;

bool IsWindowsOrMenuKey(KeyId k) {
  return k == 0x15B || k == 0x15C || k == 0x15D;
}

}  // namespace

bool IsNavigationKey(KeyId key) {
  switch (key) {
    case 0x00F:  // Tab
    case 0x01C:  // Enter
    case 0x11C:  // keypad Enter
    case 0x001:  // Escape
    case 0x039:  // Space
    case 0x148:  // Up
    case 0x150:  // Down
    case 0x14B:  // Left
    case 0x14D:  // Right
    case 0x02A:  // left Shift
    case 0x036:  // right Shift
    case 0x01D:  // left Ctrl
    case 0x11D:  // right Ctrl
    case 0x038:  // left Alt
    case 0x138:  // right Alt
      return true;
    default:
      return false;
  }
}

CaptureVerdict DecideCapture(const CaptureInput& input) {
  if (input.key == 0 || IsMediaKey(input.key)) return CaptureVerdict::kPassOn;
  if (!input.capturing && IsNavigationKey(input.key)) return CaptureVerdict::kPassOn;
  if (IsWindowsOrMenuKey(input.key)) return CaptureVerdict::kTake;
  if (input.key == kPrintScreen) return CaptureVerdict::kTake;
  if (input.keyboardChecked && !input.release && !input.autoRepeat) return CaptureVerdict::kTake;
  return CaptureVerdict::kSwallow;
}

ScreenPoint PlaceNextToKey(const ScreenRect& key, int w, int h, const ScreenRect& screen,
                           bool centred) {
  // Pulled back inside the screen: from the far side, then from the near side, which wins
  // when the dialog is larger than the screen (at scale 2 on a small screen).
  const auto inside = [&](int x, int y) {
    return ScreenPoint{std::max(screen.left, std::min(x, screen.right - w)),
                       std::max(screen.top, std::min(y, screen.bottom - h))};
  };
  if (centred) {
    return inside(screen.left + (screen.right - screen.left - w) / 2,
                  screen.top + (screen.bottom - screen.top - h) / 2);
  }
  const bool right = screen.right - key.right >= w;
  const bool below = screen.bottom - key.bottom >= h;
  const bool left = key.left - screen.left >= w;
  const bool above = key.top - screen.top >= h;
  if (right && below) return {key.right, key.bottom};
  if (right && above) return {key.right, key.top - h};
  if (left && below) return {key.left - w, key.bottom};
  if (left && above) return {key.left - w, key.top - h};
  return inside(key.right, key.bottom);
}

}  // namespace raderu
