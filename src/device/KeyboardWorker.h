#pragma once
// KeyboardWorker: the one thread on which the windows' keyboard transactions run. Groups run
// one after another in the order they were handed over, so a command 1 ... command 2 group is
// never interleaved with another; a keyboard that stops answering holds up only this thread,
// never the window's.
//
// Stop() lets the group under way finish, drops the ones still waiting and refuses new ones:
// after it returns nothing more reaches the keyboard through this worker.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace raderu {

class KeyboardWorker {
 public:
  KeyboardWorker();
  // Stops and joins (see Stop).
  ~KeyboardWorker();
  KeyboardWorker(const KeyboardWorker&) = delete;
  KeyboardWorker& operator=(const KeyboardWorker&) = delete;

  // Queues `group` behind the ones handed over before. False, and nothing queued, once the
  // worker is stopping.
  bool Post(std::function<void()> group);
  // True on the worker's own thread (a group that asks for another write runs it in place).
  bool OnWorkerThread() const;
  // The group under way finishes, queued ones are dropped, new ones refused; returns when the
  // thread has ended. Idempotent.
  void Stop();
  bool Stopping() const;

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace raderu
