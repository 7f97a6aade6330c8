#pragma once
// What the keyboard's notifications do outside the device layer, as small interfaces that
// the profile store and the main window implement and tests replace with recording fakes.
#include <array>
#include <string>

namespace raderu {

// Attach and detach handling (the profile store's). Runs on a presence thread of its own;
// runs come one at a time, in the order the presence changes happened.
class PresenceHandler {
 public:
  virtual ~PresenceHandler() = default;
  virtual void OnKeyboardPresence(int count) = 0;
};

// One G-key button's caption.
struct GKeyCaption {
  int controlId;
  std::u16string caption;
};

// What the main window shows for the selected G-key bank.
struct BankDisplay {
  int bank;  // 0 = bank A, 1 = bank B
  // The nine G-key buttons (controls 1000-1004, 1140-1143) in this order: "A1".."A5" or
  // "B1".."B5", then four empty captions.
  std::array<GKeyCaption, 9> captions;
  // The "LOCK_AB" indicator: its over pictures in bank B (chosen: normal), its normal
  // pictures in bank A (chosen: over).
  bool indicatorShowsOver;
};

BankDisplay BankDisplayFor(int bank);

inline constexpr int kTrayPictureNone = 0;  // SetTrayIcon without a presence picture

// The window side of the keyboard's notifications. Called on threads of the device layer,
// never on the window's: implementations hand the work to the window's thread and return
// without waiting for it.
class DeviceNotificationSink {
 public:
  virtual ~DeviceNotificationSink() = default;
  // The tray picture: activity on shows picture 142; otherwise `picture` when given (and
  // remembered), else the remembered presence picture.
  virtual void SetTrayIcon(bool activity, int picture) = 0;
  // The keyboard's lighting key: start the one-shot timer 1051 with 0 ms, which reads the
  // lighting back and refreshes the lighting panel.
  virtual void StartLightingReadBack() = 0;
  // The bank changed: captions of the nine G-key buttons and the "LOCK_AB" indicator.
  virtual void ShowBank(const BankDisplay& display) = 0;
};

}  // namespace raderu
