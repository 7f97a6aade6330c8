/*
 * Each call copies the four targets under the mutex, counts itself in callsUnderWay_, and runs the
 * window call outside the lock. It then counts itself out, even when the call throws. Unplug only
 * stops new calls, so whoever destroys the window must wait until CallsUnderWay() reaches zero.
 * Until then, earlier callers may still be using targets they copied before the unplug.
 */
#include "app/WindowSide.h"

namespace raderu {

void WindowSide::Plug(StoreUi& ui, UserPrompts& prompts, MainWindowLink& window,
                      DeviceNotificationSink& sink) {
  // Taking the lock keeps any thread's Forward from seeing a half-set group: it copies all four
  // targets or none.
  std::lock_guard lock(lock_);
  targets_ = {&ui, &prompts, &window, &sink};
  plugged_ = true;
}

void WindowSide::Unplug() {
  std::lock_guard lock(lock_);
  // Unplug does not wait: a call that already copied the targets runs on, and only the counter
  // shows when it has returned.
  plugged_ = false;
  targets_ = {};
}

int WindowSide::CallsUnderWay() const {
  std::lock_guard lock(lock_);
  return callsUnderWay_;
}

template <typename Result, typename Call>
Result WindowSide::Forward(Result unplugged, Call call) {
  Targets targets;
  {
    std::lock_guard lock(lock_);
    if (!plugged_) return unplugged;
    // The copy lets the call run without the lock, so a long window call such as a prompt does not
    // hold up Plug, Unplug or other threads. A call that comes back into WindowSide also cannot
    // block itself on this non-recursive mutex.
    targets = targets_;
    ++callsUnderWay_;
  }
  // The destructor counts the call out on every exit, a thrown exception included, so the count
  // cannot stay too high and hold up the window's destruction forever.
  struct Leave {
    WindowSide& side;
    ~Leave() {
      std::lock_guard lock(side.lock_);
      --side.callsUnderWay_;
    }
  } leave{*this};
  return call(targets);
}

template <typename Call>
void WindowSide::Forward(Call call) {
  // The void form reuses the result form with a dummy 0, so both share one counting path.
  Forward(0, [&call](const Targets& t) {
    call(t);
    return 0;
  });
}

void WindowSide::RefreshPanel() {
  Forward([](const Targets& t) { t.ui->RefreshPanel(); });
}
bool WindowSide::IsKeyDialogOpen() {
  return Forward(false, [](const Targets& t) { return t.ui->IsKeyDialogOpen(); });
}
bool WindowSide::ProfileManagerHasChanges() {
  return Forward(false, [](const Targets& t) { return t.ui->ProfileManagerHasChanges(); });
}
void WindowSide::SelectProfileManagerRow(int profile) {
  Forward([profile](const Targets& t) { t.ui->SelectProfileManagerRow(profile); });
}
bool WindowSide::IsModified() {
  return Forward(false, [](const Targets& t) { return t.ui->IsModified(); });
}
void WindowSide::SetModified(bool on) {
  Forward([on](const Targets& t) { t.ui->SetModified(on); });
}
void WindowSide::RunApply() {
  Forward([](const Targets& t) { t.ui->RunApply(); });
}
void WindowSide::RebuildProfileMenu() {
  Forward([](const Targets& t) { t.ui->RebuildProfileMenu(); });
}
// Unplugged, nothing more reaches the keyboard: the work is dropped.
void WindowSide::RunOnKeyboardWorker(std::function<void()> work, std::function<void()> then) {
  // When unplugged the lambda never runs, so neither work nor then is ever called; both are
  // destroyed with this function's parameters.
  Forward([&](const Targets& t) { t.ui->RunOnKeyboardWorker(std::move(work), std::move(then)); });
}
bool WindowSide::ProgramEnding() {
  // Unplugged, the answer is true: the program is taken to be ending.
  return Forward(true, [](const Targets& t) { return t.ui->ProgramEnding(); });
}
void WindowSide::HideMainWindow() {
  Forward([](const Targets& t) { t.ui->HideMainWindow(); });
}
bool WindowSide::WaitForInitDone(std::chrono::milliseconds limit) {
  return Forward(false, [limit](const Targets& t) { return t.ui->WaitForInitDone(limit); });
}
void WindowSide::SetTrayIcon(int picture) {
  Forward([picture](const Targets& t) { t.ui->SetTrayIcon(picture); });
}

PromptAnswer WindowSide::ShowPrompt(std::u16string_view text, std::u16string_view caption,
                                    PromptKind kind, bool topmost) {
  // The lambda captures text and caption by reference; they stay valid because the prompt returns
  // before ShowPrompt does.
  return Forward(PromptAnswer::kClosed, [&](const Targets& t) {
    return t.prompts->ShowPrompt(text, caption, kind, topmost);
  });
}

intptr_t WindowSide::Send(uint32_t message, uint32_t wParam, intptr_t lParam) {
  return Forward(intptr_t{0},
                 [&](const Targets& t) { return t.window->Send(message, wParam, lParam); });
}
void WindowSide::Post(uint32_t message, uint32_t wParam, intptr_t lParam) {
  Forward([&](const Targets& t) { t.window->Post(message, wParam, lParam); });
}

// This two-argument SetTrayIcon goes to the notification sink, while the one-argument form goes to
// the StoreUi target.
void WindowSide::SetTrayIcon(bool activity, int picture) {
  Forward([&](const Targets& t) { t.sink->SetTrayIcon(activity, picture); });
}
void WindowSide::StartLightingReadBack() {
  Forward([](const Targets& t) { t.sink->StartLightingReadBack(); });
}
void WindowSide::ShowBank(const BankDisplay& display) {
  Forward([&](const Targets& t) { t.sink->ShowBank(display); });
}

}  // namespace raderu
