/*
 * Test doubles for the window side and the presence handling. Each overridden call is appended to
 * a public Recording, which a test reads at once with Now or waits on with WaitFor until a given
 * count of entries has arrived. The records compare with defaulted ==, so a whole sequence can be
 * checked as one vector.
 */
#pragma once
// Recording fakes of the window side and the profile store's presence handling.
#include <functional>

#include "../support/Recording.h"
#include "device/DeviceNotifications.h"
#include "platform/MainWindowLink.h"

namespace raderu::test {

struct TrayCall {
  bool activity;
  int picture;
  friend bool operator==(const TrayCall&, const TrayCall&) = default;
};

class RecordingSink : public DeviceNotificationSink {
 public:
  // Stores both arguments, so tests can check the activity flag and the picture of each call in
  // order.
  void SetTrayIcon(bool activity, int picture) override { tray.Add({activity, picture}); }
  void StartLightingReadBack() override { readBacks.Add(1); }
  void ShowBank(const BankDisplay& display) override { banks.Add(display); }

  Recording<TrayCall> tray;
  Recording<int> readBacks;
  Recording<BankDisplay> banks;
};

struct WindowMessage {
  uint32_t message;
  uint32_t wParam;
  intptr_t lParam;
  bool sent;
  friend bool operator==(const WindowMessage&, const WindowMessage&) = default;
};

class RecordingWindow : public MainWindowLink {
 public:
  // Marks the call as sent (true), unlike Post below, and returns 0 as the window's answer.
  intptr_t Send(uint32_t message, uint32_t wParam, intptr_t lParam) override {
    messages.Add({message, wParam, lParam, true});
    return 0;
  }
  void Post(uint32_t message, uint32_t wParam, intptr_t lParam) override {
    messages.Add({message, wParam, lParam, false});
  }
  Recording<WindowMessage> messages;
};

class RecordingPresence : public PresenceHandler {
 public:
  // The optional callback runs before the count is recorded, so a test that waits on counts knows
  // that the callback has finished.
  explicit RecordingPresence(std::function<void(int)> also = {}) : also_(std::move(also)) {}
  void OnKeyboardPresence(int count) override {
    if (also_) also_(count);
    counts.Add(count);
  }
  Recording<int> counts;

 private:
  std::function<void(int)> also_;
};

}  // namespace raderu::test
