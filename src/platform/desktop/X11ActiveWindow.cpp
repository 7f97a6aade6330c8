/*
 * Decides whether the X window manager reports the active window, using only atoms that already
 * exist and then reading root properties and the check window's attributes. A missing atom, a
 * malformed property or a check window that no longer exists each give false.
 */
#include "platform/desktop/X11ActiveWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace raderu {
namespace {

// XCB replies are allocated with malloc and released with free, which this owner does.
template <class T>
using Reply = std::unique_ptr<T, decltype(&free)>;

// An atom that exists already; none when no client ever named it.
xcb_atom_t ExistingAtom(xcb_connection_t* connection, const char* name) {
  // only_if_exists is 1, so an atom nobody interned comes back as XCB_ATOM_NONE instead of being
  // created.
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// longs counts 32-bit units read from offset 0; an error gives a null reply.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type, uint32_t longs) {
  return Reply<xcb_get_property_reply_t>(
      xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, window, property, type, 0, longs), nullptr),
      &free);
}

}  // namespace

bool WindowManagerKeepsActiveWindow(xcb_connection_t* connection, xcb_window_t root) {
  if (connection == nullptr) return false;
  const xcb_atom_t active = ExistingAtom(connection, "_NET_ACTIVE_WINDOW");
  const xcb_atom_t supported = ExistingAtom(connection, "_NET_SUPPORTED");
  const xcb_atom_t check = ExistingAtom(connection, "_NET_SUPPORTING_WM_CHECK");
  if (active == XCB_ATOM_NONE || supported == XCB_ATOM_NONE || check == XCB_ATOM_NONE) {
    return false;
  }
  const auto list = Property(connection, root, supported, XCB_ATOM_ATOM, 4096);
  if (!list || list->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
  // The value length is in bytes, so with format 32 a 40-byte list holds 10 atoms.
  const int count = xcb_get_property_value_length(list.get()) / 4;
  if (std::find(atoms, atoms + count, active) == atoms + count) return false;
  const auto checkWindow = Property(connection, root, check, XCB_ATOM_WINDOW, 1);
  if (!checkWindow || checkWindow->format != 32 ||
      xcb_get_property_value_length(checkWindow.get()) < 4) {
    return false;
  }
  const xcb_window_t window =
      *static_cast<const xcb_window_t*>(xcb_get_property_value(checkWindow.get()));
  const Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                      nullptr),
      &free);
  // A request on a destroyed window returns an error and no reply, which leaves attributes null.
  return window != XCB_WINDOW_NONE && attributes != nullptr;
}

}  // namespace raderu
