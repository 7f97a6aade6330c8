#pragma once
// What the window side of the program still keeps process-wide while its windows move to
// the program's owner object. The core reads none of it: the keyboard's values live with
// the device link (CDeviceLink::Values), the presence with StorePresence. Fields written by
// one thread and read by others are atomics.
#include <atomic>
#include <cstdint>

namespace raderu {

class MainWindowLink;

struct AppState {
  // Start-up / main window.
  std::atomic<MainWindowLink*> mainWindow{nullptr};  // set when the main window starts
  std::atomic<bool> autoOpenDone{false};  // window opened once for an attach, or suppressed
  std::atomic<bool> colourView{false};    // key buttons show their colour marks
};

AppState& TheAppState();

}  // namespace raderu
