/*
 * A skinned main window. OnInitDialog skins it, publishes its link in the shared app state,
 * centres it, routes instance-server messages into Dispatch and posts a start message to itself.
 * Dispatch handles that start by hiding the window, or by showing it when there is no tray, and
 * handles OPEN and KILL from later instances. Exit runs Shutdown, which closes the instance server
 * and withdraws the link, before the dialog ends.
 */
#include "app/InterimMainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

#include "app/AppState.h"
#include "app/StartLog.h"
#include "platform/qt/QtText.h"
#include "profiles/LangText.h"
#include "profiles/UserFolder.h"

namespace raderu {

InterimMainWindow::InterimMainWindow(const AppPaths& paths)
    : CBaseDialog(kResourceId, nullptr, paths.mainSkinFile, paths.skinFolder),
      paths_(paths),
      link_(this, [this](uint32_t m, uint32_t w, intptr_t l) { return Dispatch(m, w, l); }) {}

InterimMainWindow::~InterimMainWindow() {
  // compare_exchange clears the shared pointer only while it still points to this link, so a link
  // that another window has set since is kept.
  MainWindowLink* self = &link_;
  TheAppState().mainWindow.compare_exchange_strong(self, nullptr);
}

void InterimMainWindow::SetInstanceMutex(std::unique_ptr<InstanceServer> instanceMutex) {
  instanceMutex_ = std::move(instanceMutex);
}

SkinStatus InterimMainWindow::OnInitDialog() {
  if (SkinWindow() != SkinStatus::kOk) return SkinStatus::kEndProgram;
  TheAppState().mainWindow = &link_;

  EnsureUserFolder();  // a new folder also gets its lighting files from the skin's template

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  // From here on the window answers later instances: this stands for its mark.
  if (instanceMutex_) {
    instanceMutex_->SetHandler(
        [this](uint32_t message, uint32_t wParam) { return Dispatch(message, wParam, 0); });
  }
  setWindowTitle(ToQString(LangText("MAIN_CAPTION")));
  // Posted rather than handled here, so the hide and the tray check run from the event loop after
  // OnInitDialog has returned.
  link_.Post(msg::kStart, code::kInit, 0);
  return SkinStatus::kOk;
}

// lParam is unused. Each message acts only with its own matching code, so kStart with any code
// other than kInit does nothing.
intptr_t InterimMainWindow::Dispatch(uint32_t message, uint32_t wParam, intptr_t) {
  switch (message) {
    case msg::kStart:
      if (wParam == code::kInit) {
        initDone_ = true;
        hide();
        if (!trayAvailable_.value_or(QSystemTrayIcon::isSystemTrayAvailable())) OpenCommand();
        qCDebug(lcStart) << "INIT handled";
      }
      break;
    case msg::kOpen:
      if (wParam == code::kOpen) OpenCommand();
      break;
    case msg::kKill:
      if (wParam == code::kKill) ExitCommand();
      break;
    default:
      break;
  }
  return 0;
}

void InterimMainWindow::OpenCommand() {
  show();
  raise();
  activateWindow();
  qCDebug(lcStart) << "OPEN handled; visible:" << isVisible();
}

void InterimMainWindow::ExitCommand() {
  hide();
  Shutdown();
  FreeSkinPictures();
  done(QDialog::Rejected);
}

void InterimMainWindow::reject() {
  hide();
}

void InterimMainWindow::Shutdown() {
  if (instanceMutex_) instanceMutex_->Close();
  MainWindowLink* self = &link_;
  TheAppState().mainWindow.compare_exchange_strong(self, nullptr);
  qCDebug(lcStart) << "shutdown done";
}

}  // namespace raderu
