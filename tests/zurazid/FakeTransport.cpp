/*
 * Simulates HID device nodes for tests through one shared State, guarded by a single mutex and one
 * condition variable, which holds the plugged nodes, a generation counter per path, one input
 * queue per open handle, the recorded writes and the hotplug flags. Open gives each handle its own
 * queue and remembers the path's generation at that moment. Unplug raises that generation, which
 * makes every older handle fail, and Input copies a report into every queue open on the path. Each
 * change notifies the condition variable so that blocked Read and Wait calls check again. The
 * static helpers take the State directly, so a test can plug, unplug and feed devices while the
 * code under test holds handles.
 */
#include "FakeTransport.h"

#include <algorithm>
#include <cerrno>

namespace zurazid::test {
namespace {

using Queue = std::deque<std::vector<uint8_t>>;

class FakeHandle final : public hid::DeviceHandle {
 public:
  FakeHandle(std::shared_ptr<FakeTransport::State> state, std::string path,
             std::shared_ptr<Queue> queue, int generation)
      : state_(std::move(state)),
        path_(std::move(path)),
        queue_(std::move(queue)),
        generation_(generation) {}

  // Waits up to timeoutMs for a report or an unplug. It returns -1 once the handle is dead, 0 on
  // timeout, and otherwise the bytes copied. A report longer than capacity is cut short and its
  // tail is lost: a 10-byte report read into 8 bytes returns 8.
  int Read(uint8_t* buffer, size_t capacity, int timeoutMs) override {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return Dead() || !queue_->empty(); });
    if (Dead()) return -1;
    if (queue_->empty()) return 0;
    const std::vector<uint8_t> report = std::move(queue_->front());
    queue_->pop_front();
    const size_t n = std::min(capacity, report.size());
    std::copy_n(report.begin(), n, buffer);
    return static_cast<int>(n);
  }
  int Write(const uint8_t* data, size_t size) override {
    std::lock_guard lock(state_->mutex);
    if (Dead()) return -1;
    state_->writes.push_back({path_, std::vector<uint8_t>(data, data + size)});
    return static_cast<int>(size);
  }
  // Fails for a dead handle or for a buffer of under 2 bytes. Otherwise it sets only buffer[1] and
  // reports 2 bytes, leaving buffer[0] as the caller wrote it.
  int GetFeature(uint8_t* buffer, size_t size) override {
    std::lock_guard lock(state_->mutex);
    if (Dead() || size < 2) return -1;
    buffer[1] = 0x5A;
    return 2;
  }
  int SendFeature(const uint8_t* data, size_t size) override { return Write(data, size); }

 private:
  // A handle stays dead after an Unplug even if the same path is plugged again, because the new
  // generation never returns to the one captured at Open.
  bool Dead() const { return state_->generation[path_] != generation_; }
  std::shared_ptr<FakeTransport::State> state_;
  std::string path_;
  std::shared_ptr<Queue> queue_;
  int generation_;
};

class FakeWatch final : public hid::HotplugWatch {
 public:
  explicit FakeWatch(std::shared_ptr<FakeTransport::State> state) : state_(std::move(state)) {}
  // Only hotplugSignal is cleared on waking; interrupted stays set, so after Interrupt every later
  // Wait returns at once.
  void Wait() override {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->hotplugSignal || state_->interrupted; });
    state_->hotplugSignal = false;
  }
  void Interrupt() override {
    {
      std::lock_guard lock(state_->mutex);
      state_->interrupted = true;
    }
    state_->changed.notify_all();
  }

 private:
  std::shared_ptr<FakeTransport::State> state_;
};

}  // namespace

// One entry is made per (page, usage) collection of each node, so a node with two collections is
// listed twice under the same path. The ids are the ones queried, not stored ones.
std::vector<hid::DeviceEntry> FakeTransport::Enumerate(uint16_t vendorId, uint16_t productId) {
  std::lock_guard lock(state_->mutex);
  std::vector<hid::DeviceEntry> entries;
  for (const Node& node : state_->nodes) {
    for (const auto& [page, usage] : node.collections) {
      entries.push_back({node.path, vendorId, productId, page, usage, 1});
    }
  }
  return entries;
}

// Fails when no plugged node has this path or its openError is nonzero; only successful opens are
// counted.
std::unique_ptr<hid::DeviceHandle> FakeTransport::Open(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  const bool openable = std::any_of(state_->nodes.begin(), state_->nodes.end(), [&](const Node& n) {
    return n.path == path && n.openError == 0;
  });
  if (!openable) return nullptr;
  ++state_->opens;
  auto queue = std::make_shared<Queue>();
  state_->queues[path].push_back(queue);
  return std::make_unique<FakeHandle>(state_, path, queue, state_->generation[path]);
}

int FakeTransport::OpenError(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  for (const Node& node : state_->nodes) {
    if (node.path == path) return node.openError;
  }
  // A path with no plugged node reports ENOENT.
  return ENOENT;
}

std::vector<uint8_t> FakeTransport::ReportDescriptor(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  for (const Node& node : state_->nodes) {
    if (node.path == path) return node.descriptor;
  }
  return {};
}

std::unique_ptr<hid::HotplugWatch> FakeTransport::WatchHotplug() {
  // Returns null when hotplugEvents_ is false, so tests can run the library without hotplug
  // support.
  if (!hotplugEvents_) return nullptr;
  return std::make_unique<FakeWatch>(state_);
}

void FakeTransport::Plug(State& state, Node node) {
  std::lock_guard lock(state.mutex);
  state.nodes.push_back(std::move(node));
}

void FakeTransport::Unplug(State& state, const std::string& path) {
  {
    std::lock_guard lock(state.mutex);
    std::erase_if(state.nodes, [&](const Node& n) { return n.path == path; });
    ++state.generation[path];
    // Handles still hold their own shared_ptr to their queue, so dropping the list here frees no
    // queue they are still reading.
    state.queues.erase(path);
  }
  state.changed.notify_all();
}

void FakeTransport::Input(State& state, const std::string& path, std::vector<uint8_t> report) {
  {
    std::lock_guard lock(state.mutex);
    for (auto& queue : state.queues[path]) queue->push_back(report);
  }
  state.changed.notify_all();
}

void FakeTransport::SignalHotplug(State& state) {
  {
    std::lock_guard lock(state.mutex);
    state.hotplugSignal = true;
  }
  state.changed.notify_all();
}

// Returns a copy taken under the lock, so the caller can inspect it while handles keep writing.
std::vector<FakeTransport::Write> FakeTransport::Writes(State& state) {
  std::lock_guard lock(state.mutex);
  return state.writes;
}

}  // namespace zurazid::test
