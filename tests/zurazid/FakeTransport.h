#pragma once
// A transport that a test describes as data: the keyboards plugged in (enumeration entries
// and report descriptors per node), the reports they send, and the writes they got. Like
// hidraw, every open handle of a node gets a copy of every report of that node.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "hid/Transport.h"

namespace zurazid::test {

class FakeTransport final : public hid::Transport {
 public:
  struct Node {
    std::string path;
    std::vector<std::pair<uint16_t, uint16_t>> collections;  // usage page, usage
    std::vector<uint8_t> descriptor;                         // empty: unreadable
    int openError = 0;  // an error number: every open of the node fails with it
  };
  struct Write {
    std::string path;
    std::vector<uint8_t> bytes;
  };

  // The state stays with the test while the backend owns the transport.
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Node> nodes;
    std::map<std::string, std::vector<std::shared_ptr<std::deque<std::vector<uint8_t>>>>> queues;
    std::map<std::string, int> generation;  // bumped when a node goes: its handles are dead
    std::vector<Write> writes;
    int opens = 0;
    bool hotplugSignal = false;
    bool interrupted = false;
  };

  explicit FakeTransport(std::shared_ptr<State> state, bool hotplugEvents)
      : state_(std::move(state)), hotplugEvents_(hotplugEvents) {}

  std::vector<hid::DeviceEntry> Enumerate(uint16_t vendorId, uint16_t productId) override;
  std::unique_ptr<hid::DeviceHandle> Open(const std::string& path) override;
  int OpenError(const std::string& path) override;
  std::vector<uint8_t> ReportDescriptor(const std::string& path) override;
  std::unique_ptr<hid::HotplugWatch> WatchHotplug() override;

  // What a test does to the world.
  static void Plug(State& state, Node node);
  static void Unplug(State& state, const std::string& path);
  static void Input(State& state, const std::string& path, std::vector<uint8_t> report);
  static void SignalHotplug(State& state);
  static std::vector<Write> Writes(State& state);

 private:
  std::shared_ptr<State> state_;
  bool hotplugEvents_;
};

}  // namespace zurazid::test
