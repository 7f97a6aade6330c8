/*
 * Runs posted groups on one thread, one at a time, in the order Post queued them. Post, Stop and
 * Run share the queue and the stopping flag under one mutex, and changed_ wakes Run. Run moves a
 * group out under the lock but calls it unlocked, so a running group may Post or Stop without
 * deadlock.
 */
#include "device/KeyboardWorker.h"

namespace raderu {

KeyboardWorker::KeyboardWorker() : thread_([this] { Run(); }) {}

KeyboardWorker::~KeyboardWorker() {
  Stop();
}

bool KeyboardWorker::Post(std::function<void()> group) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    queue_.push_back(std::move(group));
  }
  changed_.notify_one();
  return true;
}

bool KeyboardWorker::OnWorkerThread() const {
  return std::this_thread::get_id() == thread_.get_id();
}

void KeyboardWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_one();
  // A group that stops the worker from its own thread cannot wait for itself.
  if (thread_.joinable() && !OnWorkerThread()) thread_.join();
}

bool KeyboardWorker::Stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void KeyboardWorker::Run() {
  for (;;) {
    std::function<void()> group;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Checked before the queue: once stopping is set, Run returns even if groups are still
      // queued.
      if (stopping_) return;
      group = std::move(queue_.front());
      queue_.pop_front();
    }
    group();
  }
}

}  // namespace raderu
