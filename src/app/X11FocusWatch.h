#pragma once
// The application in front on X11: the window manager names the active window in the root
// window's _NET_ACTIVE_WINDOW property; every change of it reaches this program as a
// PropertyNotify on Qt's own connection, and the new window's WM_CLASS names its application.
// Nothing is polled: with the focus still, nothing runs here.
#include <QAbstractNativeEventFilter>
#include <cstdint>

#include "app/FocusWatch.h"

namespace raderu {

class X11FocusWatch : public FocusWatch, public QAbstractNativeEventFilter {
 public:
  X11FocusWatch();
  ~X11FocusWatch() override;

  // On X11 with a running window manager that keeps _NET_ACTIVE_WINDOW (every EWMH one).
  bool Available() const override;
  // On X11 at all: a window manager started later is seen by the same root window events.
  bool Watchable() const override { return activeAtom_ != 0; }
  void Watch() override;
  // From _NET_CLIENT_LIST: the class name of each managed window.
  std::vector<std::string> OpenApplications() const override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void ReadActiveWindow();
  bool OwnWindow(uint32_t window) const;

  bool watching_ = false;
  uint32_t root_ = 0;
  uint32_t activeAtom_ = 0;   // _NET_ACTIVE_WINDOW, 0 off X11
  uint32_t pidAtom_ = 0;      // _NET_WM_PID
  uint32_t clientsAtom_ = 0;  // _NET_CLIENT_LIST
  uint32_t active_ = 0;       // the active window last seen
};

}  // namespace raderu
