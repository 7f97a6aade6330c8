#pragma once
// The main window as the core's threads reach it: stand-ins that call the window while it is
// plugged in and do nothing (with "no", "not done" answers) once it has been unplugged. The
// calls into the window under way are counted, so that the window is destroyed only after
// the last of them has returned: a presence run or activity thread that comes late meets the
// stand-ins, never a window that is gone.
#include <cstdint>
#include <mutex>

#include "device/DeviceNotifications.h"
#include "platform/MainWindowLink.h"
#include "platform/UserPrompts.h"
#include "profiles/StoreUi.h"

namespace raderu {

class WindowSide final : public StoreUi,
                         public UserPrompts,
                         public MainWindowLink,
                         public DeviceNotificationSink {
 public:
  void Plug(StoreUi& ui, UserPrompts& prompts, MainWindowLink& window,
            DeviceNotificationSink& sink);
  // New calls no longer reach the window; calls under way go on.
  void Unplug();
  // Calls into the window that have not returned yet (any thread).
  int CallsUnderWay() const;

  // ---- StoreUi ------------------------------------------------------------------------------
  void RefreshPanel() override;
  bool IsKeyDialogOpen() override;
  bool ProfileManagerHasChanges() override;
  void SelectProfileManagerRow(int profile) override;
  bool IsModified() override;
  void SetModified(bool on) override;
  void RunApply() override;
  void RebuildProfileMenu() override;
  void RunOnKeyboardWorker(std::function<void()> work, std::function<void()> then) override;
  // Unplugged: the window has gone with the program's end.
  bool ProgramEnding() override;
  void HideMainWindow() override;
  bool WaitForInitDone(std::chrono::milliseconds limit) override;
  void SetTrayIcon(int picture) override;

  // ---- UserPrompts: unplugged, nobody is asked (kClosed) ------------------------------------
  PromptAnswer ShowPrompt(std::u16string_view text, std::u16string_view caption, PromptKind kind,
                          bool topmost) override;

  // ---- MainWindowLink: unplugged, nothing is handled (0) ----------------------------------
  intptr_t Send(uint32_t message, uint32_t wParam, intptr_t lParam) override;
  void Post(uint32_t message, uint32_t wParam, intptr_t lParam) override;

  // ---- DeviceNotificationSink ---------------------------------------------------------------
  void SetTrayIcon(bool activity, int picture) override;
  void StartLightingReadBack() override;
  void ShowBank(const BankDisplay& display) override;

 private:
  struct Targets {
    StoreUi* ui = nullptr;
    UserPrompts* prompts = nullptr;
    MainWindowLink* window = nullptr;
    DeviceNotificationSink* sink = nullptr;
  };
  // Runs `call` with the window's targets while plugged in, counted; else gives `unplugged`.
  template <typename Result, typename Call>
  Result Forward(Result unplugged, Call call);
  template <typename Call>
  void Forward(Call call);

  mutable std::mutex lock_;
  bool plugged_ = false;
  Targets targets_;
  int callsUnderWay_ = 0;
};

}  // namespace raderu
