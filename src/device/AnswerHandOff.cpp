/*
 * Hands one answer from the library's callback thread to the transaction waiting for it, all under
 * one mutex: Expect arms a target buffer, Deliver copies into it and raises the flag, Wait
 * consumes the flag, and StopWaiting disarms the hand-off so that later answers are dropped.
 */
#include "device/AnswerHandOff.h"

#include <algorithm>

namespace raderu {

void AnswerHandOff::Expect(std::span<uint8_t> target) {
  std::lock_guard lock(mutex_);
  answerTarget_ = target.data();
  answerCapacity_ = static_cast<uint32_t>(target.size());
  answerLength_ = 0;
  eventSet_ = false;
  awaitingAnswer_ = true;
}

void AnswerHandOff::StopWaiting() {
  std::lock_guard lock(mutex_);
  awaitingAnswer_ = false;
}

std::optional<uint32_t> AnswerHandOff::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate form copes with spurious wake-ups, and it also returns at once when Deliver ran
  // before Wait began, since eventSet_ is already true. A time-out leaves awaitingAnswer_ set, so
  // the caller calls StopWaiting.
  if (!answerEvent_.wait_for(lock, timeout, [this] { return eventSet_; })) return std::nullopt;
  // Clearing the flag makes the event auto-reset: one delivery satisfies exactly one Wait.
  eventSet_ = false;
  return answerLength_;
}

bool AnswerHandOff::Deliver(const uint8_t* data, uint32_t size) {
  {
    std::lock_guard lock(mutex_);
    if (!awaitingAnswer_) return false;
    // Bytes beyond the armed capacity are cut off. For example, 80 bytes into a 64-byte target
    // copies 64 and reports 64.
    const uint32_t n = std::min(size, answerCapacity_);
    std::copy_n(data, n, answerTarget_);
    answerLength_ = n;
    awaitingAnswer_ = false;
    eventSet_ = true;
  }
  // Notifies after the lock is released, so the woken waiter does not block on a held mutex.
  answerEvent_.notify_one();
  return true;
}

}  // namespace raderu
