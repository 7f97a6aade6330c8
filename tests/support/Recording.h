#pragma once
// A log that other threads append to and a test waits on.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace raderu::test {

template <typename Entry>
class Recording {
 public:
  void Add(Entry entry) {
    {
      std::lock_guard lock(mutex_);
      entries_.push_back(std::move(entry));
    }
    changed_.notify_all();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }
  // The entries that match, once there are at least n of them. After five seconds the test
  // fails, and gets whatever there is.
  std::vector<Entry> WaitFor(size_t n, const std::function<bool(const Entry&)>& match = {}) {
    std::unique_lock lock(mutex_);
    std::vector<Entry> found;
    const bool arrived = changed_.wait_for(lock, std::chrono::seconds(5), [&] {
      found.clear();
      for (const Entry& e : entries_) {
        if (!match || match(e)) found.push_back(e);
      }
      return found.size() >= n;
    });
    if (!arrived) {
      ADD_FAILURE() << "waited in vain for " << n << " entries; " << found.size() << " came";
    }
    return found;
  }
  std::vector<Entry> Now() {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> entries_;
};

}  // namespace raderu::test
