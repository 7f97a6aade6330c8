#pragma once
// The requests made through the entry points (the program's "unit ids"), shared by the
// backends. Thread-safe; callbacks are never called under its lock: callers take a copy
// of the listeners and call them afterwards.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "Units.h"

namespace zurazid {

enum class RequestKind {
  kRead,      // RequestAsyncRead: data and presence events of the unit
  kStatus,    // RequestStatusWrite: no events
  kPresence,  // RequestGetDeviceCount with a callback: presence events only
};

struct Listener {
  ZurazidCallback callback;
  uint32_t tag;
};

struct PresenceChange {
  Listener listener;
  UsagePair unit;
  int32_t count;
};

class RequestTable {
 public:
  // A new request; `count` is the keyboard count its presence events start from.
  int32_t Add(RequestKind kind, UsagePair unit, ZurazidCallback callback, uint32_t tag,
              int32_t count);
  bool Remove(int32_t id);
  int32_t RemoveAll(ZurazidCallback callback);
  void Clear();

  // Listeners of the data events of a unit.
  std::vector<Listener> Readers(UsagePair unit) const;
  // Units that have at least one read request.
  std::vector<UsagePair> UnitsRead() const;
  // Requests that receive presence events and whose unit's count differs from the count
  // they last heard, with that new count; each is marked as having heard it.
  std::vector<PresenceChange> TakePresenceChanges(const std::function<int32_t(UsagePair)>& countOf);

 private:
  struct Request {
    RequestKind kind;
    UsagePair unit;
    Listener listener;
    int32_t heardCount;
  };
  mutable std::mutex mutex_;
  std::map<int32_t, Request> requests_;
  int32_t nextId_ = 1;
};

// Event delivery: builds the event records on the stack and calls the listener.
void DeliverData(const Listener& listener, const uint8_t* data, uint32_t length,
                 const ZurazidUnitState* unit);
void DeliverPresence(const Listener& listener, int32_t count);

}  // namespace zurazid
