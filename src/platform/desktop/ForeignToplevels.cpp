/*
 * Tracks the compositor's open windows over the wlr foreign-toplevel protocol. Connect opens a
 * WaylandConnection, binds the manager and does one roundtrip so the first toplevels are known.
 * After that, the owner calls Dispatch whenever Fd is readable. ForeignToplevelEvents turns each
 * protocol event into a call on ForeignToplevels or on one Toplevel. App id and state events fill
 * pending fields, and Done commits them and may call activated. Each Toplevel's address is its
 * listener data, which is why toplevels_ holds them through unique_ptr, so growing the vector does
 * not move them.
 */
#include "platform/desktop/ForeignToplevels.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "foreign-toplevel-client.h"

namespace raderu {

namespace {
// The newest version of the protocol this program knows.
constexpr uint32_t kNewestVersion = 3;
}  // namespace

// The pending fields collect events until `done`; AppIds and ActivatedAppId read only the
// committed ones.
struct ForeignToplevels::Toplevel {
  ForeignToplevels* owner = nullptr;
  zwlr_foreign_toplevel_handle_v1* handle = nullptr;
  std::string appId;  // as of the last `done`
  bool activated = false;
  std::string pendingAppId;  // what the next `done` makes current
  bool pendingActivated = false;
};

struct ForeignToplevelEvents {
  using Toplevel = ForeignToplevels::Toplevel;
  static Toplevel& Of(void* data) { return *static_cast<Toplevel*>(data); }

  static void Title(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
  static void AppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    Of(data).pendingAppId = BoundedAppId(appId);
  }
  static void Output(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  // Each state event replaces the whole state set. A null or empty array therefore means not
  // activated.
  static void State(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    bool activated = false;
    if (states != nullptr && states->data != nullptr) {
      // Whole 32-bit entries only: a size that is no multiple of 4 leaves the rest unread.
      const std::size_t count = states->size / sizeof(uint32_t);
      for (std::size_t i = 0; i < count; ++i) {
        uint32_t state;
        std::memcpy(&state, static_cast<const char*>(states->data) + i * sizeof(state),
                    sizeof(state));
        if (state == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) activated = true;
      }
    }
    Of(data).pendingActivated = activated;
  }
  static void Done(void* data, zwlr_foreign_toplevel_handle_v1*) { Of(data).owner->Done(Of(data)); }
  static void Closed(void* data, zwlr_foreign_toplevel_handle_v1*) {
    Of(data).owner->Closed(Of(data));
  }
  static void Parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

  static void NewToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                          zwlr_foreign_toplevel_handle_v1* handle) {
    static_cast<ForeignToplevels*>(data)->Add(handle);
  }
  static void Finished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    static_cast<ForeignToplevels*>(data)->Finished();
  }
};

namespace {
// Entries follow the protocol's event order: title, app_id, output_enter, output_leave, state,
// done, closed, parent. Output serves both output events, since both are ignored.
const zwlr_foreign_toplevel_handle_v1_listener kToplevelListener = {
    &ForeignToplevelEvents::Title,  &ForeignToplevelEvents::AppId,  &ForeignToplevelEvents::Output,
    &ForeignToplevelEvents::Output, &ForeignToplevelEvents::State,  &ForeignToplevelEvents::Done,
    &ForeignToplevelEvents::Closed, &ForeignToplevelEvents::Parent,
};
const zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {
    &ForeignToplevelEvents::NewToplevel, &ForeignToplevelEvents::Finished};
}  // namespace

std::string BoundedAppId(const char* text) {
  if (text == nullptr) return {};
  // strnlen reads at most kLongestAppId + 1 bytes, so a longer text is never scanned to its end.
  std::size_t length = ::strnlen(text, kLongestAppId + 1);
  if (length > kLongestAppId) {
    length = kLongestAppId;
    // Back over continuation bytes to the start of the character that did not fit whole.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  return std::string(text, length);
}

ForeignToplevels::ForeignToplevels(std::unique_ptr<WaylandConnection> connection)
    : connection_(std::move(connection)) {}

ForeignToplevels::~ForeignToplevels() {
  // Handles go before the manager. Flush sends these requests, since nothing dispatches after
  // this.
  for (const auto& toplevel : toplevels_) zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
  if (manager_ != nullptr) {
    // Polite to a compositor still there; it answers with `finished`, which nobody reads.
    zwlr_foreign_toplevel_manager_v1_stop(manager_);
    zwlr_foreign_toplevel_manager_v1_destroy(manager_);
  }
  connection_->Flush();
}

std::unique_ptr<ForeignToplevels> ForeignToplevels::Connect(const char* display,
                                                            const char* runtimeFolder,
                                                            int timeoutMs, bool* answered) {
  std::unique_ptr<WaylandConnection> connection =
      WaylandConnection::Open(display, runtimeFolder, timeoutMs);
  // This is set before the manager check, so a caller can tell no compositor from one without the
  // protocol.
  if (answered != nullptr) *answered = connection != nullptr;
  if (!connection) return nullptr;
  const WaylandConnection::Global* global = connection->Find(kForeignToplevelManager);
  if (global == nullptr) return nullptr;
  std::unique_ptr<ForeignToplevels> toplevels(new ForeignToplevels(std::move(connection)));
  toplevels->manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
      toplevels->connection_->Bind(global->name, &zwlr_foreign_toplevel_manager_v1_interface,
                                   std::min(global->version, kNewestVersion)));
  // On a failed bind or roundtrip, returning null runs the destructor with no manager and no
  // toplevels, which closes the connection.
  if (toplevels->manager_ == nullptr) return nullptr;
  zwlr_foreign_toplevel_manager_v1_add_listener(toplevels->manager_, &kManagerListener,
                                                toplevels.get());
  // The toplevels open now, with the activated one: where the user is at the start.
  if (!toplevels->connection_->Roundtrip(timeoutMs)) return nullptr;
  return toplevels;
}

bool ForeignToplevels::Dispatch() {
  // Everything that has arrived is read; nothing is waited for.
  while (connection_->ReadAndDispatch(0) > 0) {
  }
  connection_->Flush();
  return !connection_->Ended();
}

void ForeignToplevels::Add(zwlr_foreign_toplevel_handle_v1* handle) {
  if (handle == nullptr) return;
  // Past kMostToplevels the handle is destroyed at once, so that window never shows in AppIds or
  // reports activation.
  if (toplevels_.size() >= kMostToplevels) {
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    return;
  }
  auto toplevel = std::make_unique<Toplevel>();
  toplevel->owner = this;
  toplevel->handle = handle;
  zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, toplevel.get());
  toplevels_.push_back(std::move(toplevel));
}

void ForeignToplevels::Done(Toplevel& toplevel) {
  // activated fires only for a toplevel that is active after this `done` and either just became
  // active or changed app id. Staying active with the same id fires nothing, and neither does
  // losing activation.
  const bool becameActivated = toplevel.pendingActivated && !toplevel.activated;
  const bool renamed = toplevel.pendingAppId != toplevel.appId;
  toplevel.activated = toplevel.pendingActivated;
  toplevel.appId = toplevel.pendingAppId;
  if (toplevel.activated && (becameActivated || renamed) && activated) activated(toplevel.appId);
}

void ForeignToplevels::Closed(Toplevel& toplevel) {
  zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
  // This frees the Toplevel from inside its own closed callback, which touches nothing after this
  // returns.
  std::erase_if(toplevels_, [&toplevel](const auto& t) { return t.get() == &toplevel; });
}

void ForeignToplevels::Finished() {
  // The compositor has let go of the manager: its proxy goes, and no toplevel comes any more.
  zwlr_foreign_toplevel_manager_v1_destroy(manager_);
  manager_ = nullptr;
}

std::vector<std::string> ForeignToplevels::AppIds() const {
  std::vector<std::string> ids;
  for (const auto& toplevel : toplevels_) {
    // Empty app ids are skipped; a repeated id is kept once, at its first place in the list.
    if (!toplevel->appId.empty() &&
        std::find(ids.begin(), ids.end(), toplevel->appId) == ids.end()) {
      ids.push_back(toplevel->appId);
    }
  }
  return ids;
}

const std::string* ForeignToplevels::ActivatedAppId() const {
  for (const auto& toplevel : toplevels_) {
    // The first activated toplevel in list order wins. The pointer lasts only until a later
    // Dispatch changes or removes that toplevel.
    if (toplevel->activated) return &toplevel->appId;
  }
  return nullptr;
}

}  // namespace raderu
