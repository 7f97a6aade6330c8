#pragma once
// One thread of the virtual keyboard: runs work in the order it is due (work due at the
// same moment in the order posted). Each unit of the keyboard has its own line, so a
// callback that blocks on one unit does not hold up the answers of another, as with the
// real keyboard's separate units.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace zurazid::vkb {

class DeliveryLine {
 public:
  using Clock = std::chrono::steady_clock;
  using Work = std::function<void()>;

  DeliveryLine();
  ~DeliveryLine();  // Stop()
  DeliveryLine(const DeliveryLine&) = delete;
  DeliveryLine& operator=(const DeliveryLine&) = delete;

  void Post(Work work) { PostAt(Clock::time_point::min(), std::move(work)); }
  void PostAt(Clock::time_point due, Work work);

  // True once nothing is queued (work due later counts as queued) and nothing runs.
  bool WaitIdle(Clock::time_point deadline);
  // Drops what is queued, lets running work finish and ends the thread. Not from the line.
  void Stop();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::map<std::pair<Clock::time_point, uint64_t>, Work> queue_;
  uint64_t nextSeq_ = 0;
  bool running_ = false;  // work is being run
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace zurazid::vkb
