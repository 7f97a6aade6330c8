#pragma once
// The keyboard side of one radeructl run: the device-service library loaded once from the
// program folder, the units opened so that answers arrive, the keyboard's presence, and the
// profile store's pipelines wired to the console. The library is ended when the session
// goes.
#include <optional>

#include "ctl/Console.h"
#include "ctl/ConsoleUi.h"
#include "device/DeviceLink.h"
#include "profiles/ProfileStore.h"
#include "profiles/StoreContext.h"

namespace raderu::ctl {

enum class SessionState {
  kReady,             // library loaded, units open, a keyboard present
  kLibraryNotLoaded,  // LoadResult() says why
  kNoKeyboard,
};

class KeyboardSession {
 public:
  explicit KeyboardSession(Console& console);
  ~KeyboardSession();
  KeyboardSession(const KeyboardSession&) = delete;
  KeyboardSession& operator=(const KeyboardSession&) = delete;

  SessionState Open();
  LinkLoadResult LoadResult() const { return loadResult_; }
  // Writes why the session is not ready; kExitNoKeyboard.
  int ReportNotReady(SessionState state);

  // What an attach reads before the store is rebuilt from the keyboard: the default key map
  // (command 15), which every key map is decoded and encoded against, and the macro space
  // (command 3). False, with the reason written, when either cannot be read.
  bool ReadAttachState();

  // The profile a command works on: `chosen`, or the keyboard's current profile. -1, with
  // the reason written, when that is unknown or not one of 0-2.
  int ProfileOrCurrent(std::optional<int> chosen);

  CDeviceLink& Link() { return link_; }
  StoreContext& Context() { return context_; }
  ConsoleUi& Ui() { return ui_; }

 private:
  Console& console_;
  ConsoleUi ui_;
  CDeviceLink link_;
  ProfileStore store_;
  StoreSnapshot snapshot_;
  StoreContext context_;
  LinkLoadResult loadResult_ = LinkLoadResult::kLibraryMissing;
};

}  // namespace raderu::ctl
