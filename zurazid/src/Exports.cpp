// The library's exported entry points: the twelve of the C ABI, the virtual keyboard's
// control functions and the diagnosis. Nothing else leaves the library (see Zurazid.map).
#include <algorithm>
#include <type_traits>

#include "Diagnostics.h"
#include "Library.h"
#include "Units.h"
#include "virtual/VirtualKeyboard.h"
#include "zurazid/Zurazid.h"

namespace {

using zurazid::CurrentBackend;
using zurazid::CurrentVirtualKeyboard;

// A call is carried out only with a descriptor, data for its size and the right check.
bool Verified(const ZurazidUnit* unit, ZurazidCallback callback, uint32_t tag, const uint8_t* data,
              uint32_t size, uint32_t check) {
  // Refused before the check value is computed: a missing descriptor, or a nonzero size with no
  // data. Calls that carry no data pass null and 0, so they only need the descriptor.
  if (unit == nullptr || (size > 0 && data == nullptr)) return false;
  if (ZurazidCheckValue(unit, callback, tag, data, size) == check) return true;
  // Level 2, so this is printed only after Debug was given 2 or more.
  zurazid::Log(2, "call refused: wrong check value");
  return false;
}

// Returns 0 when the backend is not the virtual keyboard. The shared_ptr copy keeps the keyboard
// alive for the whole call, even if End releases it in the meantime.
template <typename F>
int32_t OnVirtual(F&& f) {
  auto keyboard = CurrentVirtualKeyboard();
  return keyboard ? f(*keyboard) : 0;
}

}  // namespace

extern "C" {

// Always succeeds. A level of 0 or below turns every message off.
ZURAZID_API int32_t Debug(int32_t level) {
  zurazid::SetDebugLevel(level);
  return 1;
}

// The flags are ignored. A second Init keeps the backend it already has and returns 1.
ZURAZID_API int32_t Init(int32_t /*flags*/) {
  return zurazid::InitLibrary();
}

ZURAZID_API int32_t End(void) {
  return zurazid::EndLibrary();
}

// Returns the current count of matching interfaces. A callback also registers a presence watch,
// whose own result is ignored.
ZURAZID_API int32_t RequestGetDeviceCount(const ZurazidUnit* unit, ZurazidCallback callback,
                                          uint32_t tag, uint32_t check, int32_t* unitId) {
  // Cleared first, so the program reads 0 after any refusal or when no watch was registered.
  if (unitId != nullptr) *unitId = 0;
  if (!Verified(unit, callback, tag, nullptr, 0, check)) return 0;
  auto backend = CurrentBackend();
  if (!backend) return 0;
  if (callback != nullptr) backend->WatchPresence(*unit, callback, tag, unitId);
  return backend->DeviceCount(*unit);
}

// The request table never hands out ids of 0 or below, so such ids are refused here.
ZURAZID_API int32_t DeleteRequestFromUnitId(int32_t unitId) {
  auto backend = CurrentBackend();
  return backend && unitId > 0 ? backend->DeleteRequest(unitId) : 0;
}

// The handle is the callback pointer itself. Every request made with that callback is removed, and
// the number removed is returned.
ZURAZID_API int32_t DeleteRequestFromHandle(void* handle) {
  auto backend = CurrentBackend();
  return backend && handle != nullptr
             ? backend->DeleteRequests(reinterpret_cast<ZurazidCallback>(handle))
             : 0;
}

// unitId is never written here: plain writes create no request.
ZURAZID_API int32_t RequestWrite(const ZurazidUnit* unit, ZurazidCallback callback, uint32_t tag,
                                 const uint8_t* data, uint32_t size, uint32_t check,
                                 int32_t* /*unitId*/) {
  if (size == 0 || !Verified(unit, callback, tag, data, size, check)) return 0;
  auto backend = CurrentBackend();
  if (!backend) return 0;
  // Sends the data as kReportSize-byte reports. For example, 150 bytes go out as 64, 64 and 22.
  // The HID backend zero-pads the last one to 64.
  for (uint32_t offset = 0; offset < size; offset += zurazid::kReportSize) {
    const uint32_t part = std::min<uint32_t>(size - offset, zurazid::kReportSize);
    // Stops at the first part that fails and returns 0, although the earlier parts were already
    // sent.
    if (backend->WriteOne(*unit, data + offset, part) <= 0) return 0;
  }
  return 1;
}

ZURAZID_API int32_t RequestWriteOne(const ZurazidUnit* unit, ZurazidCallback callback, uint32_t tag,
                                    const uint8_t* data, uint32_t size, uint32_t check,
                                    int32_t* /*unitId*/) {
  // Passes the whole size to one WriteOne. The HID backend sends only the first kReportSize bytes.
  if (size == 0 || !Verified(unit, callback, tag, data, size, check)) return 0;
  auto backend = CurrentBackend();
  return backend ? backend->WriteOne(*unit, data, size) : 0;
}

ZURAZID_API int32_t RequestStatusWrite(const ZurazidUnit* unit, ZurazidCallback callback,
                                       uint32_t tag, const uint8_t* data, uint32_t size,
                                       uint32_t check, int32_t* unitId) {
  // Stays 0 unless the write succeeded and the backend recorded a status request.
  if (unitId != nullptr) *unitId = 0;
  if (size == 0 || !Verified(unit, callback, tag, data, size, check)) return 0;
  auto backend = CurrentBackend();
  return backend ? backend->StatusWrite(*unit, callback, tag, data, size, unitId) : 0;
}

ZURAZID_API int32_t RequestStatusGet(const ZurazidUnit* unit, ZurazidCallback callback,
                                     uint32_t tag, const uint8_t* data, uint32_t size,
                                     uint32_t check, int32_t* /*unitId*/) {
  // Returns the byte count the backend reports, not just 1.
  if (size == 0 || !Verified(unit, callback, tag, data, size, check)) return 0;
  auto backend = CurrentBackend();
  return backend ? backend->StatusGet(*unit, callback, tag, data, size) : 0;
}

ZURAZID_API int32_t RequestStatusSetFeature(const ZurazidUnit* unit, ZurazidCallback callback,
                                            uint32_t tag, const uint8_t* data, uint32_t size,
                                            uint32_t check, int32_t* /*unitId*/) {
  if (size == 0 || !Verified(unit, callback, tag, data, size, check)) return 0;
  auto backend = CurrentBackend();
  return backend ? backend->SetFeature(*unit, data, size) : 0;
}

// A read without a callback could never deliver data, so it is refused before the check.
ZURAZID_API int32_t RequestAsyncRead(const ZurazidUnit* unit, ZurazidCallback callback,
                                     uint32_t tag, uint32_t check, int32_t* unitId) {
  if (unitId != nullptr) *unitId = 0;
  if (callback == nullptr || !Verified(unit, callback, tag, nullptr, 0, check)) return 0;
  auto backend = CurrentBackend();
  return backend ? backend->AsyncRead(*unit, callback, tag, unitId) : 0;
}

// ---- Virtual keyboard ---------------------------------------------------------------

ZURAZID_API int32_t ZurazidVirtualActive(void) {
  // 1 exactly when the virtual keyboard is the backend.
  return OnVirtual([](auto&) { return 1; });
}

ZURAZID_API int32_t ZurazidVirtualInjectFault(int32_t fault, int32_t count, int32_t delayMs) {
  return OnVirtual([&](auto& k) { return k.InjectFault(fault, count, delayMs); });
}

ZURAZID_API int32_t ZurazidVirtualDetach(void) {
  return OnVirtual([](auto& k) { return k.Detach(); });
}

ZURAZID_API int32_t ZurazidVirtualAttach(void) {
  return OnVirtual([](auto& k) { return k.Attach(); });
}

ZURAZID_API int32_t ZurazidVirtualSendConsumer(uint32_t code) {
  return OnVirtual([&](auto& k) { return k.SendConsumer(code); });
}

ZURAZID_API int32_t ZurazidVirtualReadArea(int32_t area, uint32_t offset, uint8_t* out,
                                           uint32_t size) {
  return OnVirtual([&](auto& k) { return k.ReadArea(area, offset, out, size); });
}

ZURAZID_API int32_t ZurazidVirtualWriteArea(int32_t area, uint32_t offset, const uint8_t* data,
                                            uint32_t size) {
  return OnVirtual([&](auto& k) { return k.WriteArea(area, offset, data, size); });
}

ZURAZID_API int32_t ZurazidVirtualReset(void) {
  return OnVirtual([](auto& k) { return k.Reset(); });
}

ZURAZID_API int32_t ZurazidVirtualTakeRequests(uint8_t* out, int32_t maxRequests) {
  return OnVirtual([&](auto& k) { return k.TakeRequests(out, maxRequests); });
}

ZURAZID_API int32_t ZurazidVirtualWriteCalls(void) {
  return OnVirtual([](auto& k) { return k.WriteCalls(); });
}

ZURAZID_API int32_t ZurazidVirtualWaitIdle(int32_t timeoutMs) {
  return OnVirtual([&](auto& k) { return k.WaitIdle(timeoutMs); });
}

// ---- Diagnosis ----------------------------------------------------------------------

ZURAZID_API int32_t ZurazidDiagnose(ZurazidDiagnosis* out) {
  // The size field must equal this build's record size. A record laid out for a different size is
  // refused before anything is written into it.
  if (out == nullptr || out->size != sizeof(ZurazidDiagnosis)) return 0;
  return zurazid::DescribeLibrary(*out);
}

}  // extern "C"

// The entry points have exactly the types the program resolves them as.
static_assert(std::is_same_v<decltype(&Debug), ZurazidDebugFn>);
// Each assertion fails the build if an exported signature drifts from the function type the
// program resolves it as.
static_assert(std::is_same_v<decltype(&Init), ZurazidInitFn>);
static_assert(std::is_same_v<decltype(&End), ZurazidEndFn>);
static_assert(std::is_same_v<decltype(&RequestGetDeviceCount), ZurazidRequestGetDeviceCountFn>);
static_assert(std::is_same_v<decltype(&DeleteRequestFromUnitId), ZurazidDeleteRequestFromUnitIdFn>);
static_assert(std::is_same_v<decltype(&DeleteRequestFromHandle), ZurazidDeleteRequestFromHandleFn>);
static_assert(std::is_same_v<decltype(&RequestWrite), ZurazidDataCallFn>);
static_assert(std::is_same_v<decltype(&RequestWriteOne), ZurazidDataCallFn>);
static_assert(std::is_same_v<decltype(&RequestStatusWrite), ZurazidDataCallFn>);
static_assert(std::is_same_v<decltype(&RequestStatusGet), ZurazidDataCallFn>);
static_assert(std::is_same_v<decltype(&RequestStatusSetFeature), ZurazidDataCallFn>);
static_assert(std::is_same_v<decltype(&RequestAsyncRead), ZurazidRequestAsyncReadFn>);
static_assert(std::is_same_v<decltype(&ZurazidDiagnose), ZurazidDiagnoseFn>);
