#pragma once
// What the desktop tells about the application in front: which one has the focus now (as a
// signal, at every change, never polled) and which applications have windows open. Each
// kind of desktop has its own watch; MakeFocusWatch picks the one this session offers.
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "platform/AutoSwitcher.h"

namespace raderu {

class FocusWatch : public QObject {
  Q_OBJECT

 public:
  ~FocusWatch() override = default;

  // This desktop tells which application is in front (asked anew at each call).
  virtual bool Available() const = 0;
  // Watching makes sense: the desktop tells now, or may once it has started (an X11 window
  // manager that starts after this program).
  virtual bool Watchable() const { return Available(); }
  // From now on FocusChanged is emitted at every change of the application in front.
  virtual void Watch() = 0;
  // The applications with windows open now (WM_CLASS class names or Wayland app ids),
  // each once, this program's own left out.
  virtual std::vector<std::string> OpenApplications() const = 0;

 signals:
  void FocusChanged(raderu::FocusedApp app);
};

// The watch of this session's desktop (a Wayland compositor with the foreign-toplevel
// protocol, or X11 with an EWMH window manager), or one that is not Available.
std::unique_ptr<FocusWatch> MakeFocusWatch();

}  // namespace raderu
