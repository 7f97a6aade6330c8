#pragma once
// The application in front on Wayland compositors that offer the wlr foreign-toplevel
// protocol (sway, Hyprland, labwc, Wayfire, river...): the toplevel that becomes activated
// names its application by its app id. The compositor is asked on a connection of this
// program's own, so it works whether Qt itself runs on Wayland or on Xwayland; its socket is
// watched for readability, nothing is polled. A compositor that goes away ends the watch.
#include <QSocketNotifier>
#include <memory>

#include "app/FocusWatch.h"

namespace raderu {

class ForeignToplevels;

class WaylandFocusWatch : public FocusWatch {
 public:
  // Connects to the compositor named by WAYLAND_DISPLAY, waiting at most a moment for it.
  WaylandFocusWatch();
  ~WaylandFocusWatch() override;

  // The compositor offers the protocol and still tells about its toplevels.
  bool Available() const override;
  // A compositor answered at WAYLAND_DISPLAY (with the protocol or without).
  bool CompositorAnswered() const { return answered_; }
  void Watch() override { watching_ = true; }
  std::vector<std::string> OpenApplications() const override;

 private:
  void Read();
  bool Own(const std::string& appId) const;

  bool answered_ = false;  // before toplevels_: set while that is made
  std::unique_ptr<ForeignToplevels> toplevels_;
  QSocketNotifier* readable_ = nullptr;  // a child of the watch
  bool watching_ = false;
};

}  // namespace raderu
