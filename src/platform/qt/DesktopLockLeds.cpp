#include "platform/qt/DesktopLockLeds.h"

#include <QGuiApplication>
#include <array>

#if QT_CONFIG(xcb)
#include <dlfcn.h>
#endif

namespace raderu {
#if QT_CONFIG(xcb)
namespace {

// The two Xlib entry points used, resolved at run time: the program needs no Xlib to start
// on a desktop without X11.
using XAtom = unsigned long;
using XBool = int;
using InternAtomFn = XAtom (*)(Display*, const char*, XBool);
using GetNamedIndicatorFn = XBool (*)(Display*, XAtom, int*, XBool*, void*, XBool*);

class XkbLockLeds : public LockLedSource {
 public:
  XkbLockLeds(Display* display, GetNamedIndicatorFn getNamedIndicator, std::array<XAtom, 3> names)
      : display_(display), getNamedIndicator_(getNamedIndicator), names_(names) {}

  LockLedStates ReadLockLeds() override {
    return {IsOn(names_[0]), IsOn(names_[1]), IsOn(names_[2])};
  }

 private:
  bool IsOn(XAtom name) const {
    XBool on = 0;
    return getNamedIndicator_(display_, name, nullptr, &on, nullptr, nullptr) != 0 && on != 0;
  }

  Display* display_;
  GetNamedIndicatorFn getNamedIndicator_;
  std::array<XAtom, 3> names_;  // Caps Lock, Num Lock, Scroll Lock
};

}  // namespace

std::unique_ptr<LockLedSource> MakeXkbLockLeds() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  if (display == nullptr) return nullptr;
  // Already loaded by the platform plugin; the handle is kept for the life of the process.
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) xlib = ::dlopen("libX11.so.6", RTLD_LAZY);
  if (xlib == nullptr) return nullptr;
  auto internAtom = reinterpret_cast<InternAtomFn>(::dlsym(xlib, "XInternAtom"));
  auto getNamedIndicator =
      reinterpret_cast<GetNamedIndicatorFn>(::dlsym(xlib, "XkbGetNamedIndicator"));
  if (internAtom == nullptr || getNamedIndicator == nullptr) return nullptr;
  return std::make_unique<XkbLockLeds>(
      display, getNamedIndicator,
      std::array<XAtom, 3>{internAtom(display, "Caps Lock", 0), internAtom(display, "Num Lock", 0),
                           internAtom(display, "Scroll Lock", 0)});
}

#else
std::unique_ptr<LockLedSource> MakeXkbLockLeds() {
  return nullptr;
}
#endif

std::unique_ptr<LockLedSource> MakeDesktopLockLeds() {
  if (std::unique_ptr<LockLedSource> xkb = MakeXkbLockLeds()) return xkb;
  return std::make_unique<SysfsLockLeds>();
}

}  // namespace raderu
