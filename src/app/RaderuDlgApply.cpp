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

// The group being written finishes, nothing queued is written, nothing new is taken: from
// here on nothing of this window reaches the keyboard.
void CRaderuDlg::StopKeyboardWork() {
  jobs_->Stop();
  applying_ = false;
}

}  // namespace raderu
