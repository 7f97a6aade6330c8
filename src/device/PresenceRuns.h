#pragma once
// Presence runs: each on a short-lived thread of its own, carried out one at a time and in
// the order started. A run takes a ticket when it starts and waits for its turn.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "device/ShortThreads.h"

namespace raderu {

class PresenceRuns {
 public:
  explicit PresenceRuns(std::function<void(int count)> run) : run_(std::move(run)) {}
  ~PresenceRuns() { threads_.WaitAll(); }

  void Start(int count);
  void WaitAll() { threads_.WaitAll(); }

 private:
  std::function<void(int)> run_;
  std::mutex mutex_;
  std::condition_variable turn_;
  uint64_t nextTicket_ = 0;
  uint64_t serving_ = 0;
  ShortThreads threads_;  // last: its destructor waits before the members above go
};

}  // namespace raderu
