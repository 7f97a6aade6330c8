/*
 * Checks how QtWindowLink hands a message and two parameters to a handler on the thread that owns
 * a QObject window. The fixture's handler records each delivery and whether it ran on that thread,
 * and answers message plus wParam, so a Send's result shows the handler produced it. The test's
 * own thread owns the window, so queued work runs only while it turns its event loop.
 */
#include "platform/qt/QtWindowLink.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace raderu {
namespace {

struct Delivery {
  uint32_t message;
  uint32_t wParam;
  intptr_t lParam;
  bool onWindowThread;
};

class WindowLinkTest : public testing::Test {
 protected:
  // window is declared before link, so it exists when link takes its pointer, and the handler
  // reaches deliveries and window through this.
  WindowLinkTest()
      : window(std::make_unique<QObject>()),
        link(window.get(), [this](uint32_t m, uint32_t w, intptr_t l) {
          deliveries.push_back({m, w, l, QThread::currentThread() == window->thread()});
          return static_cast<intptr_t>(m + w);
        }) {}

  std::unique_ptr<QObject> window;
  std::vector<Delivery> deliveries;
  QtWindowLink link;
};

TEST_F(WindowLinkTest, SendOnTheWindowThreadIsADirectCall) {
  // On the window's own thread the handler runs at once: 0x5452 + 1 gives 0x5453.
  EXPECT_EQ(link.Send(0x5452, 1, 2), 0x5453);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_TRUE(deliveries[0].onWindowThread);
}

TEST_F(WindowLinkTest, SendFromAnotherThreadRunsOnTheWindowThreadAndWaits) {
  std::atomic<intptr_t> result{-1};
  std::thread worker([&] { result = link.Send(0x4753, 5, 9); });
  // qWaitFor turns this thread's event loop, where the worker's message is handled; 0x4753 + 5
  // gives 0x4758.
  EXPECT_TRUE(QTest::qWaitFor([&] { return result != -1; }, 5000));
  worker.join();
  EXPECT_EQ(result, 0x4758);
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_TRUE(deliveries[0].onWindowThread);
  EXPECT_EQ(deliveries[0].lParam, 9);
}

// The window's thread is busy (here: waiting for the worker, as it waits for notification
// threads at the library's end): the worker's Send gives up after its limit instead of
// waiting for ever, and the message is still handled later.
TEST_F(WindowLinkTest, SendFromAnotherThreadWaitsAtMostItsLimit) {
  QtWindowLink bounded(
      window.get(),
      [this](uint32_t m, uint32_t w, intptr_t l) {
        deliveries.push_back({m, w, l, QThread::currentThread() == window->thread()});
        return static_cast<intptr_t>(m + w);
      },
      std::chrono::milliseconds(100));
  std::promise<intptr_t> sent;
  std::thread worker([&] { sent.set_value(bounded.Send(0x4753, 5, 9)); });
  std::future<intptr_t> result = sent.get_future();
  // wait_for blocks this thread without handling events, which keeps the window's thread busy
  // while the worker's Send lasts.
  const bool returned = result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // Only if Send did not return: turning the loop lets the message through so the worker can end
  // and join does not hang.
  if (!returned) (void)QTest::qWaitFor([&] { return !deliveries.empty(); }, 5000);  // frees it
  worker.join();
  ASSERT_TRUE(returned) << "Send waited for the busy window's thread";
  EXPECT_EQ(result.get(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return deliveries.size() == 1; }, 5000));
  EXPECT_TRUE(deliveries[0].onWindowThread);
}

TEST_F(WindowLinkTest, PostIsQueuedInOrder) {
  std::thread worker([&] {
    link.Post(0x28D1, 1178, 3);
    link.Post(0x28D1, 1179, 1);
  });
  worker.join();
  link.Post(0x5045, 0x4C4544, 0);
  // Even the Post made on the window's own thread is queued, not handled during Post.
  EXPECT_TRUE(deliveries.empty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return deliveries.size() == 3; }, 5000));
  EXPECT_EQ(deliveries[0].wParam, 1178u);
  EXPECT_EQ(deliveries[1].wParam, 1179u);
  EXPECT_EQ(deliveries[2].message, 0x5045u);
  for (const Delivery& d : deliveries) EXPECT_TRUE(d.onWindowThread);
}

TEST_F(WindowLinkTest, NothingReachesAWindowThatIsGone) {
  link.Post(0x28D1, 1178, 3);
  // Destroying the window drops the Post already queued; the later Send answers 0 without calling
  // the handler.
  window.reset();
  QTest::qWait(20);
  EXPECT_EQ(link.Send(0x5452, 1, 2), 0);
  link.Post(0x28D1, 1178, 3);
  QTest::qWait(20);
  EXPECT_TRUE(deliveries.empty());
}

}  // namespace
}  // namespace raderu
