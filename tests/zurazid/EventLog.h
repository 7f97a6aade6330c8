#pragma once
// Records what reaches a library callback. Callbacks carry no context, so the log is one
// for the process; each test clears it first.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "zurazid/Zurazid.h"

namespace zurazid::test {

struct EventCopy {
  uint32_t kind;
  uint32_t tag;
  uint32_t length;
  std::vector<uint8_t> data;       // data events: the report
  std::vector<uint8_t> lastInput;  // data events: the first two bytes of the unit's last input
  std::thread::id thread;
};

class EventLog {
 public:
  static EventLog& Instance() {
    static EventLog log;
    return log;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }
  void Add(EventCopy event) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
    }
    changed_.notify_all();
  }
  // The events matching `match`, once there are at least n of them (or after five seconds).
  std::vector<EventCopy> WaitFor(size_t n, const std::function<bool(const EventCopy&)>& match) {
    std::unique_lock lock(mutex_);
    std::vector<EventCopy> found;
    changed_.wait_for(lock, std::chrono::seconds(5), [&] {
      found.clear();
      for (const EventCopy& e : events_) {
        if (match(e)) found.push_back(e);
      }
      return found.size() >= n;
    });
    return found;
  }
  std::vector<EventCopy> Now() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<EventCopy> events_;
};

inline int32_t RecordEvent(const ZurazidEvent* event) {
  const ZurazidRequest& r = *event->request;
  EventCopy copy{event->kind, r.tag, r.length, {}, {}, std::this_thread::get_id()};
  if (event->kind == ZURAZID_EVENT_DATA) {
    copy.data.assign(r.data, r.data + r.length);
    if (r.unit != nullptr && r.unit->lastInput != nullptr) {
      copy.lastInput.assign(r.unit->lastInput, r.unit->lastInput + 2);
    }
  }
  EventLog::Instance().Add(std::move(copy));
  return 1;
}

inline auto WithTag(uint32_t kind, uint32_t tag) {
  return [kind, tag](const EventCopy& e) { return e.kind == kind && e.tag == tag; };
}

}  // namespace zurazid::test
