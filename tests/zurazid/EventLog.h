#pragma once
// Records what reaches a library callback.
#include <thread>
#include <vector>

#include "../support/Recording.h"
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

// Callbacks carry no context: one log for the process, cleared by each test first.
inline raderu::test::Recording<EventCopy>& Events() {
  static raderu::test::Recording<EventCopy> events;
  return events;
}

inline int32_t RecordEvent(const ZurazidEvent* event) {
  const ZurazidRequest& r = *event->request;
  EventCopy copy{event->kind, r.tag, r.length, {}, {}, std::this_thread::get_id()};
  if (event->kind == ZURAZID_EVENT_DATA) {
    copy.data.assign(r.data, r.data + r.length);
    if (r.unit != nullptr && r.unit->lastInput != nullptr) {
      copy.lastInput.assign(r.unit->lastInput, r.unit->lastInput + 2);
    }
  }
  Events().Add(std::move(copy));
  return 1;
}

inline auto WithTag(uint32_t kind, uint32_t tag) {
  return [kind, tag](const EventCopy& e) { return e.kind == kind && e.tag == tag; };
}

}  // namespace zurazid::test
