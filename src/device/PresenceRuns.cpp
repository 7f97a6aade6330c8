/*
 * Serialises presence runs by ticket. Start draws the next ticket under the lock, and each thread
 * waits until serving_ equals it, calls run_, then advances serving_ and wakes the others.
 */
#include "device/PresenceRuns.h"

namespace raderu {

void PresenceRuns::Start(int count) {
  uint64_t ticket;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
  }
  threads_.Run([this, ticket, count] {
    {
      std::unique_lock lock(mutex_);
      turn_.wait(lock, [&] { return serving_ == ticket; });
    }
    run_(count);
    {
      std::lock_guard lock(mutex_);
      ++serving_;
    }
    turn_.notify_all();
  });
}

}  // namespace raderu
