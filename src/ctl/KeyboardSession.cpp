#include "ctl/KeyboardSession.h"

#include <array>

#include "app/AppPaths.h"
#include "app/AppState.h"
#include "ctl/ExitCodes.h"
#include "keys/KeyMap.h"
#include "platform/TextCodec.h"
#include "profiles/CurrentProfile.h"

namespace raderu::ctl {
namespace {

constexpr size_t kMacroSpaceByte = 11;
constexpr uint32_t kMacroSpaceUnit = 128;

}  // namespace

KeyboardSession::KeyboardSession(Console& console)
    : console_(console), ui_(console), context_{store_, snapshot_, link_, ui_, ui_, ui_} {}

KeyboardSession::~KeyboardSession() {
  link_.EndLibrary();
  link_.WaitForNotificationThreads();
}

SessionState KeyboardSession::Open() {
  loadResult_ = link_.Load();
  if (loadResult_ != LinkLoadResult::kReady) return SessionState::kLibraryNotLoaded;
  link_.OpenUnits();
  return link_.IsKeyboardPresent() ? SessionState::kReady : SessionState::kNoKeyboard;
}

int KeyboardSession::ReportNotReady(SessionState state) {
  if (state == SessionState::kLibraryNotLoaded) {
    console_.Message("cannot use the device library " + Paths().deviceLibraryPath.string() + ": " +
                     LinkLoadResultText(loadResult_));
  } else {
    console_.Message(MessageText("MAIN_NO_DEVICE_PROMPT", "No keyboard found."));
  }
  return kExitNoKeyboard;
}

bool KeyboardSession::ReadAttachState() {
  std::array<uint8_t, kKeyMapSize> defaultMap{};
  if (!Succeeded(link_.ReadDefaultKeyMap(defaultMap))) {
    console_.Message(MessageText("MAIN_DEFAULT_MATRIX_PROMPT",
                                 "The keyboard's default key map could not be read."));
    return false;
  }
  SetKeyboardDefaultKeyMap(KeyMapFromBytes(defaultMap));
  std::array<uint8_t, kDeviceStateSize> deviceState{};
  if (!Succeeded(link_.ReadDeviceState(deviceState))) {
    console_.Message("the keyboard's device state cannot be read");
    return false;
  }
  TheAppState().macroSpace = deviceState[kMacroSpaceByte] * kMacroSpaceUnit;
  return true;
}

int KeyboardSession::ProfileOrCurrent(std::optional<int> chosen) {
  if (chosen) return *chosen;
  const int current = GetCurrentProfile(link_);
  if (current < 0) {
    console_.Message("the keyboard's current profile cannot be read");
    return -1;
  }
  if (current >= kProfileCount) {
    console_.Message("the keyboard names profile " + std::to_string(current) +
                     " as current; give --profile 0, 1 or 2");
    return -1;
  }
  return current;
}

}  // namespace raderu::ctl
