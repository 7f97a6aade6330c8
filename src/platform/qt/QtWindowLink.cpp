/*
 * Routes messages to a window's dispatch function: on the window's thread the function runs
 * directly; otherwise the call is queued on the window's event loop, and Send waits on a
 * PendingSend until the result arrives or the limit runs out.
 */
#include "platform/qt/QtWindowLink.h"

#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace raderu {
namespace {

// What a waiting sender and the window's thread share; it outlives whichever side is later.
struct PendingSend {
  std::mutex mutex;
  std::condition_variable handled;
  bool done = false;
  intptr_t result = 0;
};

}  // namespace

QtWindowLink::QtWindowLink(QObject* window, Dispatch dispatch, std::chrono::milliseconds sendLimit)
    : window_(window), dispatch_(std::move(dispatch)), sendLimit_(sendLimit) {}

intptr_t QtWindowLink::Send(uint32_t message, uint32_t wParam, intptr_t lParam) {
  QObject* window = window_.data();
  if (window == nullptr) return 0;
  if (window->thread() == QThread::currentThread()) return dispatch_(message, wParam, lParam);
  // Shared ownership lets the queued call write its result even after Send has timed out and
  // returned.
  auto pending = std::make_shared<PendingSend>();
  QMetaObject::invokeMethod(
      window,
      [pending, dispatch = dispatch_, message, wParam, lParam] {
        const intptr_t result = dispatch(message, wParam, lParam);
        {
          std::lock_guard lock(pending->mutex);
          pending->result = result;
          pending->done = true;
        }
        pending->handled.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(pending->mutex);
  if (!pending->handled.wait_for(lock, sendLimit_, [&] { return pending->done; })) return 0;
  return pending->result;
}

void QtWindowLink::Post(uint32_t message, uint32_t wParam, intptr_t lParam) {
  QObject* window = window_.data();
  if (window == nullptr) return;
  QMetaObject::invokeMethod(
      window,
      [dispatch = dispatch_, message, wParam, lParam] { dispatch(message, wParam, lParam); },
      Qt::QueuedConnection);
}

}  // namespace raderu
