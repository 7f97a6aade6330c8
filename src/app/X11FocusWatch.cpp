/*
 * The window manager's active window is followed through Qt's own xcb connection. The constructor
 * looks up three EWMH atoms on the first screen's root window. Watch adds PropertyChange to this
 * client's root event mask and installs the native event filter. From then on, each change of
 * _NET_ACTIVE_WINDOW makes ReadActiveWindow fetch the new window and emit FocusChanged with its
 * WM_CLASS names and whether it belongs to this process. OpenApplications reads _NET_CLIENT_LIST
 * on demand and shares the ownership test.
 */
#include "app/X11FocusWatch.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "platform/desktop/X11ActiveWindow.h"

namespace raderu {
namespace {

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&free)>;

// The result is null when there is no application object or Qt is not running on the xcb platform;
// every caller checks for it or its atoms.
xcb_connection_t* X11Connection() {
  auto* x11 =
      qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

uint32_t InternAtom(xcb_connection_t* connection, const char* name, bool onlyIfExists) {
  const auto length = static_cast<uint16_t>(std::char_traits<char>::length(name));
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
      xcb_intern_atom_reply(
          connection, xcb_intern_atom(connection, onlyIfExists ? 1 : 0, length, name), nullptr),
      &free);
  // With onlyIfExists false the server creates a missing atom, so 0 means the round trip itself
  // failed.
  return reply ? reply->atom : 0;
}

// longs counts 32-bit units from offset 0, and the property is only read, never deleted.
PropertyReply GetProperty(xcb_connection_t* connection, uint32_t window, uint32_t property,
                          uint32_t type, uint32_t longs) {
  return PropertyReply(
      xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, window, property, type, 0, longs), nullptr),
      &free);
}

uint32_t Card32Property(xcb_connection_t* connection, uint32_t window, uint32_t property,
                        uint32_t type) {
  const PropertyReply reply = GetProperty(connection, window, property, type, 1);
  // A missing property (format 0), another format, or an empty value all give 0, which equals
  // XCB_WINDOW_NONE for window properties.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// WM_CLASS: the instance name and the class name, each ending in a zero byte.
std::vector<std::string> ClassNames(xcb_connection_t* connection, uint32_t window) {
  // At most 64 longs (256 bytes) of WM_CLASS are read, and a longer value is cut off.
  const PropertyReply reply =
      GetProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 64);
  std::vector<std::string> names;
  if (!reply || reply->format != 8) return names;
  const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get());
  // For example, "xterm\0XTerm\0" (12 bytes) gives "xterm" from 0 to 5 and then "XTerm" from 6 to
  // 11. Empty pieces are skipped, and a last piece with no closing zero is still taken.
  for (int start = 0; start < length && names.size() < 2;) {
    int end = start;
    while (end < length && bytes[end] != '\0') ++end;
    if (end > start) names.emplace_back(bytes + start, bytes + end);
    start = end + 1;
  }
  return names;
}

}  // namespace

X11FocusWatch::X11FocusWatch() {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // Only the first screen's root is watched.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return;
  root_ = screen->root;
  activeAtom_ = InternAtom(connection, "_NET_ACTIVE_WINDOW", false);
  pidAtom_ = InternAtom(connection, "_NET_WM_PID", false);
  clientsAtom_ = InternAtom(connection, "_NET_CLIENT_LIST", false);
}

bool X11FocusWatch::Available() const {
  // The window manager is asked again on every call, so one started later is found.
  return activeAtom_ != 0 && WindowManagerKeepsActiveWindow(X11Connection(), root_);
}

X11FocusWatch::~X11FocusWatch() {
  if (watching_ && qApp != nullptr) qApp->removeNativeEventFilter(this);
}

void X11FocusWatch::Watch() {
  xcb_connection_t* connection = X11Connection();
  // A second Watch does nothing. watching_ is set only once the checks pass, so the destructor
  // removes only a filter that was installed.
  if (watching_ || connection == nullptr || activeAtom_ == 0) return;
  watching_ = true;
  // The root window's event mask is per client: Qt's own selection is kept.
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root_),
                                      nullptr),
      &free);
  // The bits Qt already selected on the root are kept; writing only PropertyChange would take Qt's
  // own root events away from it.
  const uint32_t mask =
      (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
  // The flush sends the mask change now rather than with Qt's next request.
  xcb_flush(connection);
  qApp->installNativeEventFilter(this);
  // The window in front at the start is where the user is: no switch for it.
  active_ = Card32Property(connection, root_, activeAtom_, XCB_ATOM_WINDOW);
}

bool X11FocusWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // Masking with 0x7F clears the bit that marks an event delivered through SendEvent, so such
  // notifies are handled too.
  if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
  if (property->window == root_ && property->atom == activeAtom_) ReadActiveWindow();
  return false;  // Qt sees it too
}

void X11FocusWatch::ReadActiveWindow() {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  const uint32_t window = Card32Property(connection, root_, activeAtom_, XCB_ATOM_WINDOW);
  // Window managers set the property again for the same window (a click into it).
  if (window == active_) return;
  active_ = window;
  // active_ is updated even to none, so coming back afterwards to the window that was in front
  // emits again.
  if (window == XCB_WINDOW_NONE) return;  // the desktop itself: nothing to choose by
  FocusedApp app;
  app.ownWindow = OwnWindow(window);
  app.ids = ClassNames(connection, window);
  emit FocusChanged(app);
}

std::vector<std::string> X11FocusWatch::OpenApplications() const {
  std::vector<std::string> names;
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || clientsAtom_ == 0) return names;
  const PropertyReply reply = GetProperty(connection, root_, clientsAtom_, XCB_ATOM_WINDOW, 4096);
  if (!reply || reply->format != 32) return names;
  const auto* windows = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes, so dividing by 4 gives the number of window ids; the request
  // caps the list at 4096 windows.
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i) {
    if (OwnWindow(windows[i])) continue;
    const std::vector<std::string> ids = ClassNames(connection, windows[i]);
    if (ids.empty()) continue;
    // With only one name read, back() is that single name.
    const std::string& name = ids.back();  // the class name, as people know the program
    // Repeated class names are dropped, and the first-seen order is kept.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// One of this program's windows: a top-level window of its own, or any window of its process
// (dialogs Qt made without a QWindow of their own here).
bool X11FocusWatch::OwnWindow(uint32_t window) const {
  for (const QWindow* own : QGuiApplication::topLevelWindows()) {
    // handle() is checked first because winId() would create a native window for a QWindow that
    // has none.
    if (own->handle() != nullptr && own->winId() == window) return true;
  }
  xcb_connection_t* connection = X11Connection();
  // A window without _NET_WM_PID reads as 0, which never equals a running process's id.
  return pidAtom_ != 0 && Card32Property(connection, window, pidAtom_, XCB_ATOM_CARDINAL) ==
                              static_cast<uint32_t>(::getpid());
}

}  // namespace raderu
