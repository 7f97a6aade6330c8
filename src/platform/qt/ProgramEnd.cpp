#include "platform/qt/ProgramEnd.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <atomic>
#include <mutex>

namespace raderu {
namespace {

std::atomic<bool> gEndRequested{false};
std::mutex gRouteLock;
std::function<void()> gRoute;

}  // namespace

void SetProgramEndRoute(std::function<void()> route) {
  std::lock_guard lock(gRouteLock);
  gRoute = std::move(route);
}

void RequestProgramEnd() {
  std::function<void()> route;
  {
    std::lock_guard lock(gRouteLock);
    route = gRoute;
  }
  if (route) {
    route();
    return;
  }
  if (MarkProgramEndRequested()) QCoreApplication::exit(0);
}

bool ProgramEndRequested() {
  return gEndRequested.load();
}

bool MarkProgramEndRequested() {
  return !gEndRequested.exchange(true);
}

void ResetProgramEnd() {
  gEndRequested = false;
}

void CloseModalWindows(const QWidget* keep) {
  // Popups first (QMenu::exec returns no action); a popup that refuses to close ends the
  // loop rather than spinning.
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    if (QApplication::activePopupWidget() == popup) break;
  }
  // The innermost window (the one on top of the others) is the last one opened: closing the
  // modal ones from the top down lets each nested exec() return in order.
  QList<QPointer<QWidget>> windows;
  for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
  while (QWidget* modal = QApplication::activeModalWidget()) {
    if (modal == keep) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->done(kClosedByProgramEnd);
    } else {
      modal->close();
    }
    if (QApplication::activeModalWidget() == modal) break;
  }
  for (const QPointer<QWidget>& window : windows) {
    if (!window || window == keep || !window->isVisible()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
      dialog->done(kClosedByProgramEnd);
    } else if (qobject_cast<QMenu*>(window.data()) != nullptr) {
      window->close();
    }
  }
}

}  // namespace raderu
