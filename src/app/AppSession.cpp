/*
 * Unbinding comes first in the destructor, so the library's last notifications find no window.
 * BindWindow builds the context, presence and lighting before it hands them to the link.
 */
#include "app/AppSession.h"

namespace raderu {

AppSession::AppSession(AppPaths paths, TransactTiming timing)
    : paths_(std::move(paths)), link_(timing) {}

AppSession::~AppSession() {
  UnbindWindow();
  link_.EndLibrary();
  link_.WaitForNotificationThreads();
}

void AppSession::BindWindow(StoreUi& ui, UserPrompts& prompts, MainWindowLink& window,
                            DeviceNotificationSink& sink, LightingView* view) {
  side_.Plug(ui, prompts, window, sink);
  context_.reset(new StoreContext{store_, snapshot_, link_, side_, side_, side_});
  presence_ = std::make_unique<StorePresence>(*context_);
  lighting_ = std::make_unique<Lighting>(link_, view);
  link_.SetMainWindow(&side_);
  link_.SetPresenceHandler(presence_.get());
  link_.SetNotificationSink(&side_);
}

void AppSession::UnbindWindow() {
  // The link drops its pointers before side_ is unplugged.
  link_.SetPresenceHandler(nullptr);
  link_.SetNotificationSink(nullptr);
  link_.SetMainWindow(nullptr);
  side_.Unplug();
}

}  // namespace raderu
