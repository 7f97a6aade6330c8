#include "device/KeyboardWorker.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace raderu {
namespace {

// Groups run one at a time, in the order they were handed over, off the caller's thread.
TEST(KeyboardWorker, RunsGroupsInOrderOnItsOwnThread) {
  KeyboardWorker worker;
  std::mutex mutex;
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::promise<void> last;
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(worker.Post([&, i] {
      std::lock_guard lock(mutex);
      ran.push_back(i);
      threads.push_back(std::this_thread::get_id());
      if (i == 49) last.set_value();
    }));
  }
  last.get_future().wait();
  std::lock_guard lock(mutex);
  ASSERT_EQ(ran.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
  for (const auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_FALSE(worker.OnWorkerThread());
}

// Stop lets the group under way end, drops the waiting ones and refuses new ones: nothing
// runs after Stop has returned.
TEST(KeyboardWorker, StopFinishesTheGroupUnderWayAndDropsTheRest) {
  KeyboardWorker worker;
  std::promise<void> started;
  std::promise<void> release;
  std::atomic<bool> firstEnded{false};
  std::atomic<int> laterRan{0};
  worker.Post([&, gate = release.get_future().share()] {
    started.set_value();
    gate.wait();
    firstEnded = true;
  });
  for (int i = 0; i < 5; ++i) worker.Post([&] { ++laterRan; });
  started.get_future().wait();
  auto stopped = std::async(std::launch::async, [&] { worker.Stop(); });
  // Stop waits for the group under way.
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  release.set_value();
  stopped.get();
  EXPECT_TRUE(firstEnded);
  EXPECT_EQ(laterRan, 0);
  EXPECT_TRUE(worker.Stopping());
  EXPECT_FALSE(worker.Post([&] { ++laterRan; }));
  worker.Stop();  // a second stop does nothing
  EXPECT_EQ(laterRan, 0);
}

TEST(KeyboardWorker, KnowsItsOwnThread) {
  KeyboardWorker worker;
  std::promise<bool> inside;
  worker.Post([&] { inside.set_value(worker.OnWorkerThread()); });
  EXPECT_TRUE(inside.get_future().get());
}

}  // namespace
}  // namespace raderu
