/*
 * Works out which desktop can tell the front application. ProbeFocusDesktop asks the Wayland
 * compositor named by WAYLAND_DISPLAY first. Only when none answers does it ask the X server named
 * by DISPLAY, and ChooseFocusDesktop combines the two answers. Each question is bounded by
 * timeoutMs: the Wayland connection takes the limit directly, while the X11 question runs on a
 * detached thread whose answer is awaited for that long.
 */
#include "platform/desktop/FocusDesktopProbe.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/desktop/ForeignToplevels.h"
#include "platform/desktop/WaylandConnection.h"
#include "platform/desktop/X11ActiveWindow.h"

namespace raderu {

namespace {

// A window manager keeps _NET_ACTIVE_WINDOW on that display's root window.
bool ActiveWindowKept(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owner(connection,
                                                                           &xcb_disconnect);
  // owner disconnects the connection on every return after a successful xcb_connect call,
  // including the error case.
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
  // Only the first screen's root window is asked.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  return screen != nullptr && WindowManagerKeepsActiveWindow(connection, screen->root);
}

}  // namespace

const char* FocusDesktopName(FocusDesktop desktop) {
  switch (desktop) {
    case FocusDesktop::kX11:
      return "x11";
    case FocusDesktop::kWaylandForeignToplevel:
      return "wayland-foreign-toplevel";
    case FocusDesktop::kNone:
      break;
  }
  return "none";
}

WaylandAnswer AskWayland(const char* display, const char* runtimeFolder, int timeoutMs) {
  const std::unique_ptr<WaylandConnection> connection =
      WaylandConnection::Open(display, runtimeFolder, timeoutMs);
  // No connection within the time limit counts as no compositor, which lets X11 be tried.
  if (!connection) return WaylandAnswer::kNoCompositor;
  return connection->Find(kForeignToplevelManager) != nullptr ? WaylandAnswer::kWithManager
                                                              : WaylandAnswer::kWithoutManager;
}

bool X11KeepsActiveWindow(const char* display, int timeoutMs) {
  if (display == nullptr || *display == '\0') return false;
  // xcb waits for the server without a limit: the question runs on a thread of its own, and
  // one that gets no answer in time is left behind (it ends with the process).
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> kept = answer->get_future();
  std::thread([answer, name = std::string(display)] {
    answer->set_value(ActiveWindowKept(name));
  }).detach();
  // An X server that does not answer in time counts as keeping no active window.
  if (kept.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready) {
    return false;
  }
  return kept.get();
}

FocusDesktop ChooseFocusDesktop(WaylandAnswer wayland, bool x11KeepsActiveWindow) {
  switch (wayland) {
    case WaylandAnswer::kWithManager:
      return FocusDesktop::kWaylandForeignToplevel;
    case WaylandAnswer::kWithoutManager:
      return FocusDesktop::kNone;
    case WaylandAnswer::kNoCompositor:
      break;
  }
  // Only reached without a compositor; a compositor lacking the manager gives kNone regardless of
  // X11.
  return x11KeepsActiveWindow ? FocusDesktop::kX11 : FocusDesktop::kNone;
}

FocusDesktop ProbeFocusDesktop(int timeoutMs) {
  const WaylandAnswer wayland =
      AskWayland(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"), timeoutMs);
  // The X server is asked only when its answer counts.
  const bool x11 = wayland == WaylandAnswer::kNoCompositor &&
                   X11KeepsActiveWindow(std::getenv("DISPLAY"), timeoutMs);
  return ChooseFocusDesktop(wayland, x11);
}

}  // namespace raderu
