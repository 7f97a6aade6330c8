/*
 * Opens a Wayland client connection on a socket this code connects itself, keeps the globals the
 * compositor announces, and reads events with bounded waits. Open builds the connection, attaches
 * a registry listener that fills globals_, and runs one Roundtrip, so the first announcements are
 * in before Find or Bind is used. ReadAndDispatch is the only place that polls the socket, and
 * Roundtrip loops over it until a sync callback fires or its deadline passes. Once a libwayland
 * call fails, ended_ is set, and ReadAndDispatch and Flush stop using the display.
 */
#include "platform/desktop/WaylandConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace raderu {

namespace {

// More globals than any compositor announces; the rest are not kept.
constexpr std::size_t kMostGlobals = 512;

// Returns a connected close-on-exec stream socket, or -1 when the path is empty, leaves no room in
// sun_path for its terminating zero, or nothing accepts the connection.
int ConnectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Rounds down to whole milliseconds and clamps at zero, so a passed deadline gives 0 rather than a
// negative poll timeout, which poll would read as waiting forever.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

struct WaylandRegistryEvents {
  static void Global(void* data, wl_registry*, uint32_t name, const char* interface,
                     uint32_t version) {
    auto* connection = static_cast<WaylandConnection*>(data);
    // Announcements past kMostGlobals are dropped, so Find cannot see a global announced after the
    // 512th.
    if (interface == nullptr || connection->globals_.size() >= kMostGlobals) return;
    connection->globals_.push_back({name, interface, version});
  }
  static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
    auto& globals = static_cast<WaylandConnection*>(data)->globals_;
    std::erase_if(globals, [name](const WaylandConnection::Global& g) { return g.name == name; });
  }
};

namespace {
const wl_registry_listener kRegistryListener = {&WaylandRegistryEvents::Global,
                                                &WaylandRegistryEvents::GlobalRemove};
}  // namespace

std::string WaylandSocketPath(const char* display, const char* runtimeFolder) {
  if (display == nullptr || *display == '\0') return {};
  std::string path;
  if (display[0] == '/') {
    path = display;
  } else {
    if (runtimeFolder == nullptr || *runtimeFolder == '\0') return {};
    path = std::string(runtimeFolder) + "/" + display;
  }
  // Uses the same length limit as ConnectTo: a path of sizeof(sun_path) characters or more gives
  // empty, which ConnectTo then refuses.
  return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {}

WaylandConnection::~WaylandConnection() {
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

std::unique_ptr<WaylandConnection> WaylandConnection::Open(const char* display,
                                                           const char* runtimeFolder,
                                                           int timeoutMs) {
  // The socket is connected here, not by wl_display_connect: that one would take a
  // WAYLAND_SOCKET meant for the window toolkit.
  const int fd = ConnectTo(WaylandSocketPath(display, runtimeFolder));
  if (fd < 0) return nullptr;
  wl_display* wayland = wl_display_connect_to_fd(fd);
  // The fd is closed here only on failure; on success the display owns it and
  // wl_display_disconnect closes it.
  if (wayland == nullptr) {
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<WaylandConnection> connection(new WaylandConnection(wayland));
  connection->registry_ = wl_display_get_registry(wayland);
  // Returning null drops the unique_ptr, whose destructor disconnects the display.
  if (connection->registry_ == nullptr) return nullptr;
  wl_registry_add_listener(connection->registry_, &kRegistryListener, connection.get());
  // The sync answer comes after every announcement sent before it, so globals_ is complete on
  // success; a timeout or an ended connection gives null.
  if (!connection->Roundtrip(timeoutMs)) return nullptr;
  return connection;
}

const WaylandConnection::Global* WaylandConnection::Find(const std::string& interface) const {
  for (const Global& global : globals_) {
    if (global.interface == interface) return &global;
  }
  return nullptr;
}

void* WaylandConnection::Bind(uint32_t name, const wl_interface* interface, uint32_t version) {
  return wl_registry_bind(registry_, name, interface, version);
}

int WaylandConnection::Fd() const {
  return wl_display_get_fd(display_);
}

int WaylandConnection::ReadAndDispatch(int timeoutMs) {
  if (ended_) return -1;
  // Events already queued are handled first; reading waits until there are none.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) {
      ended_ = true;
      return -1;
    }
  }
  // EAGAIN means only that the socket buffer is full; the requests stay queued for a later flush,
  // so the connection is not ended.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display_);
    ended_ = true;
    return -1;
  }
  pollfd ready{Fd(), POLLIN, 0};
  int polled;
  do {
    polled = ::poll(&ready, 1, timeoutMs);
  } while (polled < 0 && errno == EINTR);
  // With 0 the wait ran out: the read is cancelled and 0 is returned with the connection still
  // usable, while a poll error ends it.
  if (polled <= 0) {
    wl_display_cancel_read(display_);
    if (polled < 0) ended_ = true;
    return polled;
  }
  // The compositor closing its end reads as an error here.
  if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
    ended_ = true;
    return -1;
  }
  return 1;
}

bool WaylandConnection::Roundtrip(int timeoutMs) {
  // Example: timeoutMs 500 puts the deadline 500 ms ahead; if earlier reads took 480 ms, the next
  // ReadAndDispatch waits at most 20.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool answered = false;
  wl_callback* callback = wl_display_sync(display_);
  if (callback == nullptr) return false;
  static const wl_callback_listener kDone = {
      [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
  wl_callback_add_listener(callback, &kDone, &answered);
  while (!answered) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0 || ReadAndDispatch(left) < 0) break;
  }
  wl_callback_destroy(callback);
  return answered;
}

void WaylandConnection::Flush() {
  if (!ended_ && wl_display_flush(display_) < 0 && errno != EAGAIN) ended_ = true;
}

}  // namespace raderu
