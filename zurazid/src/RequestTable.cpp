/*
 * Keeps every request in a map keyed by a positive id, guarded by one mutex. The queries copy
 * listeners or units out, so callers run callbacks after the lock is released. Presence events
 * fire only on change: each request stores the count it last heard, and TakePresenceChanges
 * reports and updates it under the same lock, so two rescans cannot both report one change.
 */
#include "RequestTable.h"

#include <algorithm>

namespace zurazid {

int32_t RequestTable::Add(RequestKind kind, UsagePair unit, ZurazidCallback callback, uint32_t tag,
                          int32_t count) {
  std::lock_guard lock(mutex_);
  const int32_t id = nextId_++;
  // After INT32_MAX has been handed out, the counter turns negative and restarts at 1.
  if (nextId_ <= 0) nextId_ = 1;  // ids stay positive: 0 means "no request" to the program
  requests_[id] = Request{kind, unit, Listener{callback, tag}, count};
  return id;
}

bool RequestTable::Remove(int32_t id) {
  std::lock_guard lock(mutex_);
  return requests_.erase(id) > 0;
}

int32_t RequestTable::RemoveAll(ZurazidCallback callback) {
  std::lock_guard lock(mutex_);
  // std::erase_if on a map returns the number of entries erased. That number is what
  // DeleteRequestFromHandle reports.
  return static_cast<int32_t>(std::erase_if(
      requests_, [callback](const auto& r) { return r.second.listener.callback == callback; }));
}

void RequestTable::Clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

std::vector<Listener> RequestTable::Readers(UsagePair unit) const {
  std::vector<Listener> readers;
  std::lock_guard lock(mutex_);
  for (const auto& [id, r] : requests_) {
    // Read requests without a callback are skipped.
    if (r.kind == RequestKind::kRead && r.unit == unit && r.listener.callback != nullptr) {
      readers.push_back(r.listener);
    }
  }
  return readers;
}

std::vector<UsagePair> RequestTable::UnitsRead() const {
  std::vector<UsagePair> units;
  std::lock_guard lock(mutex_);
  for (const auto& [id, r] : requests_) {
    // Linear search for duplicates: several read requests on one unit yield that unit once.
    if (r.kind == RequestKind::kRead &&
        std::find(units.begin(), units.end(), r.unit) == units.end()) {
      units.push_back(r.unit);
    }
  }
  return units;
}

std::vector<PresenceChange> RequestTable::TakePresenceChanges(
    const std::function<int32_t(UsagePair)>& countOf) {
  std::vector<PresenceChange> changes;
  std::lock_guard lock(mutex_);
  for (auto& [id, r] : requests_) {
    // Read and presence requests get presence events; status requests never do.
    if (r.kind == RequestKind::kStatus || r.listener.callback == nullptr) continue;
    const int32_t count = countOf(r.unit);
    // For example, heardCount 1 and a count of 0 now gives one event carrying 0. The next rescan
    // that still sees 0 gives none.
    if (count == r.heardCount) continue;
    r.heardCount = count;
    changes.push_back(PresenceChange{r.listener, r.unit, count});
  }
  return changes;
}

void DeliverData(const Listener& listener, const uint8_t* data, uint32_t length,
                 const ZurazidUnitState* unit) {
  // The records live on this stack frame, so their pointers are valid only while the callback
  // runs.
  const ZurazidRequest request{listener.tag, length, data, unit};
  const ZurazidEvent event{ZURAZID_EVENT_DATA, &request};
  listener.callback(&event);
}

void DeliverPresence(const Listener& listener, int32_t count) {
  // A presence event carries the count in the length field, with no data and no unit state.
  const ZurazidRequest request{listener.tag, static_cast<uint32_t>(count), nullptr, nullptr};
  const ZurazidEvent event{ZURAZID_EVENT_PRESENCE, &request};
  listener.callback(&event);
}

}  // namespace zurazid
