#pragma once
// A Wayland compositor of the tests' own, small enough to script: it listens on a socket in a
// private folder, announces the wlr foreign-toplevel manager (or not), and sends the events a
// desktop would as windows open, get activated and close. It runs on a thread of its own, so
// a client in the test's thread may wait for its answers; every call here is carried out on
// that thread and has been sent when it returns.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct wl_client;
struct wl_display;
struct wl_event_source;
struct wl_resource;

namespace raderu::test {

class FakeCompositor {
 public:
  // Listens on `socket` (a path); without `announceManager` the manager global is left out.
  explicit FakeCompositor(std::filesystem::path socket, bool announceManager = true);
  ~FakeCompositor();
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  bool Listening() const { return listening_; }

  // A window opens: toplevel, title, app_id, state and done to every client. Its number.
  int Open(const std::string& appId, const std::string& title = "window", bool activated = false);
  // The window gets the focus: the one that had it loses it first (state, done), then this
  // one is activated (state, done), as a desktop's focus change reads.
  void Activate(int window);
  // A new app id for the window, then done.
  void Rename(int window, const std::string& appId);
  // The raw bytes of a state array, then done: for input no desktop should send.
  void SendStateBytes(int window, const std::vector<uint8_t>& bytes);
  void Close(int window);
  // The manager's `finished` to every client: no more toplevels come.
  void Finish();
  // The compositor goes away: every client's socket is closed.
  void Stop();

  // Clients that have bound the manager and not let it go.
  int Managers() const { return managers_.load(); }
  // Toplevel handles the clients have destroyed (their `destroy` request).
  int HandlesDestroyed() const { return handlesDestroyed_.load(); }

  struct Window;
  struct Resources;

 private:
  void Run(const std::function<void()>& job);
  void RunJobs();
  void SendWindow(wl_resource* manager, Window& window);
  void SendState(Window& window);
  Window* Find(int window);

  wl_display* display_ = nullptr;
  wl_event_source* wake_ = nullptr;
  int wakeFd_ = -1;
  std::thread thread_;
  bool listening_ = false;
  bool stopped_ = false;

  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::function<void()>> jobs_;
  uint64_t posted_ = 0;
  uint64_t finished_ = 0;

  // Only on the compositor's thread.
  std::vector<wl_resource*> managerResources_;
  std::map<int, Window*> windows_;
  int nextWindow_ = 1;
  int activeWindow_ = 0;
  std::atomic<int> managers_{0};
  std::atomic<int> handlesDestroyed_{0};

  friend struct FakeCompositorRequests;
};

}  // namespace raderu::test
