#pragma once
// The profile store's side of the keyboard's arrival and removal: the presence runs that
// the device layer starts (CDeviceLink::SetPresenceHandler).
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
AttachReads ReadAttachValues(CDeviceLink& link);

class StorePresence : public PresenceHandler {
 public:
  explicit StorePresence(StoreContext& context,
                         std::chrono::milliseconds initDoneLimit = std::chrono::seconds(60))
      : context_(context), initDoneLimit_(initDoneLimit) {}

  // Runs on a presence thread of its own, one run at a time; `count` is the number of
  // keyboards now present, compared with TheAppState().presence.
  //  attached: message 0x5350 "VER" sent and handled; the default key map read (command
  //    15; "MAIN_DEFAULT_MATRIX_PROMPT" and the previous map kept when that fails); the
  //    device state block read for the macro space (kept when that fails); message 0x5452
  //    "PROF" sent, whose handler rebuilds the store (ReloadStore).
  //  detached: current profile unknown, message 0x4753 sent, the main window hidden.
  //  then, once the main window is initialised: tray picture 141 or 128, the presence
  //  remembered, and the first run (unless suppressed) posts "OPEN" for a keyboard.
  void OnKeyboardPresence(int count) override;

 private:
  void Attached();
  void Detached();

  StoreContext& context_;
  const std::chrono::milliseconds initDoneLimit_;
};

}  // namespace raderu
