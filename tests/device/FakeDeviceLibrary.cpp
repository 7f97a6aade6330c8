// Small stand-ins for the device-service library, built in variants that show how loading
// and writing fail: FAKE_INIT_RESULT (Init's result), FAKE_WITHOUT_SET_FEATURE (one of the
// twelve names missing), FAKE_WRITE_RESULT (RequestWriteOne's result). Each claims one
// keyboard present.
#include "zurazid/Zurazid.h"

#ifndef FAKE_INIT_RESULT
// Positive by default so the fake loads as ready; variants built with 0 or a negative value make
// loading end in kInitFailed.
#define FAKE_INIT_RESULT 1
#endif
#ifndef FAKE_WRITE_RESULT
// Default result of both write entry points; the variant that refuses writes is built with another
// value.
#define FAKE_WRITE_RESULT 1
#endif

// C linkage and default visibility keep each function exported under its plain name, so the loader
// can find it by that name.
#define FAKE_API extern "C" __attribute__((visibility("default")))

FAKE_API int32_t Debug(int32_t) {
  return 1;
}
FAKE_API int32_t Init(int32_t) {
  return FAKE_INIT_RESULT;
}
FAKE_API int32_t End(void) {
  return 1;
}
FAKE_API int32_t RequestGetDeviceCount(const ZurazidUnit*, ZurazidCallback, uint32_t, uint32_t,
                                       int32_t*) {
  return 1;
}
FAKE_API int32_t DeleteRequestFromUnitId(int32_t) {
  return 0;
}
FAKE_API int32_t DeleteRequestFromHandle(void*) {
  return 0;
}
FAKE_API int32_t RequestWrite(const ZurazidUnit*, ZurazidCallback, uint32_t, const uint8_t*,
                              uint32_t, uint32_t, int32_t*) {
  // RequestWrite and RequestWriteOne share the build-time result, so a refusing variant refuses
  // both kinds of write.
  return FAKE_WRITE_RESULT;
}
FAKE_API int32_t RequestWriteOne(const ZurazidUnit*, ZurazidCallback, uint32_t, const uint8_t*,
                                 uint32_t, uint32_t, int32_t*) {
  return FAKE_WRITE_RESULT;
}
FAKE_API int32_t RequestStatusWrite(const ZurazidUnit*, ZurazidCallback, uint32_t, const uint8_t*,
                                    uint32_t, uint32_t, int32_t*) {
  return 1;
}
FAKE_API int32_t RequestStatusGet(const ZurazidUnit*, ZurazidCallback, uint32_t, const uint8_t*,
                                  uint32_t, uint32_t, int32_t*) {
  return 0;
}
FAKE_API int32_t RequestAsyncRead(const ZurazidUnit*, ZurazidCallback, uint32_t, uint32_t,
                                  int32_t* unitId) {
  // The unit id is written only when the caller passes somewhere to put it.
  if (unitId != nullptr) *unitId = 1;
  return 1;
}
#ifndef FAKE_WITHOUT_SET_FEATURE
// Leaving this one out under FAKE_WITHOUT_SET_FEATURE gives the library whose load ends in
// kNameMissing.
FAKE_API int32_t RequestStatusSetFeature(const ZurazidUnit*, ZurazidCallback, uint32_t,
                                         const uint8_t*, uint32_t, uint32_t, int32_t*) {
  return 0;
}
#endif
