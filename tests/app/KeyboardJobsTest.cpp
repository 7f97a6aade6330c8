// The windows' side of the keyboard worker, without a keyboard: jobs in order off the
// window's thread, input held behind them, and the stop.
#include "app/KeyboardJobs.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <future>
#include <string>
#include <vector>

namespace raderu {
namespace {

constexpr int kWaitMs = 10000;

class KeyboardJobsTest : public testing::Test {
 protected:
  KeyboardWorker worker;
  KeyboardJobs jobs{worker};
  std::vector<std::string> order;  // on the window's thread only, or with the worker stopped
};

// Work runs on the worker, `then` on the window's thread with the work's result; the next
// job starts only after the previous one's `then`, so it sees what that left.
TEST_F(KeyboardJobsTest, JobsRunInOrderWithTheirResultsOnTheWindowsThread) {
  QSignalSpy finished(&jobs, &KeyboardJobs::Finished);
  std::atomic<bool> offWindowThread{true};
  QThread* windowThread = QThread::currentThread();
  for (int i = 0; i < 3; ++i) {
    jobs.Run(
        KeyboardJob::kLighting,
        [&, i] {
          if (QThread::currentThread() == windowThread) offWindowThread = false;
          return 10 + i;
        },
        [&, i](int result) {
          EXPECT_EQ(QThread::currentThread(), windowThread);
          order.push_back("then " + std::to_string(i) + "=" + std::to_string(result));
        });
  }
  EXPECT_TRUE(jobs.Busy());
  ASSERT_TRUE(jobs.WaitUntilIdle(kWaitMs));
  EXPECT_TRUE(offWindowThread);
  EXPECT_EQ(order, (std::vector<std::string>{"then 0=10", "then 1=11", "then 2=12"}));
  ASSERT_EQ(finished.count(), 3);
  EXPECT_EQ(finished[2][1].toInt(), 12);
}

// Held input waits for the jobs asked for before it; the jobs it asks for then run before
// those asked for after it.
TEST_F(KeyboardJobsTest, HeldInputRunsInItsTurnAndItsJobsGoFirst) {
  EXPECT_FALSE(jobs.Hold([] {}));  // nothing under way: the caller goes on at once
  std::promise<void> release;
  auto gate = release.get_future().share();
  jobs.Run(
      KeyboardJob::kApply,
      [gate] {
        gate.wait();
        return 1;
      },
      [&](int) { order.push_back("apply"); });
  ASSERT_TRUE(jobs.Hold([&] {
    order.push_back("input");
    jobs.Run(
        KeyboardJob::kLighting, [] { return 0; }, [&](int) { order.push_back("input's job"); });
  }));
  jobs.Run(
      KeyboardJob::kReadBack, [] { return 0; }, [&](int) { order.push_back("read-back"); });
  QTest::qWait(20);
  EXPECT_TRUE(order.empty());  // the window's thread ran on; nothing has run yet
  release.set_value();
  ASSERT_TRUE(jobs.WaitUntilIdle(kWaitMs));
  EXPECT_EQ(order, (std::vector<std::string>{"apply", "input", "input's job", "read-back"}));
}

// Two held inputs that each hold again when run do not hold each other forever.
TEST_F(KeyboardJobsTest, HeldInputThatAsksToBeHeldAgainRunsAtOnce) {
  std::promise<void> release;
  auto gate = release.get_future().share();
  jobs.Run(KeyboardJob::kLighting, [gate] {
    gate.wait();
    return 0;
  });
  std::function<void(std::string)> click = [&](std::string name) {
    if (jobs.Hold([&, name] { click(name); })) return;
    order.push_back(name);
  };
  click("a");
  click("b");
  release.set_value();
  ASSERT_TRUE(jobs.WaitUntilIdle(kWaitMs));
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

// The stop lets the job out finish (its `then` still runs), drops what waits and refuses new
// jobs; the window's events run meanwhile.
TEST_F(KeyboardJobsTest, StopFinishesTheJobOutAndDropsTheRest) {
  std::promise<void> release;
  auto gate = release.get_future().share();
  std::atomic<int> worked{0};
  jobs.Run(
      KeyboardJob::kApply,
      [&, gate] {
        gate.wait();
        return ++worked;
      },
      [&](int) { order.push_back("apply"); });
  jobs.Run(
      KeyboardJob::kLighting, [&] { return ++worked; }, [&](int) { order.push_back("late"); });
  jobs.Hold([&] { order.push_back("held"); });
  EXPECT_TRUE(jobs.Pending(KeyboardJob::kLighting));
  bool windowRan = false;
  QTimer::singleShot(10, [&] {
    windowRan = true;
    release.set_value();
  });
  jobs.Stop();
  EXPECT_TRUE(windowRan);
  EXPECT_EQ(worked, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"apply"}));
  EXPECT_FALSE(jobs.Busy());
  EXPECT_FALSE(jobs.Run(KeyboardJob::kLighting, [&] { return ++worked; }));
  EXPECT_TRUE(jobs.Hold([&] { order.push_back("after"); }));  // dropped
  jobs.Stop();
  QTest::qWait(20);
  EXPECT_EQ(worked, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"apply"}));
}

// The program's end refuses at once what is queued and what comes; the job out goes on.
TEST_F(KeyboardJobsTest, RefuseDropsWhatWaitsButLetsTheJobOutFinish) {
  std::promise<void> release;
  auto gate = release.get_future().share();
  std::atomic<int> worked{0};
  jobs.Run(
      KeyboardJob::kApply,
      [&, gate] {
        gate.wait();
        return ++worked;
      },
      [&](int) { order.push_back("apply"); });
  jobs.Run(KeyboardJob::kLighting, [&] { return ++worked; });
  jobs.Refuse();
  EXPECT_FALSE(jobs.Run(KeyboardJob::kLighting, [&] { return ++worked; }));
  EXPECT_TRUE(jobs.Busy());  // the job out
  release.set_value();
  ASSERT_TRUE(jobs.WaitUntilIdle(kWaitMs));
  EXPECT_EQ(worked, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"apply"}));
}

}  // namespace
}  // namespace raderu
