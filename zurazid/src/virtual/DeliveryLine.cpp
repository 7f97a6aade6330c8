/*
 * Runs posted work on one worker thread. Work is kept in a map keyed by due time and then a
 * sequence number, so the earliest work runs first and work due at the same moment runs in the
 * order it was posted; Post uses time_point::min so its work is due at once. The mutex guards the
 * queue and the flags, and it is released while work runs, so work can post more work.
 */
#include "virtual/DeliveryLine.h"

namespace zurazid::vkb {

// thread_ is declared last, so the mutex, the condition variables and the queue exist before Run
// starts using them.
DeliveryLine::DeliveryLine() : thread_([this] { Run(); }) {}

DeliveryLine::~DeliveryLine() {
  Stop();
}

void DeliveryLine::PostAt(Clock::time_point due, Work work) {
  {
    std::lock_guard lock(mutex_);
    // After Stop, anything posted is dropped without running.
    if (stop_) return;
    queue_.emplace(std::make_pair(due, nextSeq_++), std::move(work));
  }
  wake_.notify_one();
}

bool DeliveryLine::WaitIdle(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return idle_.wait_until(lock, deadline,
                          [this] { return stop_ || (queue_.empty() && !running_); });
}

void DeliveryLine::Stop() {
  {
    std::lock_guard lock(mutex_);
    // A second Stop, after the thread has been joined, returns here.
    if (stop_ && !thread_.joinable()) return;
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_one();
  idle_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DeliveryLine::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    if (stop_) return;
    if (queue_.empty()) {
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    auto first = queue_.begin();
    const auto due = first->first.first;
    // The wait ends when the first item falls due, or earlier when a post notifies; the loop then
    // looks again at the queue, since the new work may be due sooner.
    if (due > Clock::now()) {
      wake_.wait_until(lock, due);
      continue;
    }
    Work work = std::move(first->second);
    queue_.erase(first);
    running_ = true;
    lock.unlock();
    work();
    lock.lock();
    running_ = false;
  }
}

}  // namespace zurazid::vkb
