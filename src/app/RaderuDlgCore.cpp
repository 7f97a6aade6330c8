// CRaderuDlg: what the core asks of the main window (StoreUi, DeviceNotificationSink,
// UserPrompts) and what the panels ask of it. Calls from other threads are handed to the window's
// thread: posted where no answer is needed, a bounded wait where one is.
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <optional>
#include <type_traits>

#include "app/AppState.h"
#include "app/RaderuDlg.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowThreadCall.h"
#include "profiles/CurrentProfile.h"
#include "profiles/StoreLocks.h"
#include "profiles/StoreOperations.h"
#include "skin/PngButton.h"

namespace raderu {

bool CRaderuDlg::OnWindowThreadNow() const {
  return thread() == QThread::currentThread();
}

void CRaderuDlg::OnWindowThread(std::function<void()> work) {
  if (OnWindowThreadNow()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// ---- StoreUi ----------------------------------------------------------------------------------

template <typename Call>
auto CRaderuDlg::OnWindowThreadWait(Call call) {
  // The keyboard worker asks, holding no lock the window's thread might take.
  return CallOnThreadOf(*this, std::move(call));
}

void CRaderuDlg::RefreshPanel() {
  if (!OnWindowThreadNow()) {
    // A switch or reload on the keyboard worker calls this under the store lock: the window
    // redraws once it has the lock itself (never waited for from here: the window's thread
    // may be waiting for that lock).
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (shutDown_) return;
          std::lock_guard lock(StoreLock());
          RefreshPanel();
        },
        Qt::QueuedConnection);
    return;
  }
  if (panel_) {
    panel_->RefreshPanel();  // then the Flip setting, through ApplyFlip
  } else {
    ApplyFlip();
  }
  // Every switch and reload of the store passes here, under the store lock: the window
  // follows the keyboard's profile once the lock is released.
  QMetaObject::invokeMethod(
      this, [this] { FollowKeyboardProfile(); }, Qt::QueuedConnection);
}

bool CRaderuDlg::IsKeyDialogOpen() {
  return OnWindowThreadWait([this] { return keyDialog_ != nullptr && keyDialog_->IsOpen(); });
}

bool CRaderuDlg::ProfileManagerHasChanges() {
  return OnWindowThreadWait(
      [this] { return profileManager_ != nullptr && profileManager_->HasChanges(); });
}

void CRaderuDlg::SelectProfileManagerRow(int profile) {
  OnWindowThreadWait([this, profile] {
    if (profileManager_) profileManager_->SelectRow(profile);
  });
}

void CRaderuDlg::SetModified(bool on) {
  modified_ = on;
  OnWindowThread([this] {
    if (QWidget* apply = Control(main_id::kApply)) apply->setEnabled(modified_.load());
    // A profile switch for the application in front may be waiting for the edits.
    if (!modified_ && autoSwitch_) autoSwitch_->EditsEnded();
  });
}

// The profile switch's "apply first": Apply runs as from its button, and this returns when
// it has ended. The window keeps painting meanwhile.
void CRaderuDlg::RunApply() {
  if (jobs_->OnWorkerThread()) {
    // Asked by a switch running on the keyboard worker: Apply's group runs here, in place,
    // before the switch goes on (it cannot wait for a job queued behind itself).
    OnWindowThread([this] { applying_ = true; });
    const bool written = ApplyChanges(session_.Context()) == 1;
    OnWindowThread([this, written] { FinishApply(written); });
    return;
  }
  ApplyCommand();
  if (!applying_) return;
  QEventLoop wait;
  connect(this, &CRaderuDlg::ApplyFinished, &wait, &QEventLoop::quit);
  wait.exec();
}

void CRaderuDlg::RebuildProfileMenu() {
  OnWindowThreadWait([this] {
    if (profileManager_) profileManager_->RebuildProfileMenu();
  });
}

void CRaderuDlg::RunOnKeyboardWorker(std::function<void()> work, std::function<void()> then) {
  const bool queued = jobs_->Run(
      KeyboardJob::kWindowRequest,
      [work] {
        work();
        return 0;
      },
      [then](int) {
        if (then) then();
      });
  if (!queued) return;  // after the shutdown nothing more is written
}

void CRaderuDlg::HideMainWindow() {
  OnWindowThread([this] { hide(); });
}

bool CRaderuDlg::WaitForInitDone(std::chrono::milliseconds limit) {
  std::unique_lock lock(initDoneMutex_);
  return initDoneChanged_.wait_for(lock, limit, [this] { return initDone_.load(); });
}

void CRaderuDlg::SetTrayIcon(int picture) {
  OnWindowThread([this, picture] {
    if (!shutDown_) tray_->SetPicture(false, picture);
  });
}

// ---- DeviceNotificationSink ---------------------------------------------------------------

void CRaderuDlg::SetTrayIcon(bool activity, int picture) {
  OnWindowThread([this, activity, picture] {
    if (!shutDown_) tray_->SetPicture(activity, picture);
  });
}

void CRaderuDlg::StartLightingReadBack() {
  OnWindowThread([this] {
    if (!shutDown_) readBackTimer_.start(0);
  });
}

// The bank message (0x5045) has already been sent by the device layer; the panel shows the
// marks again with the captions and the "AB" indicator for the link's current bank.
void CRaderuDlg::ShowBank(const BankDisplay&) {
  OnWindowThread([this] {
    if (!shutDown_ && panel_) panel_->ShowBank();
  });
}

// ---- UserPrompts ----------------------------------------------------------------------------

PromptAnswer CRaderuDlg::ShowPrompt(std::u16string_view text, std::u16string_view caption,
                                    PromptKind kind, bool topmost) {
  if (!OnWindowThreadNow()) {
    // A message needs no answer: it is posted and the thread goes on (a presence run or
    // Apply's write never waits for a person).
    if (kind == PromptKind::kOk) {
      OnWindowThread([this, text = std::u16string(text), caption = std::u16string(caption),
                      topmost] { ShowPrompt(text, caption, PromptKind::kOk, topmost); });
      return PromptAnswer::kOk;
    }
    // A question waits for the answer; the window's thread never waits for such a thread
    // without its events running (Apply's thread, the notification threads at the end).
    // A window gone before it could ask answers as closed.
    const std::optional<PromptAnswer> answer =
        CallOnThreadOf(*this,
                       [this, text = std::u16string(text), caption = std::u16string(caption), kind,
                        topmost]() -> std::optional<PromptAnswer> {
                         return ShowPrompt(text, caption, kind, topmost);
                       });
    return answer.value_or(PromptAnswer::kClosed);
  }
  // Once the end is asked for, nobody is asked anything more; a box open at that moment is
  // closed by the end, and its caller is told so.
  if (exitRequested_) return PromptAnswer::kClosed;
  if (promptResponder_) {
    const PromptAnswer answer = promptResponder_(std::u16string(text), kind);
    return exitRequested_ ? PromptAnswer::kClosed : answer;
  }
  QMessageBox box(isVisible() ? this : nullptr);
  box.setText(ToQString(text));
  box.setWindowTitle(ToQString(caption));
  if (topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (kind == PromptKind::kOk) {
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return exitRequested_ ? PromptAnswer::kClosed : PromptAnswer::kOk;
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::No);
  const bool yes = box.exec() == QMessageBox::Yes;
  if (exitRequested_) return PromptAnswer::kClosed;
  return yes ? PromptAnswer::kYes : PromptAnswer::kNo;
}

// ---- The panels ---------------------------------------------------------------------------------

void CRaderuDlg::OpenKeyDialog(int controlId) {
  // The key setting dialog plugs in through SetKeyDialogRoute.
  if (keyDialog_ != nullptr && StoreInputAllowed()) keyDialog_->OpenForKey(controlId);
}

}  // namespace raderu
