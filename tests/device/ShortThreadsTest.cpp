#include "device/ShortThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace raderu {
namespace {

// What a task's capture points at; freed as soon as WaitAll has returned.
struct Owner {
  std::atomic<bool> captureGone{false};
};

// A capture whose destructor is slow and then writes into its owner: if it ran after the
// task had been counted as ended, WaitAll would return first and the write would land in
// freed memory (AddressSanitizer reports it; without it the flag below is still false).
struct SlowCapture {
  Owner* owner;
  explicit SlowCapture(Owner* o) : owner(o) {}
  ~SlowCapture() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // widens the window
    owner->captureGone = true;
  }
};

TEST(ShortThreads, CapturesAreGoneWhenWaitAllReturns) {
  for (int round = 0; round < 3; ++round) {
    auto owner = std::make_unique<Owner>();
    ShortThreads threads;
    std::promise<void> released;
    {
      auto capture = std::make_shared<SlowCapture>(owner.get());
      threads.Run([capture, done = released.get_future().share()] { done.wait(); });
    }  // from here on only the task holds the capture
    released.set_value();
    threads.WaitAll();
    EXPECT_TRUE(owner->captureGone.load()) << "round " << round;
    owner.reset();
  }
}

}  // namespace
}  // namespace raderu
