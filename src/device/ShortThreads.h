#pragma once
// Short-lived threads that nobody joins one by one (presence runs, activity updates):
// each runs its work and ends; WaitAll (and the destructor) wait until all have ended,
// the captures of their work included.
#include <condition_variable>
#include <functional>
#include <mutex>

namespace raderu {

class ShortThreads {
 public:
  ShortThreads() = default;
  ShortThreads(const ShortThreads&) = delete;
  ShortThreads& operator=(const ShortThreads&) = delete;
  ~ShortThreads() { WaitAll(); }

  void Run(std::function<void()> work);
  void WaitAll();

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  int live_ = 0;
};

}  // namespace raderu
