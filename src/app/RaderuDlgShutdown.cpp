// CRaderuDlg: the end of the program.
#include <QEventLoop>
#include <QTimer>
#include <future>

#include "app/AboutDlg.h"
#include "app/RaderuDlg.h"
#include "app/StartLog.h"
#include "platform/qt/ProgramEnd.h"
#include "profiles/StoreLocks.h"

namespace raderu {

// The close button, the tray's and the menu's exit items, command 32779, another instance's
// KILL, the end signals and a window that cannot be shown.
void CRaderuDlg::ExitCommand() {
  if (exitRequested_) return;  // one end, however often and however it is asked for
  exitRequested_ = true;
  MarkProgramEndRequested();
  qCDebug(lcStart) << "exit requested";
  // The group being written finishes; nothing queued or asked for from now on is written.
  jobs_->Refuse();
  hide();
  // Nothing more is asked of a person: the tray menu goes with its icon, and every dialog,
  // message box, file dialog and menu open now returns to its caller as closed by the end.
  tray_->End();
  CloseSubDialogs();
  CloseAutoSwitchDialog();
  CloseModalWindows(this);
  if (modalRun_ != nullptr) {
    // Asked from inside a dialog's loop, the shutdown would run before that dialog's caller
    // has returned: it runs from the modal run once every nested loop has ended.
    modalRun_->quit();
    return;
  }
  FinishExit();
}

void CRaderuDlg::RunModal() {
  QEventLoop run;
  modalRun_ = &run;
  if (!exitRequested_) run.exec();
  modalRun_ = nullptr;
  FinishExit();
}

void CRaderuDlg::FinishExit() {
  if (shutDown_) return;
  Shutdown();
  FreeSkinPictures();
  done(QDialog::Rejected);
}

std::unique_ptr<InstanceServer> CRaderuDlg::TakeInstanceMutex() {
  // Messages of later starts are answered without reaching the window: the end is under way.
  if (instanceMutex_)
    instanceMutex_->SetHandler(
        [](uint32_t, uint32_t, const std::string&) -> intptr_t { return 0; });
  return std::move(instanceMutex_);
}

// The about box and every open sub-dialog close (the detach message does the same).
void CRaderuDlg::CloseSubDialogs() {
  if (about_) about_->close();
  for (SubDialog* dialog :
       std::initializer_list<SubDialog*>{keyDialog_, profileManager_, firmwareUpdate_}) {
    if (dialog != nullptr && dialog->IsOpen()) dialog->Close();
  }
}

// The rules of the profile switching by application close only with the program: they do not
// depend on the keyboard, and a detach would drop what was being edited.
void CRaderuDlg::CloseAutoSwitchDialog() {
  if (autoSwitchDlg_) autoSwitchDlg_->Close();
}

void CRaderuDlg::Shutdown() {
  CloseSubDialogs();
  CloseAutoSwitchDialog();
  // The group being written ends first (the store it writes from is freed below); nothing
  // queued is written.
  StopKeyboardWork();
  shutDown_ = true;
  preview_->Stop();
  readBackTimer_.stop();
  busyView_->Stop();
  namedEvents_.Close();
  tray_->End();
  SetModified(false);
  {
    std::lock_guard lock(StoreLock());
    session_.Store().FreeStore();
  }
  {
    std::lock_guard lock(SnapshotLock());
    session_.Snapshot().Free();
  }
  // A presence run or the bank key may still ask for a request: from here on none is sent.
  session_.Link().Close();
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
