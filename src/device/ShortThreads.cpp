#include "device/ShortThreads.h"

#include <thread>

namespace raderu {

void ShortThreads::Run(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    ++live_;
  }
  std::thread([this, work = std::move(work)]() mutable {
    work();
    // The task's captures go before the count does: once WaitAll has returned, nothing the
    // task held may still be destroyed on this thread.
    work = nullptr;
    // Notified under the lock: once WaitAll can see 0, this thread no longer touches us.
    std::lock_guard lock(mutex_);
    --live_;
    ended_.notify_all();
  }).detach();
}

void ShortThreads::WaitAll() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return live_ == 0; });
}

}  // namespace raderu
