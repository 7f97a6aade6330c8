#pragma once
// The application in front on X11: the window manager names the active window in the root
// window's _NET_ACTIVE_WINDOW property; every change of it reaches this program as a
// PropertyNotify on Qt's own connection, and the new window's WM_CLASS names its application.
// Nothing is polled: with the focus still, nothing runs here.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

#include "platform/AutoSwitcher.h"

namespace raderu {

class X11FocusWatch : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  X11FocusWatch();
  ~X11FocusWatch() override;

  // On X11 with a window manager that keeps _NET_ACTIVE_WINDOW (every EWMH one).
  bool Available() const { return activeAtom_ != 0; }
  // From now on FocusChanged is emitted at every change of the active window.
  void Watch();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 signals:
  void FocusChanged(raderu::FocusedApp app);

 private:
  void ReadActiveWindow();
  bool OwnWindow(uint32_t window) const;

  bool watching_ = false;
  uint32_t root_ = 0;
  uint32_t activeAtom_ = 0;  // _NET_ACTIVE_WINDOW, 0 off X11
  uint32_t pidAtom_ = 0;     // _NET_WM_PID
  uint32_t active_ = 0;      // the active window last seen
};

}  // namespace raderu
