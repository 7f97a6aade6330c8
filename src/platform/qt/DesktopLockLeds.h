#pragma once
// The lock states of the desktop the program runs on. On an X11 session they are the X
// server's keyboard indicators "Caps Lock", "Num Lock" and "Scroll Lock" (XKB), which also
// hold for remote and nested displays whose keyboards the kernel does not see; elsewhere
// (Wayland, or when Xlib cannot be loaded) the kernel's LED class devices.
#include <memory>

#include "platform/LockLeds.h"

namespace raderu {

// The XKB source; null when the application does not run on X11 or Xlib is missing.
std::unique_ptr<LockLedSource> MakeXkbLockLeds();

// MakeXkbLockLeds, else SysfsLockLeds.
std::unique_ptr<LockLedSource> MakeDesktopLockLeds();

}  // namespace raderu
