/*
 * Supplies lock LED states, preferring the X server's XKB indicators on an X11 session and falling
 * back to the sysfs source. The XKB path reuses Qt's own Xlib Display and resolves five Xlib
 * functions through dlsym. XkbLockLeds reads indicators by name, and once WatchChanges is called
 * it installs a native event filter that turns XKB indicator events on Qt's connection into queued
 * calls of the caller's callback.
 */
#include "platform/qt/DesktopLockLeds.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cstdint>
#include <functional>

#if QT_CONFIG(xcb)
#include <dlfcn.h>
#endif

namespace raderu {
#if QT_CONFIG(xcb)
namespace {

// The Xlib entry points used, resolved at run time: the program needs no Xlib to start on a
// desktop without X11.
using XAtom = unsigned long;
using XBool = int;
struct XlibFunctions {
  XAtom (*internAtom)(Display*, const char*, XBool) = nullptr;
  XBool (*getNamedIndicator)(Display*, XAtom, int*, XBool*, void*, XBool*) = nullptr;
  XBool (*queryExtension)(Display*, int*, int*, int*, int*, int*) = nullptr;
  XBool (*selectEvents)(Display*, unsigned, unsigned long, unsigned long) = nullptr;
  int (*flush)(Display*) = nullptr;

  bool Resolve(void* xlib) {
    Resolve(xlib, "XInternAtom", internAtom);
    Resolve(xlib, "XkbGetNamedIndicator", getNamedIndicator);
    Resolve(xlib, "XkbQueryExtension", queryExtension);
    Resolve(xlib, "XkbSelectEvents", selectEvents);
    Resolve(xlib, "XFlush", flush);
    // True only when all five symbols were found; if one is missing, MakeXkbLockLeds gives null.
    return internAtom && getNamedIndicator && queryExtension && selectEvents && flush;
  }
  template <typename Fn>
  static void Resolve(void* xlib, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(::dlsym(xlib, name));
  }
};

// XKB's core keyboard device spec, indicator state notify mask and event kind, written as numbers
// so that no Xlib header is needed.
constexpr unsigned kXkbUseCoreKbd = 0x0100;
constexpr unsigned long kXkbIndicatorStateNotifyMask = 1UL << 4;
constexpr uint8_t kXkbIndicatorStateNotify = 4;

// The server reports indicator changes as XKB events on the application's own connection;
// they pass through here before Qt, which ignores them.
class XkbIndicatorFilter : public QAbstractNativeEventFilter {
 public:
  explicit XkbIndicatorFilter(int xkbEventBase) : xkbEventBase_(xkbEventBase) {}
  std::function<void()> changed;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (!changed || eventType != "xcb_generic_event_t") return false;
    const auto* bytes = static_cast<const uint8_t*>(message);
    // Byte 0: the event code (bit 7: sent by a client); byte 1: the XKB event's kind.
    if ((bytes[0] & 0x7F) == xkbEventBase_ && bytes[1] == kXkbIndicatorStateNotify) {
      // Queued, so the callback runs from the event loop after the filter returns instead of
      // inside native event handling.
      QMetaObject::invokeMethod(qApp, changed, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  int xkbEventBase_;
};

class XkbLockLeds : public LockLedSource {
 public:
  XkbLockLeds(Display* display, const XlibFunctions& x) : display_(display), x_(x) {
    // With only_if_exists 0 the atoms are created when absent, so the names are valid even before
    // any indicator uses them.
    names_ = {x_.internAtom(display, "Caps Lock", 0), x_.internAtom(display, "Num Lock", 0),
              x_.internAtom(display, "Scroll Lock", 0)};
  }
  ~XkbLockLeds() override {
    // The filter is removed from the application before the member unique_ptr frees it after this
    // body.
    if (filter_) QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
  }

  LockLedStates ReadLockLeds() override {
    return {IsOn(names_[0]), IsOn(names_[1]), IsOn(names_[2])};
  }

  bool WatchChanges(std::function<void()> changed) override {
    if (!filter_) {
      int opcode = 0, eventBase = 0, errorBase = 0, major = 1, minor = 0;
      // 1.0 is the XKB version asked for; eventBase is where XKB's event codes start on this
      // connection, and the filter matches on it.
      if (!x_.queryExtension(display_, &opcode, &eventBase, &errorBase, &major, &minor)) {
        return false;
      }
      filter_ = std::make_unique<XkbIndicatorFilter>(eventBase);
      QCoreApplication::instance()->installNativeEventFilter(filter_.get());
      // Flushing sends the selection now instead of at Xlib's next flush.
      x_.selectEvents(display_, kXkbUseCoreKbd, kXkbIndicatorStateNotifyMask,
                      kXkbIndicatorStateNotifyMask);
      x_.flush(display_);
    }
    // Later calls only replace the callback; the filter and the selection are set up once.
    filter_->changed = std::move(changed);
    return true;
  }

 private:
  bool IsOn(XAtom name) const {
    XBool on = 0;
    // An indicator name the server does not know makes the call return false, which reads as off.
    return x_.getNamedIndicator(display_, name, nullptr, &on, nullptr, nullptr) != 0 && on != 0;
  }

  Display* display_;
  XlibFunctions x_;
  std::array<XAtom, 3> names_{};  // Caps Lock, Num Lock, Scroll Lock
  std::unique_ptr<XkbIndicatorFilter> filter_;
};

}  // namespace

std::unique_ptr<LockLedSource> MakeXkbLockLeds() {
  // qGuiApp is null without a GUI application, and the X11 interface is null on other platforms
  // such as Wayland.
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  if (display == nullptr) return nullptr;
  // Already loaded by the platform plugin; the handle is kept for the life of the process.
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) xlib = ::dlopen("libX11.so.6", RTLD_LAZY);
  XlibFunctions x;
  if (xlib == nullptr || !x.Resolve(xlib)) return nullptr;
  return std::make_unique<XkbLockLeds>(display, x);
}

#else
// Builds without Qt's xcb support have no XKB source.
std::unique_ptr<LockLedSource> MakeXkbLockLeds() {
  return nullptr;
}
#endif

std::unique_ptr<LockLedSource> MakeDesktopLockLeds() {
  if (std::unique_ptr<LockLedSource> xkb = MakeXkbLockLeds()) return xkb;
  return std::make_unique<SysfsLockLeds>();
}

}  // namespace raderu
