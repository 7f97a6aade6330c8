#include "profiles/StorePresence.h"

#include <array>

#include "platform/LangText.h"
#include "profiles/CurrentProfile.h"
#include "profiles/KeyMap.h"

namespace raderu {
void StorePresence::OnKeyboardPresence(int count) {
  if (count == presence_.load()) return;
  const bool attached = count > 0;
  // Stored first: the window may handle this run's messages, or an OPEN, while the run is
  // still under way (it waits for the window's start below), and must not report no
  // keyboard beside what the attach has already shown.
  presence_ = count;
  if (attached) {
    Attached();
  } else {
    Detached();
  }
  // The tray icon belongs to the window's start; before that there is nothing to change.
  if (context_.ui.WaitForInitDone(initDoneLimit_)) {
    context_.ui.SetTrayIcon(attached ? kTrayPictureKeyboard : kTrayPictureNoKeyboard);
  }
  if (!autoOpenDone_.exchange(true) && attached) {
    context_.window.Post(msg::kOpen, code::kOpen, 0);
  }
}

AttachReads ReadAttachValues(CDeviceLink& link) {
  AttachReads reads;
  std::array<uint8_t, kKeyMapSize> defaultMap{};
  if (Succeeded(link.ReadDefaultKeyMap(defaultMap))) {
    SetKeyboardDefaultKeyMap(KeyMapFromBytes(defaultMap));
    reads.defaultKeyMap = true;
  }
  std::array<uint8_t, kDeviceStateSize> deviceState{};
  if (Succeeded(link.ReadDeviceState(deviceState))) {
    link.Values().macroSpace = MacroSpaceOf(deviceState);
    reads.deviceState = true;
  }
  return reads;
}

void StorePresence::Attached() {
  context_.window.Post(msg::kOpen, code::kVer, 0);
  if (!ReadAttachValues(context_.link).defaultKeyMap) {
    context_.prompts.ShowPrompt(LangText("MAIN_DEFAULT_MATRIX_PROMPT"), u"", PromptKind::kOk,
                                false);
  }
  context_.window.Post(msg::kProfile, code::kProf, 0);
}

void StorePresence::Detached() {
  context_.link.Values().currentProfile = kUnknownProfile;
  context_.window.Post(msg::kDetach, 0, 0);
  context_.ui.HideMainWindow();
}

}  // namespace raderu
