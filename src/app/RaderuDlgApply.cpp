// CRaderuDlg: Apply. The save and the keyboard write run on a thread of their own, so the
// window keeps painting and the progress pictures keep turning during a write that takes a
// second on a real keyboard. Store-changing input is ignored until the write has ended.
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include "app/RaderuDlg.h"
#include "app/StartLog.h"
#include "profiles/StoreOperations.h"

namespace raderu {

void CRaderuDlg::ApplyCommand() {
  if (applying_ || shutDown_) return;
  applying_ = true;
  StartProgress();
  // When the window is modified: under the store lock the working file is saved and the
  // current profile written; the modified state ends only when both succeeded.
  applyThread_ = std::thread([this] {
    const bool succeeded = ApplyChanges(session_.Context()) == 1;
    QMetaObject::invokeMethod(
        this, [this, succeeded] { FinishApply(succeeded); }, Qt::QueuedConnection);
  });
}

void CRaderuDlg::FinishApply(bool succeeded) {
  if (applyThread_.joinable()) applyThread_.join();
  applying_ = false;
  qCDebug(lcStart) << "Apply ended:" << (succeeded ? "written" : "failed");
  StopProgress();
  emit ApplyFinished(succeeded);
}

// The progress pictures appear 100 ms after the start, one frame every 50 ms (timer 1050).
void CRaderuDlg::StartProgress() {
  progressFrame_ = 0;
  progressShowDelay_.start();
}

// ... and go 100 ms after the end.
void CRaderuDlg::StopProgress() {
  QTimer::singleShot(100, this, [this] {
    if (applying_) return;  // a new Apply has started meanwhile
    progressShowDelay_.stop();
    progressTimer_.stop();
    if (progress_) progress_->hide();
  });
}

// Waits, with the window's events running, for a write in progress to end (at most a
// minute: far longer than three attempts of every packet of a full write).
void CRaderuDlg::WaitForApply() {
  if (!applyThread_.joinable()) return;
  QEventLoop wait;
  QTimer limit;
  limit.setSingleShot(true);
  connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
  connect(this, &CRaderuDlg::ApplyFinished, &wait, &QEventLoop::quit);
  limit.start(60000);
  if (applying_) wait.exec();
  if (applyThread_.joinable()) applyThread_.join();
  applying_ = false;
}

}  // namespace raderu
