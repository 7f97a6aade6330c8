#pragma once
// The Caps, Num and Scroll Lock states of the desktop, as the keyboards' lock lights show
// them. The main window's lock indicators follow them; tests feed states of their own.
#include <filesystem>
#include <functional>

namespace raderu {

struct LockLedStates {
  bool caps = false;
  bool num = false;
  bool scroll = false;
  bool operator==(const LockLedStates&) const = default;
};

class LockLedSource {
 public:
  virtual ~LockLedSource() = default;
  virtual LockLedStates ReadLockLeds() = 0;
  // A source that learns of changes by itself calls `changed` on the window's thread after
  // each one and returns true; its reader then need not poll. An empty function stops the
  // calls. Sources that cannot return false (the default) and must be polled.
  virtual bool WatchChanges(std::function<void()> changed) {
    (void)changed;
    return false;
  }
};

// The kernel's LED class devices: every keyboard has "<device>::capslock", "::numlock" and
// "::scrolllock" in /sys/class/leds, each with a "brightness" file any user may read. A lock
// counts as on when the light of any keyboard is on (the desktop keeps them alike); with no
// keyboard at all every lock reads as off.
class SysfsLockLeds : public LockLedSource {
 public:
  explicit SysfsLockLeds(std::filesystem::path folder = "/sys/class/leds");
  LockLedStates ReadLockLeds() override;

 private:
  std::filesystem::path folder_;
};

}  // namespace raderu
