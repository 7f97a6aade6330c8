#pragma once
// The profile store's side of the keyboard's arrival and removal: the presence runs that
// the device layer starts (CDeviceLink::SetPresenceHandler).
#include <atomic>
#include <chrono>

#include "device/DeviceNotifications.h"
#include "profiles/StoreContext.h"

namespace raderu {

// What an attach reads from the keyboard: the default key map (command 15), kept for all
// profiles, and the device state block (command 3), whose byte 11 gives the macro space.
// Each value is taken only when its read succeeded; the previous one stays otherwise.
struct AttachReads {
  bool defaultKeyMap = false;
  bool deviceState = false;
};
// The macro space goes to link.Values().
AttachReads ReadAttachValues(CDeviceLink& link);

class StorePresence : public PresenceHandler {
 public:
  explicit StorePresence(StoreContext& context,
                         std::chrono::milliseconds initDoneLimit = std::chrono::seconds(60))
      : context_(context), initDoneLimit_(initDoneLimit) {}

  // Runs on a presence thread of its own, one run at a time; `count` is the number of
  // keyboards now present, compared with Presence(). It never waits for the window's thread
  // without a bound: every message is posted (MainWindowLink's rule).
  //  attached: message 0x5350 "VER" posted; the default key map read (command 15;
  //    "MAIN_DEFAULT_MATRIX_PROMPT" and the previous map kept when that fails); the device
  //    state block read for the macro space (kept when that fails); message 0x5452 "PROF"
  //    posted, whose handler rebuilds the store (ReloadStore) on the window's thread.
  //  detached: current profile unknown, message 0x4753 posted, the main window hidden.
  //  then, once the main window is initialised (a bounded wait): tray picture 141 or 128,
  //  the presence remembered, and the first run (unless suppressed) posts "OPEN" for a
  //  keyboard.
  void OnKeyboardPresence(int count) override;

  // The keyboard count of the last run (0 before the first).
  int Presence() const { return presence_.load(); }
  // The window is not opened for the first keyboard ("/start", or a window already opened).
  void SuppressAutoOpen() { autoOpenDone_ = true; }

 private:
  void Attached();
  void Detached();

  StoreContext& context_;
  const std::chrono::milliseconds initDoneLimit_;
  std::atomic<int> presence_{0};
  std::atomic<bool> autoOpenDone_{false};
};

}  // namespace raderu
