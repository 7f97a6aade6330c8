// The keyboard's notifications: OnLinkEvent and what the consumer codes do.
#include <thread>

#include "device/DeviceLink.h"
#include "device/LinkUnits.h"
#include "device/ReportTrace.h"
#include "platform/MainWindowLink.h"

namespace raderu {
namespace {

constexpr uint16_t kBankKey = 0x02FF;
constexpr uint16_t kLightingKey = 0x0401;
constexpr uint16_t kActivityOn = 0x1811;
constexpr uint16_t kActivityOff = 0x1810;

}  // namespace

// Returns 1 for every event, null ones included. Control data goes to the waiting transaction.
// Consumer data is traced from request.data, but the code is read from the unit's lastInput. A
// presence event on the control tag hands request.length to a presence run as its count.
int32_t CDeviceLink::OnLinkEvent(const ZurazidEvent* event) {
  if (event == nullptr || event->request == nullptr) return 1;
  const ZurazidRequest& request = *event->request;
  if (event->kind == ZURAZID_EVENT_DATA && request.tag == kControlTag) {
    OnControlData(request.data, request.length);
  } else if (event->kind == ZURAZID_EVENT_DATA && request.tag == kConsumerTag) {
    if (ReportTapsAttached() && request.data != nullptr) {
      TapReport(TraceDirection::kReceived, TraceUnit::kConsumer, {request.data, request.length});
    }
    if (request.unit != nullptr && request.unit->lastInput != nullptr) {
      OnConsumerCode(ReadU16LE(request.unit->lastInput));
    }
  } else if (event->kind == ZURAZID_EVENT_PRESENCE && request.tag == kControlTag) {
    StartPresenceRun(static_cast<int>(request.length));
  }
  return 1;
}

void CDeviceLink::StartPresenceRun(int count) {
  presenceRuns_.Start(count);
}

// Each WaitAll returns only when its threads have ended and their work's captures are destroyed.
void CDeviceLink::WaitForNotificationThreads() {
  presenceRuns_.WaitAll();
  activityThreads_.WaitAll();
}

void CDeviceLink::OnConsumerCode(uint16_t code) {
  switch (code) {
    case kBankKey:
      ToggleBank();
      break;
    case kLightingKey:
      if (DeviceNotificationSink* sink = sink_.load()) sink->StartLightingReadBack();
      break;
    case kActivityOn:
    case kActivityOff:
      StartActivity(code == kActivityOn);
      break;
    default:  // 0x1801-0x1804 and every other code: nothing
      break;
  }
}

void CDeviceLink::ToggleBank() {
  // fetch_xor flips bit 0 atomically and returns the old value, and xor 1 again gives the new one.
  // Example: ledState_ 0 returns 0, state is 1, and ShowBank gets bank 1 (bank B).
  const uint8_t state = ledState_.fetch_xor(1) ^ 1;
  WriteLedReport(state);
  // Posted: the library's reader thread never waits for the window's thread.
  if (MainWindowLink* window = mainWindow_.load()) window->Post(msg::kLedBank, code::kLed, 0);
  if (DeviceNotificationSink* sink = sink_.load()) sink->ShowBank(BankDisplayFor(state & 1));
}

// The write's result is not used: the bank is flipped in memory whatever it brings.
void CDeviceLink::WriteLedReport(uint8_t state) {
  // loaded_ is checked before the lock and closed_ under gateLock_, which Close also takes, so no
  // LED write starts once Close has returned.
  if (!loaded_) return;
  std::lock_guard gate(gateLock_);
  if (closed_) return;
  const std::array<uint8_t, 2> report = {kLedReportId, state};
  // The previous write's id goes to DeleteRequestFromUnitId before the new write, and the new id
  // is stored for the next toggle.
  functions_.DeleteRequestFromUnitId(ledUnitId_.load());
  int32_t id = 0;
  if (ReportTapsAttached()) TapReport(TraceDirection::kWritten, TraceUnit::kLed, report);
  functions_.RequestStatusWrite(
      &kLedUnit, &LinkCallback, kLedTag, report.data(), report.size(),
      CheckValue(kLedUnit, &LinkCallback, kLedTag, report.data(), report.size()), &id);
  ledUnitId_ = id;
}

void CDeviceLink::StartActivity(bool on) {
  // Each update gets a short-lived thread. activityLock_ lets only one update at a time reach the
  // sink, and the 1 ms sleep under the lock spaces consecutive updates.
  activityThreads_.Run([this, on] {
    std::lock_guard lock(activityLock_);
    // With kTrayPictureNone, activity off falls back to the remembered presence picture.
    if (DeviceNotificationSink* sink = sink_.load()) sink->SetTrayIcon(on, kTrayPictureNone);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
}

}  // namespace raderu
