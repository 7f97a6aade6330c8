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

// What the Wayland compositor of WAYLAND_DISPLAY answered.
enum class WaylandAnswer { kNoCompositor, kWithoutManager, kWithManager };

// The choice the program makes too: a Wayland compositor that answers decides alone (on
// Xwayland, _NET_ACTIVE_WINDOW names X11 windows only, and none while a Wayland window is in
// front: GNOME on Wayland keeps it, and still tells nothing of its own windows); without one,
// X11 (DISPLAY).
FocusDesktop ChooseFocusDesktop(WaylandAnswer wayland, bool x11KeepsActiveWindow);
FocusDesktop ProbeFocusDesktop(int timeoutMs);

WaylandAnswer AskWayland(const char* display, const char* runtimeFolder, int timeoutMs);
bool X11KeepsActiveWindow(const char* display, int timeoutMs);

}  // namespace raderu
