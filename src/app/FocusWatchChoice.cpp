// Which desktop tells this program the application in front: a Wayland compositor that
// answers decides alone, by its foreign-toplevel list or not at all (Qt may run on Xwayland
// there, whose _NET_ACTIVE_WINDOW names X11 windows only: GNOME on Wayland keeps it, and tells
// nothing of its Wayland windows); without one, X11 with an EWMH window manager.
#include <QLoggingCategory>
#include <cstdlib>

#include "app/FocusWatch.h"
#include "app/WaylandFocusWatch.h"
#include "app/X11FocusWatch.h"

namespace raderu {
namespace {

Q_LOGGING_CATEGORY(lcFocusChoice, "raderu.autoswitch", QtWarningMsg)

// This desktop does not tell: nothing is watched, and nothing is open.
class NoFocusWatch : public FocusWatch {
 public:
  bool Available() const override { return false; }
  void Watch() override {}
  std::vector<std::string> OpenApplications() const override { return {}; }
};

}  // namespace

std::unique_ptr<FocusWatch> MakeFocusWatch() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland != nullptr && *wayland != '\0') {
    auto watch = std::make_unique<WaylandFocusWatch>();
    if (watch->Available()) {
      qCInfo(lcFocusChoice) << "the application in front: Wayland foreign-toplevel";
      return watch;
    }
    if (watch->CompositorAnswered()) {
      qCInfo(lcFocusChoice) << "not available on this desktop (the Wayland compositor offers no "
                               "foreign-toplevel list)";
      return std::make_unique<NoFocusWatch>();
    }
  }
  auto x11 = std::make_unique<X11FocusWatch>();
  if (x11->Watchable()) {
    qCInfo(lcFocusChoice) << "the application in front: X11"
                          << (x11->Available() ? "" : "(once a window manager keeps it)");
    return x11;
  }
  qCInfo(lcFocusChoice) << "not available on this desktop";
  return std::make_unique<NoFocusWatch>();
}

}  // namespace raderu
