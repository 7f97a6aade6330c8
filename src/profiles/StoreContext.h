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
};

}  // namespace raderu
