#pragma once
// A connection of this program's own to the Wayland compositor, apart from the one the window
// toolkit may hold: the socket named by WAYLAND_DISPLAY, the globals the compositor announces,
// and reading that never waits longer than it is told (a compositor that stopped answering
// cannot hang the program or radeructl).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_interface;
struct wl_registry;

namespace raderu {

class WaylandConnection {
 public:
  struct Global {
    uint32_t name = 0;
    std::string interface;
    uint32_t version = 0;
  };

  // Connects to `display` (a socket name in `runtimeFolder`, or an absolute path) and reads
  // the announced globals, within timeoutMs. Nothing when no compositor answers in time.
  static std::unique_ptr<WaylandConnection> Open(const char* display, const char* runtimeFolder,
                                                 int timeoutMs);
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  // The announced global of this interface; nothing when the compositor has none.
  const Global* Find(const std::string& interface) const;
  // Binds a global announced under `name`; the proxy belongs to the caller.
  void* Bind(uint32_t name, const wl_interface* interface, uint32_t version);

  int Fd() const;
  // Handles what has arrived, waiting at most timeoutMs for something to arrive. -1 when the
  // connection has ended (the compositor went away or called this client wrong).
  int ReadAndDispatch(int timeoutMs);
  // Until the compositor has answered everything sent so far; false after timeoutMs or when
  // the connection ended.
  bool Roundtrip(int timeoutMs);
  // Sends what is waiting to be sent.
  void Flush();
  bool Ended() const { return ended_; }

 private:
  explicit WaylandConnection(wl_display* display);

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  std::vector<Global> globals_;
  bool ended_ = false;

  friend struct WaylandRegistryEvents;
};

// The compositor's socket for a WAYLAND_DISPLAY value: absolute as it is, otherwise in the
// runtime folder; empty when there is none or it is too long for a socket address.
std::string WaylandSocketPath(const char* display, const char* runtimeFolder);

}  // namespace raderu
