#include "device/PresenceRuns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

namespace raderu {
namespace {

// The first run holds the line until every run has been started, so all the others are
// queued at once; they must still run one at a time, in the order started.
TEST(PresenceRuns, OneAtATimeInTheOrderStarted) {
  std::promise<void> allStarted;
  std::shared_future<void> gate = allStarted.get_future().share();
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> running{0};
  std::atomic<int> mostAtOnce{0};
  {
    PresenceRuns runs([&](int count) {
      const int now = ++running;
      int seen = mostAtOnce.load();
      while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
      }
      if (count == 0) gate.wait();
      {
        std::lock_guard lock(mutex);
        order.push_back(count);
      }
      --running;
    });
    for (int i = 0; i < 30; ++i) runs.Start(i);
    allStarted.set_value();
  }  // the destructor waits for every run
  std::vector<int> expected(30);
  for (int i = 0; i < 30; ++i) expected[i] = i;
  EXPECT_EQ(order, expected);
  EXPECT_EQ(mostAtOnce.load(), 1);
}

}  // namespace
}  // namespace raderu
