#pragma once
// Whether this session's desktop tells which application is in front, asked of the desktop
// itself (for radeructl, which has no windows): an X server whose window manager keeps
// _NET_ACTIVE_WINDOW on the root window, or a Wayland compositor that announces the
// foreign-toplevel manager. Each question is bounded in time: a display that does not
// answer counts as none.
namespace raderu {

enum class FocusDesktop { kNone, kX11, kWaylandForeignToplevel };

// The name radeructl prints: "x11", "wayland-foreign-toplevel" or "none".
const char* FocusDesktopName(FocusDesktop desktop);

// Wayland first (WAYLAND_DISPLAY), as the program chooses, then X11 (DISPLAY).
FocusDesktop ProbeFocusDesktop(int timeoutMs);

bool WaylandOffersForeignToplevels(const char* display, const char* runtimeFolder, int timeoutMs);
bool X11KeepsActiveWindow(const char* display, int timeoutMs);

}  // namespace raderu
