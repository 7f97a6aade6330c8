#pragma once
// CallOnThreadOf: runs `call` on the thread of `context` and returns its result, from any
// thread. On that thread itself the call is direct; from another, it is posted and the caller
// waits for it. The hand-back goes through a mutex and a condition variable of the caller's,
// rather than Qt's blocking connection, so that it is an ordering the thread checkers see.
// When `context` goes before the posted call runs, Qt drops the call and the caller gets a
// default result instead of waiting for good.
//
// The thread of `context` must never wait for the caller without its events running.
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace raderu {
namespace window_thread_call {

template <typename Result>
struct Waiter {
  std::mutex mutex;
  std::condition_variable changed;
  bool gone = false;  // the posted call has run, or was dropped unrun
  std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
};

// Goes with the posted call: when Qt destroys the call, run or not, the caller is woken. After
// that nothing here touches the waiter, which lives on the caller's stack.
template <typename Result>
class Release {
 public:
  explicit Release(Waiter<Result>* waiter) : waiter_(waiter) {}
  Release(Release&& other) noexcept : waiter_(std::exchange(other.waiter_, nullptr)) {}
  Release(const Release&) = delete;
  Release& operator=(const Release&) = delete;
  Release& operator=(Release&&) = delete;
  ~Release() {
    if (waiter_ == nullptr) return;
    std::lock_guard lock(waiter_->mutex);
    waiter_->gone = true;
    waiter_->changed.notify_all();
  }
  Waiter<Result>* Get() const { return waiter_; }

 private:
  Waiter<Result>* waiter_;
};

}  // namespace window_thread_call

template <typename Call>
auto CallOnThreadOf(QObject& context, Call call) -> std::invoke_result_t<Call&> {
  using Result = std::invoke_result_t<Call&>;
  using namespace window_thread_call;
  if (QThread::currentThread() == context.thread()) return call();
  Waiter<Result> waiter;
  QMetaObject::invokeMethod(
      &context,
      [release = Release<Result>(&waiter), call = std::move(call)]() mutable {
        if constexpr (std::is_void_v<Result>) {
          call();
        } else {
          Result value = call();
          std::lock_guard lock(release.Get()->mutex);
          release.Get()->result = std::move(value);
        }
      },
      Qt::QueuedConnection);
  std::unique_lock lock(waiter.mutex);
  waiter.changed.wait(lock, [&] { return waiter.gone; });
  if constexpr (!std::is_void_v<Result>) return waiter.result.value_or(Result{});
}

}  // namespace raderu
