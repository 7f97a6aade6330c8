#include "profiles/StorePresence.h"

#include <array>

#include "app/AppState.h"
#include "keys/KeyMap.h"
#include "profiles/CurrentProfile.h"
#include "profiles/LangText.h"

namespace raderu {
namespace {

constexpr size_t kMacroSpaceByte = 11;
constexpr uint32_t kMacroSpaceUnit = 128;

}  // namespace

void StorePresence::OnKeyboardPresence(int count) {
  AppState& state = TheAppState();
  if (count == state.presence.load()) return;
  const bool attached = count > 0;
  if (attached) {
    Attached();
  } else {
    Detached();
  }
  // The tray icon belongs to the window's start; before that there is nothing to change.
  if (context_.ui.WaitForInitDone(initDoneLimit_)) {
    context_.ui.SetTrayIcon(attached ? kTrayPictureKeyboard : kTrayPictureNoKeyboard);
  }
  state.presence = count;
  if (!state.autoOpenDone.exchange(true) && attached) {
    context_.window.Post(msg::kOpen, code::kOpen, 0);
  }
}

void StorePresence::Attached() {
  CDeviceLink& link = context_.link;
  context_.window.Send(msg::kOpen, code::kVer, 0);

  std::array<uint8_t, kKeyMapSize> defaultMap{};
  if (Succeeded(link.ReadDefaultKeyMap(defaultMap))) {
    SetKeyboardDefaultKeyMap(KeyMapFromBytes(defaultMap));
  } else {
    context_.prompts.ShowPrompt(LangText("MAIN_DEFAULT_MATRIX_PROMPT"), u"", PromptKind::kOk,
                                false);
  }

  std::array<uint8_t, kDeviceStateSize> deviceState{};
  if (Succeeded(link.ReadDeviceState(deviceState))) {
    TheAppState().macroSpace = deviceState[kMacroSpaceByte] * kMacroSpaceUnit;
  }
  context_.window.Send(msg::kProfile, code::kProf, 0);
}

void StorePresence::Detached() {
  TheAppState().currentProfile = kUnknownProfile;
  context_.window.Send(msg::kDetach, 0, 0);
  context_.ui.HideMainWindow();
}

}  // namespace raderu
