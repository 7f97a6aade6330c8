#pragma once
// The process-wide state record shared by the subsystems. Fields written by one thread and
// read by others are atomics; each field names its owner.
#include <atomic>
#include <cstdint>

namespace raderu {

class MainWindowLink;
class SettingsKey;

struct AppState {
  // Start-up / main window.
  std::atomic<MainWindowLink*> mainWindow{nullptr};  // set when the main window starts
  std::atomic<bool> autoOpenDone{false};  // window opened once for an attach, or suppressed
  std::atomic<bool> colourView{false};    // key buttons show their colour marks
  SettingsKey* settingsKey = nullptr;     // HKCU\Software\Dedaziz; none when it cannot be opened

  // Keyboard values kept with the profile store.
  std::atomic<int> currentProfile{-1};    // active onboard profile, -1 = unknown
  std::atomic<uint32_t> macroSpace{0};    // macro capacity in bytes
  std::atomic<int> presence{0};           // keyboard count seen by the last presence run

  // Request-unit identifiers returned by the device-service library.
  std::atomic<int32_t> consumerUnitId{0};
  std::atomic<int32_t> controlUnitId{0};
  std::atomic<int32_t> ledUnitId{0};
};

AppState& TheAppState();

}  // namespace raderu
