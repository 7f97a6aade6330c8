/*
 * A Wayland server on its own thread that offers the wlr foreign-toplevel manager, version 3, so a
 * client under test sees a list of windows. The test thread changes that list through Open,
 * Activate, Rename, SendStateBytes, Close and Finish. Each of these posts a job through Run, which
 * wakes the event loop with an eventfd and blocks until the loop thread has run the job and
 * flushed its messages. Binding, request callbacks and jobs all run on the loop thread, so the
 * windows and manager lists are changed there. Stop, also called by the destructor, ends the loop
 * through a job, joins the thread, then destroys the clients and the display.
 */
#include "FakeCompositor.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "foreign-toplevel-server.h"

namespace raderu::test {

// One listed window, keyed by its number in windows_. Its handles are removed as clients destroy
// them or when the window closes.
struct FakeCompositor::Window {
  int number = 0;
  std::string appId;
  std::string title;
  bool activated = false;
  std::vector<wl_resource*> handles;  // one per client's manager
};

namespace {

constexpr uint32_t kActivated = ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;

// Binds a Unix stream socket at the path and listens on it. It returns -1 if the path does not
// fit, if any call fails, or after closing a socket that was created.
int ListenOn(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  // The copy includes the terminating null, so the name must be strictly shorter than sun_path.
  if (name.size() >= sizeof(address.sun_path)) return -1;
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

struct FakeCompositorRequests {
  // Handle requests: the window commands do nothing here; destroy lets the handle go.
  static void Nothing(wl_client*, wl_resource*) {}
  static void Activate(wl_client*, wl_resource*, wl_resource*) {}
  static void Rectangle(wl_client*, wl_resource*, wl_resource*, int32_t, int32_t, int32_t,
                        int32_t) {}
  static void Fullscreen(wl_client*, wl_resource*, wl_resource*) {}
  // Counts each handle a client destroys before letting it go; destroying the resource then runs
  // HandleGone.
  static void Destroy(wl_client*, wl_resource* handle) {
    auto* compositor = static_cast<FakeCompositor*>(wl_resource_get_user_data(handle));
    ++compositor->handlesDestroyed_;
    wl_resource_destroy(handle);
  }
  // Runs whenever a handle resource goes away, by destroy or by the client disconnecting. It
  // removes the handle from whichever window still lists it, so later sends skip it.
  static void HandleGone(wl_resource* handle) {
    auto* compositor = static_cast<FakeCompositor*>(wl_resource_get_user_data(handle));
    for (auto& [number, window] : compositor->windows_) std::erase(window->handles, handle);
  }

  // The manager's stop: finished, and the manager is let go.
  static void Stop(wl_client*, wl_resource* manager) {
    // finished is sent before the manager is destroyed, so the client hears it.
    zwlr_foreign_toplevel_manager_v1_send_finished(manager);
    wl_resource_destroy(manager);
  }
  static void ManagerGone(wl_resource* manager) {
    auto* compositor = static_cast<FakeCompositor*>(wl_resource_get_user_data(manager));
    std::erase(compositor->managerResources_, manager);
    // managers_ counts the live bound managers and drops here as each one goes.
    --compositor->managers_;
  }
  static void Bind(wl_client* client, void* data, uint32_t version, uint32_t id);
};

namespace {
// The entries follow the protocol's request order, so each slot's signature must match its
// request. Only destroy acts; the requests with an output or surface argument take the longer
// signatures.
const struct zwlr_foreign_toplevel_handle_v1_interface kHandleRequests = {
    &FakeCompositorRequests::Nothing,    &FakeCompositorRequests::Nothing,
    &FakeCompositorRequests::Nothing,    &FakeCompositorRequests::Nothing,
    &FakeCompositorRequests::Activate,   &FakeCompositorRequests::Nothing,
    &FakeCompositorRequests::Rectangle,  &FakeCompositorRequests::Destroy,
    &FakeCompositorRequests::Fullscreen, &FakeCompositorRequests::Nothing,
};
const struct zwlr_foreign_toplevel_manager_v1_interface kManagerRequests = {
    &FakeCompositorRequests::Stop};
}  // namespace

// Runs on the loop thread when a client binds the global; the version is the one the client asked
// for.
void FakeCompositorRequests::Bind(wl_client* client, void* data, uint32_t version, uint32_t id) {
  auto* compositor = static_cast<FakeCompositor*>(data);
  wl_resource* manager = wl_resource_create(client, &zwlr_foreign_toplevel_manager_v1_interface,
                                            static_cast<int>(version), id);
  // If the resource cannot be created, nothing is counted or sent.
  if (manager == nullptr) return;
  wl_resource_set_implementation(manager, &kManagerRequests, compositor, &ManagerGone);
  compositor->managerResources_.push_back(manager);
  ++compositor->managers_;
  // The windows open now, as a desktop tells a new client.
  for (auto& [number, window] : compositor->windows_) compositor->SendWindow(manager, *window);
}

FakeCompositor::FakeCompositor(std::filesystem::path socket, bool announceManager) {
  display_ = wl_display_create();
  const int listening = ListenOn(socket);
  // On any failure, listening_ stays false, so Run and Stop do nothing and no thread starts.
  if (display_ == nullptr || listening < 0 || wl_display_add_socket_fd(display_, listening) != 0) {
    if (listening >= 0) ::close(listening);
    return;
  }
  if (announceManager) {
    wl_global_create(display_, &zwlr_foreign_toplevel_manager_v1_interface, 3, this,
                     &FakeCompositorRequests::Bind);
  }
  // Jobs from the test's thread wake the loop through an eventfd.
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  wake_ = wl_event_loop_add_fd(
      wl_display_get_event_loop(display_), wakeFd_, WL_EVENT_READABLE,
      [](int fd, uint32_t, void* data) {
        uint64_t count;
        (void)!::read(fd, &count, sizeof(count));
        static_cast<FakeCompositor*>(data)->RunJobs();
        return 0;
      },
      this);
  listening_ = true;
  // The loop thread runs until wl_display_terminate, posted by Stop.
  thread_ = std::thread([this] { wl_display_run(display_); });
}

FakeCompositor::~FakeCompositor() {
  Stop();
  // Stop comes first, so the loop thread no longer touches the windows being deleted.
  for (auto& [number, window] : windows_) delete window;
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void FakeCompositor::Run(const std::function<void()>& job) {
  if (!listening_ || stopped_) return;
  std::unique_lock lock(mutex_);
  jobs_.push_back(job);
  // Each job takes the next number. The caller waits until finished_ reaches it; for example, the
  // job numbered 3 returns once a batch raises finished_ to 3 or more. This wait is what makes the
  // by-reference captures in the jobs valid.
  const uint64_t mine = ++posted_;
  const uint64_t one = 1;
  (void)!::write(wakeFd_, &one, sizeof(one));
  done_.wait(lock, [&] { return finished_ >= mine; });
}

void FakeCompositor::RunJobs() {
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard lock(mutex_);
    // The queue is swapped out under the lock, so jobs run without holding it.
    jobs.swap(jobs_);
  }
  for (const auto& job : jobs) job();
  // The flush comes before finished_ is raised, so when Run returns, the clients have been sent
  // every event of the job.
  wl_display_flush_clients(display_);
  {
    std::lock_guard lock(mutex_);
    finished_ += jobs.size();
  }
  done_.notify_all();
}

FakeCompositor::Window* FakeCompositor::Find(int window) {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second;
}

void FakeCompositor::SendWindow(wl_resource* manager, Window& window) {
  wl_resource* handle = wl_resource_create(wl_resource_get_client(manager),
                                           &zwlr_foreign_toplevel_handle_v1_interface,
                                           wl_resource_get_version(manager), 0);
  if (handle == nullptr) return;
  wl_resource_set_implementation(handle, &kHandleRequests, this,
                                 &FakeCompositorRequests::HandleGone);
  window.handles.push_back(handle);
  // The toplevel, title, app id, state and done are sent in this order; done closes the batch of
  // details.
  zwlr_foreign_toplevel_manager_v1_send_toplevel(manager, handle);
  zwlr_foreign_toplevel_handle_v1_send_title(handle, window.title.c_str());
  zwlr_foreign_toplevel_handle_v1_send_app_id(handle, window.appId.c_str());
  wl_array states;
  wl_array_init(&states);
  // The state array here holds only activated, or is empty.
  if (window.activated) {
    *static_cast<uint32_t*>(wl_array_add(&states, sizeof(uint32_t))) = kActivated;
  }
  zwlr_foreign_toplevel_handle_v1_send_state(handle, &states);
  wl_array_release(&states);
  zwlr_foreign_toplevel_handle_v1_send_done(handle);
}

void FakeCompositor::SendState(Window& window) {
  wl_array states;
  wl_array_init(&states);
  // Maximized too, as a desktop often says, to show that other states are passed over.
  *static_cast<uint32_t*>(wl_array_add(&states, sizeof(uint32_t))) =
      ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MAXIMIZED;
  if (window.activated) {
    *static_cast<uint32_t*>(wl_array_add(&states, sizeof(uint32_t))) = kActivated;
  }
  // Every client's handle of the window gets the state followed by done.
  for (wl_resource* handle : window.handles) {
    zwlr_foreign_toplevel_handle_v1_send_state(handle, &states);
    zwlr_foreign_toplevel_handle_v1_send_done(handle);
  }
  wl_array_release(&states);
}

int FakeCompositor::Open(const std::string& appId, const std::string& title, bool activated) {
  int number = 0;
  // number is written inside the job and is valid on return because Run waits for it. If the
  // server is not listening, Open returns 0.
  Run([&] {
    // The window starts inactive and is only marked active after the previous active window has
    // been cleared.
    auto* window = new Window{nextWindow_++, appId, title, false, {}};
    windows_[window->number] = window;
    number = window->number;
    if (activated) {
      if (Window* before = Find(activeWindow_)) {
        before->activated = false;
        SendState(*before);
      }
      window->activated = true;
      activeWindow_ = number;
    }
    for (wl_resource* manager : managerResources_) SendWindow(manager, *window);
  });
  return number;
}

void FakeCompositor::Activate(int number) {
  Run([&] {
    Window* window = Find(number);
    if (window == nullptr) return;
    // Only a different window is deactivated; activating the active window again just resends its
    // state.
    if (Window* before = Find(activeWindow_); before != nullptr && before != window) {
      before->activated = false;
      SendState(*before);
    }
    window->activated = true;
    activeWindow_ = number;
    SendState(*window);
  });
}

void FakeCompositor::Rename(int number, const std::string& appId) {
  Run([&] {
    Window* window = Find(number);
    if (window == nullptr) return;
    window->appId = appId;
    for (wl_resource* handle : window->handles) {
      // Each handle gets the new app id followed by done.
      zwlr_foreign_toplevel_handle_v1_send_app_id(handle, appId.c_str());
      zwlr_foreign_toplevel_handle_v1_send_done(handle);
    }
  });
}

void FakeCompositor::SendStateBytes(int number, const std::vector<uint8_t>& bytes) {
  Run([&] {
    Window* window = Find(number);
    if (window == nullptr) return;
    wl_array states;
    wl_array_init(&states);
    // The bytes go into the state array unchanged, so a test chooses exactly what the client
    // receives; an empty vector sends an empty array.
    if (!bytes.empty())
      std::memcpy(wl_array_add(&states, bytes.size()), bytes.data(), bytes.size());
    for (wl_resource* handle : window->handles) {
      zwlr_foreign_toplevel_handle_v1_send_state(handle, &states);
      zwlr_foreign_toplevel_handle_v1_send_done(handle);
    }
    wl_array_release(&states);
  });
}

void FakeCompositor::Close(int number) {
  Run([&] {
    Window* window = Find(number);
    if (window == nullptr) return;
    // Each handle lives on until its client destroys it, no longer naming a window.
    for (wl_resource* handle : window->handles) zwlr_foreign_toplevel_handle_v1_send_closed(handle);
    // The list is cleared, so HandleGone later finds these handles under no window.
    window->handles.clear();
    if (activeWindow_ == number) activeWindow_ = 0;
    windows_.erase(number);
    delete window;
  });
}

void FakeCompositor::Finish() {
  Run([&] {
    // Managers get finished but stay in managerResources_ until their clients destroy them.
    for (wl_resource* manager : managerResources_) {
      zwlr_foreign_toplevel_manager_v1_send_finished(manager);
    }
  });
}

void FakeCompositor::Stop() {
  if (!listening_ || stopped_) return;
  // Termination is posted as a job, so wl_display_run returns after it. stopped_ is set only
  // afterwards, because Run refuses jobs once it is set.
  Run([&] { wl_display_terminate(display_); });
  stopped_ = true;
  thread_.join();
  // The thread has been joined, so the event source, the clients and the display are torn down
  // from the test thread with no loop running.
  wl_event_source_remove(wake_);
  wl_display_destroy_clients(display_);
  wl_display_destroy(display_);
  display_ = nullptr;
}

}  // namespace raderu::test
