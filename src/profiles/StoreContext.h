#pragma once
// What the profile store's pipelines work with: the store and its snapshot, the keyboard,
// and the window side. The program's owner object makes one from its own store, snapshot,
// link and main window (radeructl: ctl::KeyboardSession); tests make their own.
#include <atomic>

#include "device/DeviceLink.h"
#include "platform/MainWindowLink.h"
#include "platform/UserPrompts.h"
#include "profiles/ProfileStore.h"
#include "profiles/StoreUi.h"

namespace raderu {

struct StoreContext {
  ProfileStore& store;      // under StoreLock()
  StoreSnapshot& snapshot;  // under SnapshotLock()
  CDeviceLink& link;
  StoreUi& ui;
  UserPrompts& prompts;
  MainWindowLink& window;
  // SwitchProfile's question about unapplied changes is on screen.
  std::atomic<bool> switchQuestionShowing{false};
  // A restore loaded a file whose write to the keyboard failed: the next Apply writes all
  // three profiles, as the restore would have. Cleared by a write of all three and by a
  // rebuild of the store from the keyboard.
  std::atomic<bool> allProfilesPending{false};
};

}  // namespace raderu
