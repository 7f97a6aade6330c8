#pragma once
// The hotplug watch where the system gives no events: wakes the backend every period.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "hid/Transport.h"

namespace zurazid::hid {

class TimerWatch final : public HotplugWatch {
 public:
  explicit TimerWatch(std::chrono::milliseconds period) : period_(period) {}
  void Wait() override {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, period_, [this] { return interrupted_; });
  }
  void Interrupt() override {
    {
      std::lock_guard lock(mutex_);
      interrupted_ = true;
    }
    wake_.notify_all();
  }

 private:
  const std::chrono::milliseconds period_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool interrupted_ = false;
};

}  // namespace zurazid::hid
