// CRaderuDlg: Apply, and the keyboard worker's other jobs as the window sees them. The save
// and the keyboard write run on the keyboard worker, so the window keeps painting and the
// progress pictures keep turning during a write that takes a second on a real keyboard (and
// for as long as a keyboard that stopped answering takes to fail). Store-changing input is
// ignored until the write has ended.
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include "app/RaderuDlg.h"
#include "app/StartLog.h"
#include "profiles/StoreOperations.h"

namespace raderu {

void CRaderuDlg::ApplyCommand() {
  // When the window is modified: under the store lock the working file is saved and the
  // current profile written; the modified state ends only when both succeeded.
  RunKeyboardWrite([this] { return ApplyChanges(session_.Context()) == 1; }, {});
}

bool CRaderuDlg::RunKeyboardWrite(std::function<bool()> write, std::function<void(bool)> done,
                                  KeyboardJob kind) {
  if (applying_ || shutDown_ || exitRequested_) return false;
  applying_ = true;
  const bool queued = jobs_->Run(
      kind, [write = std::move(write)] { return write() ? 1 : 0; },
      [this, done = std::move(done)](int result) {
        FinishApply(result == 1);
        if (done) done(result == 1);
      });
  if (!queued) applying_ = false;
  return queued;
}

void CRaderuDlg::FinishApply(bool succeeded) {
  applying_ = false;
  qCDebug(lcStart) << "Apply ended:" << (succeeded ? "written" : "failed");
  emit ApplyFinished(succeeded);
}

// While the keyboard worker has jobs the window shows it: the progress pictures (from 100 ms
// on, so a quick lighting write does not flash them) and a busy cursor.
void CRaderuDlg::ShowKeyboardBusy(bool busy) {
  if (busy) {
    StartProgress();
    setCursor(Qt::BusyCursor);
  } else {
    StopProgress();
    unsetCursor();
  }
}

// The progress pictures appear 100 ms after the start, one frame every 50 ms (timer 1050).
void CRaderuDlg::StartProgress() {
  if (progressShowDelay_.isActive() || progressTimer_.isActive()) return;
  progressFrame_ = 0;
  progressShowDelay_.start();
}

// ... and go 100 ms after the end.
void CRaderuDlg::StopProgress() {
  QTimer::singleShot(100, this, [this] {
    if (jobs_->Busy()) return;  // new work has started meanwhile
    progressShowDelay_.stop();
    progressTimer_.stop();
    if (progress_) progress_->hide();
  });
}

// The group being written finishes, nothing queued is written, nothing new is taken: from
// here on nothing of this window reaches the keyboard.
void CRaderuDlg::StopKeyboardWork() {
  jobs_->Stop();
  applying_ = false;
}

// ---- LightingPanelHost: the keyboard worker --------------------------------------------------

void CRaderuDlg::RunKeyboardJob(std::function<int()> work, std::function<void(int)> then) {
  jobs_->Run(KeyboardJob::kLighting, std::move(work), std::move(then));
}

bool CRaderuDlg::HoldWhileWriting(std::function<void()> input) {
  return jobs_->Hold(std::move(input));
}

}  // namespace raderu
