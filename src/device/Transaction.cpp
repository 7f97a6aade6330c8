// The request-answer transaction of CDeviceLink.
#include <string>
#include <thread>

#include "device/DeviceLink.h"
#include "device/LinkUnits.h"
#include "device/ReportTrace.h"

namespace raderu {
namespace {

// For the trace: why an attempt did not end the transaction.
std::string FailedAttemptNote(int attempt, const std::optional<uint32_t>& length,
                              std::span<const uint8_t> answer, uint8_t command) {
  // Example: attempt 2 whose echoed answer has status 0xFE gives "attempt 2: the answer has error
  // status 0xFE".
  std::string note = "attempt " + std::to_string(attempt) + ": ";
  if (!length) return note + "no answer in time";
  if (*length <= 3 || answer[3] != command) return note + "the answer echoes another command";
  static constexpr char kHex[] = "0123456789ABCDEF";
  return note + "the answer has error status 0x" + kHex[answer[7] >> 4] + kHex[answer[7] & 0xF];
}

}  // namespace

// Sends one request on the control unit and waits for the answer, which is written into `answer`,
// for up to kAttempts attempts. An attempt ends the transaction when byte 3 echoes the command and
// there is no 0xFF/0xFE status. received is set only on success.
TransactResult CDeviceLink::Transact(std::span<const uint8_t> request, std::span<uint8_t> answer,
                                     uint32_t& received) {
  received = 0;
  if (!IsKeyboardPresent()) return TransactResult::kNoKeyboard;
  const ReportPacket packet = ReportPacket::From(request);
  // Computed once, because the packet stays the same for every attempt.
  const uint32_t check = CheckValue(kControlUnit, nullptr, 0, packet.bytes.data(), kReportSize);
  const uint8_t command = packet.Command();

  // transactionLock_ is held across all attempts, so no other transaction interleaves with this
  // one. Close also takes it and so waits for a transaction under way.
  std::lock_guard transaction(transactionLock_);
  if (closed_) return TransactResult::kNoKeyboard;
  for (int attempts = 0;;) {
    // Armed before the write, so an answer that arrives quickly finds a request waiting instead of
    // being dropped by OnControlData.
    answer_.Expect(answer);
    if (ReportTapsAttached()) {
      TapReport(TraceDirection::kWritten, TraceUnit::kControl, packet.bytes);
    }
    if (functions_.RequestWriteOne(&kControlUnit, nullptr, 0, packet.bytes.data(), kReportSize,
                                   check, nullptr) <= 0) {
      answer_.StopWaiting();
      if (ReportTapsAttached()) TapNote("the library refused the write");
      return TransactResult::kWriteRefused;
    }
    const std::optional<uint32_t> length = answer_.Wait(timing_.answerWait);
    // Runs after every wait, whether it timed out or not, so each attempt starts from a fresh
    // Expect.
    answer_.StopWaiting();
    // An answer too short to hold the echo is no answer; one too short to hold the status
    // reports no error.
    const bool echoed = length && *length > 3 && answer[3] == command;
    const bool errorStatus =
        echoed && *length > 7 && (answer[7] == kStatusFF || answer[7] == kStatusFE);
    ++attempts;
    // On the last attempt an echoed error answer still returns kSuccess with received set, leaving
    // CommandResult to turn its status into kStatusFF or kStatusFE. Example: status 0xFF on all
    // three attempts returns kSuccess from the third.
    if (echoed && (!errorStatus || attempts == kAttempts)) {
      received = *length;
      return TransactResult::kSuccess;
    }
    if (ReportTapsAttached()) TapNote(FailedAttemptNote(attempts, length, answer, command));
    if (attempts == kAttempts) return TransactResult::kNoAnswer;
    // Counts each request that needed a retry once, however many retries it took.
    if (attempts == 1) retriedRequests_.fetch_add(1);
    std::this_thread::sleep_for(timing_.retryPause);
  }
}

void CDeviceLink::Close() {
  std::lock_guard transaction(transactionLock_);
  std::lock_guard gate(gateLock_);
  closed_ = true;
}

int32_t CDeviceLink::SendWithoutAnswer(std::span<const uint8_t> data) {
  // Takes only gateLock_, not transactionLock_, so it does not wait for a transaction in progress.
  if (!loaded_) return 0;
  std::lock_guard gate(gateLock_);
  if (closed_) return 0;
  const ReportPacket packet = ReportPacket::From(data);
  if (ReportTapsAttached()) TapReport(TraceDirection::kWritten, TraceUnit::kControl, packet.bytes);
  return functions_.RequestWriteOne(
      &kControlUnit, nullptr, 0, packet.bytes.data(), kReportSize,
      CheckValue(kControlUnit, nullptr, 0, packet.bytes.data(), kReportSize), nullptr);
}

void CDeviceLink::OnControlData(const uint8_t* data, uint32_t size) {
  if (data == nullptr) return;
  // Traced before the hand-off, so that the line comes before the next request's.
  const bool traced = ReportTapsAttached();
  if (traced) TapReport(TraceDirection::kReceived, TraceUnit::kControl, {data, size});
  if (!answer_.Deliver(data, size) && traced) {
    TapNote("the answer above was dropped: no request waited");
  }
}

}  // namespace raderu
