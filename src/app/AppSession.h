#pragma once
// The program's one owner object: the paths, the link to the keyboard, the profile store and
// its snapshot, and — once the main window exists — what the core's pipelines need of it
// (the store context, the attach and detach handling and the lighting model). It is made
// before the main window and outlives it; windows get it by reference.
//
// Order of a run: AppSession(paths) → LoadLibrary() → BindWindow(...) → OpenUnits() and
// StartPresenceRun(KeyboardCount()) → ... → UnbindWindow() → the window goes → ~AppSession.
#include <memory>

#include "app/WindowSide.h"
#include "device/DeviceLink.h"
#include "device/KeyboardWorker.h"
#include "lighting/Lighting.h"
#include "platform/AppPaths.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfileWindowHost.h"
#include "profiles/StoreContext.h"
#include "profiles/StorePresence.h"

namespace raderu {

class AppSession : public ProfileSession {
 public:
  explicit AppSession(AppPaths paths, TransactTiming timing = {});
  // Ends the device-service library and waits for every notification thread before the
  // link, store and snapshot go: the library calls back into the link this object owns.
  ~AppSession() override;
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  const AppPaths& Paths() const override { return paths_; }
  CDeviceLink& Link() override { return link_; }
  ProfileStore& Store() { return store_; }
  StoreSnapshot& Snapshot() { return snapshot_; }
  // The thread on which the windows' keyboard transactions run.
  KeyboardWorker& Worker() { return worker_; }

  // Loads the device-service library from the program folder.
  LinkLoadResult LoadLibrary() { return link_.Load(paths_.deviceLibraryPath); }

  // The main window's side of the core: from here on the store's pipelines talk to the
  // window through `ui`, `prompts` and `window`, attach and detach reach the store, and the
  // keyboard's notifications reach `sink`. The lighting model shows itself through `view`
  // (nothing is shown without one).
  void BindWindow(StoreUi& ui, UserPrompts& prompts, MainWindowLink& window,
                  DeviceNotificationSink& sink, LightingView* view);
  // The link stops calling the window, and the store's pipelines, presence runs and
  // activity threads that come later meet stand-ins that do nothing; those already started
  // still finish.
  void UnbindWindow();
  // Calls from the core into the window that have not returned yet: the window may be
  // destroyed only when there are none.
  int WindowCallsUnderWay() const { return side_.CallsUnderWay(); }
  bool WindowBound() const { return context_ != nullptr; }

  // Valid between BindWindow and the end of the session.
  StoreContext& Context() override { return *context_; }
  StorePresence& Presence() { return *presence_; }
  Lighting& LightingModel() { return *lighting_; }

 private:
  const AppPaths paths_;
  // What the core holds of the window; outlives the link's threads.
  WindowSide side_;
  CDeviceLink link_;
  ProfileStore store_;
  StoreSnapshot snapshot_;
  std::unique_ptr<StoreContext> context_;
  std::unique_ptr<StorePresence> presence_;
  std::unique_ptr<Lighting> lighting_;
  // Last, so it ends first: its groups use the link, the store and the lighting model.
  KeyboardWorker worker_;
};

}  // namespace raderu
