#include "platform/qt/WindowActivation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace raderu {
namespace {

// How long a compositor may take to act on an activation token before the window is mapped
// anew instead.
constexpr int kActivationCheckMs = 700;

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void ShowRaisedAndFocused(QWidget& window) {
  window.showNormal();
  window.raise();
  window.activateWindow();
}

// A new toplevel: shown unminimised, and put in front by the compositor.
void MapAnew(QWidget& window) {
  window.hide();
  window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  ShowRaisedAndFocused(window);
}

}  // namespace

void BringForward(QWidget& window, const std::string& activationToken) {
  if (!OnWayland()) {
    ShowRaisedAndFocused(window);
    return;
  }
  // Qt's Wayland plugin hands this token to the compositor at the next activation request and
  // then removes it.
  if (!activationToken.empty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.c_str());
  if (!window.isVisible()) {
    ShowRaisedAndFocused(window);
    return;
  }
  if (window.isActiveWindow()) return;
  if (activationToken.empty()) {
    MapAnew(window);
    return;
  }
  ShowRaisedAndFocused(window);
  QTimer::singleShot(kActivationCheckMs, &window, [target = QPointer<QWidget>(&window)] {
    if (target && target->isVisible() && !target->isActiveWindow()) MapAnew(*target);
  });
}

}  // namespace raderu
