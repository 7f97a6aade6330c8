// CRaderuDlg: the end of the program.
#include <QEventLoop>
#include <QSystemTrayIcon>
#include <QTimer>
#include <future>

#include "app/AboutDlg.h"
#include "app/RaderuDlg.h"
#include "app/StartLog.h"
#include "profiles/StoreLocks.h"

namespace raderu {

// The close button, the tray's exit item, command 32779 and another instance's KILL.
void CRaderuDlg::ExitCommand() {
  if (shutDown_) return;
  hide();
  Shutdown();
  FreeSkinPictures();
  done(QDialog::Rejected);
}

// The about box and every open sub-dialog close (the detach message does the same).
void CRaderuDlg::CloseSubDialogs() {
  if (about_) about_->close();
  for (SubDialog* dialog :
       std::initializer_list<SubDialog*>{keyDialog_, profileManager_, firmwareUpdate_}) {
    if (dialog != nullptr && dialog->IsOpen()) dialog->Close();
  }
}

void CRaderuDlg::Shutdown() {
  CloseSubDialogs();
  // The group being written ends first (the store it writes from is freed below); nothing
  // queued is written.
  StopKeyboardWork();
  shutDown_ = true;
  previewTimer_.stop();
  readBackTimer_.stop();
  progressTimer_.stop();
  if (instanceMutex_) instanceMutex_->Close();
  namedEvents_.Close();
  if (trayIcon_ != nullptr) trayIcon_->hide();
  SetModified(false);
  {
    std::lock_guard lock(StoreLock());
    session_.Store().FreeStore();
  }
  {
    std::lock_guard lock(SnapshotLock());
    session_.Snapshot().Free();
  }
  qCDebug(lcStart) << "shutdown done";
}

void DrainNotificationThreads(CDeviceLink& link) {
  auto done = std::async(std::launch::async, [&link] { link.WaitForNotificationThreads(); });
  const auto ended = [&done] {
    return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  QEventLoop loop;
  QTimer poll;
  QTimer limit;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (ended()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start(5);
  limit.setSingleShot(true);
  limit.start(10000);
  if (!ended()) loop.exec();
}

}  // namespace raderu
