#pragma once
// Whether an X11 desktop tells which window is in front: a running window manager that keeps
// _NET_ACTIVE_WINDOW. The program's focus watch and radeructl ask the same question here.
#include <xcb/xcb.h>

namespace raderu {

// The window manager names _NET_ACTIVE_WINDOW in the root window's _NET_SUPPORTED, and its
// check window (_NET_SUPPORTING_WM_CHECK) still exists: one that was killed leaves its
// properties behind.
bool WindowManagerKeepsActiveWindow(xcb_connection_t* connection, xcb_window_t root);

}  // namespace raderu
