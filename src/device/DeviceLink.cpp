/*
 * Ties a CDeviceLink to the loaded library. Load fills functions_; OpenUnits registers this link
 * in the one global pointer and opens the consumer and control units with the static LinkCallback,
 * which forwards every library event to the registered link's OnLinkEvent. Before Load succeeds,
 * OpenUnits does nothing and KeyboardCount returns 0. EndLibrary calls End at most once.
 */
#include "device/DeviceLink.h"

#include "device/LinkUnits.h"
#include "device/ReportTrace.h"
#include "platform/AppPaths.h"

namespace raderu {
namespace {

// The link whose units are open. The one process-wide pointer of the device layer: the
// library's callback is a plain C function whose requests carry no context of ours.
std::atomic<CDeviceLink*> gNotifiedLink{nullptr};

}  // namespace

CDeviceLink::CDeviceLink(TransactTiming timing)
    : timing_(timing), presenceRuns_([this](int count) {
        // The handler is read when each run executes; when none is set, the run does nothing.
        if (PresenceHandler* handler = presenceHandler_.load()) handler->OnKeyboardPresence(count);
      }) {}

CDeviceLink::~CDeviceLink() {
  CDeviceLink* self = this;
  // The global is cleared only if it still points at this link, so destroying a link that was
  // replaced leaves the newer one registered.
  gNotifiedLink.compare_exchange_strong(self, nullptr);
}

int32_t CDeviceLink::LinkCallback(const ZurazidEvent* event) {
  CDeviceLink* link = gNotifiedLink.load();
  // An event that arrives while no link is registered is answered with 1 and goes unhandled.
  return link != nullptr ? link->OnLinkEvent(event) : 1;
}

LinkLoadResult CDeviceLink::Load() {
  return Load(Paths().deviceLibraryPath);
}

LinkLoadResult CDeviceLink::Load(const std::filesystem::path& libraryPath) {
  // The trace of RADERU_TRACE covers every program that talks to the keyboard.
  StartReportTraceFromEnvironment();
  const LinkLoadResult result = LoadDeviceLibrary(libraryPath, functions_);
  // Any result other than kReady leaves the link unloaded.
  loaded_ = result == LinkLoadResult::kReady;
  return result;
}

void* CDeviceLink::ResolveLibraryName(const char* name) const {
  return ResolveDeviceLibraryName(functions_, name);
}

uint32_t CDeviceLink::CheckValue(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                                 const uint8_t* data, uint32_t size) const {
  return ZurazidCheckValue(&unit, callback, tag, data, size);
}

void CDeviceLink::OpenUnits() {
  if (!loaded_) return;
  ledState_ = kInitialLedState;
  // Set before the units open, so the very first callback already finds this link.
  gNotifiedLink = this;
  OpenUnit(kConsumerUnit, kConsumerTag, consumerUnitId_);
  OpenUnit(kControlUnit, kControlTag, controlUnitId_);
}

void CDeviceLink::OpenUnit(const ZurazidUnit& unit, uint32_t tag, std::atomic<int32_t>& unitId) {
  // Passes the id from this unit's previous open, which is 0 before the first open.
  functions_.DeleteRequestFromUnitId(unitId.load());
  int32_t id = 0;
  functions_.RequestAsyncRead(&unit, &LinkCallback, tag,
                              CheckValue(unit, &LinkCallback, tag, nullptr, 0), &id);
  unitId = id;
}

int CDeviceLink::KeyboardCount() {
  if (!loaded_) return 0;
  return functions_.RequestGetDeviceCount(
      &kControlUnit, nullptr, 0, CheckValue(kControlUnit, nullptr, 0, nullptr, 0), nullptr);
}

void CDeviceLink::EndLibrary() {
  // The exchange makes End run at most once, even when EndLibrary is called again or from two
  // threads.
  if (!loaded_.exchange(false)) return;
  functions_.End();
}

}  // namespace raderu
