#pragma once
// How an answer gets from the library's thread to the transaction that waits for it:
// the transaction says where the answer goes and waits for answerEvent (auto-reset); the
// library's callback copies the answer there and sets the event. An answer that nobody
// waits for is dropped, so it can never land in a buffer whose transaction has returned.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

namespace raderu {

class AnswerHandOff {
 public:
  // Publishes answerTarget and answerCapacity, resets answerEvent, awaitingAnswer = true.
  void Expect(std::span<uint8_t> target);
  // awaitingAnswer = false: answers from now on are dropped.
  void StopWaiting();
  // Waits for answerEvent; answerLength when it was set, nullopt on time-out.
  std::optional<uint32_t> Wait(std::chrono::milliseconds timeout);
  // Copies min(size, answerCapacity) bytes when a transaction waits; false when dropped.
  // A transaction takes one answer per wait: a second answer before it looks is dropped
  // rather than written over the first while the transaction reads it.
  bool Deliver(const uint8_t* data, uint32_t size);

 private:
  std::mutex mutex_;
  std::condition_variable answerEvent_;
  bool eventSet_ = false;
  bool awaitingAnswer_ = false;
  uint8_t* answerTarget_ = nullptr;
  uint32_t answerCapacity_ = 0;
  uint32_t answerLength_ = 0;
};

}  // namespace raderu
