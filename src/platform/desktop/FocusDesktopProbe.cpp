#include "platform/desktop/FocusDesktopProbe.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/desktop/ForeignToplevels.h"
#include "platform/desktop/WaylandConnection.h"

namespace raderu {

namespace {

// The root window holds _NET_ACTIVE_WINDOW: a window manager keeps it.
bool ActiveWindowKept(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owner(connection,
                                                                           &xcb_disconnect);
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return false;
  const char* name = "_NET_ACTIVE_WINDOW";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
      xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
          nullptr),
      &free);
  return property && property->type == XCB_ATOM_WINDOW;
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
