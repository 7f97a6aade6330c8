#pragma once
// What every backend of the library provides: the entry points after the check value was
// verified and the arguments were found well formed.
#include <cstdint>

#include "zurazid/Zurazid.h"

namespace zurazid {

class Backend {
 public:
  virtual ~Backend() = default;

  // Stops every thread; no callback runs once it has returned.
  virtual void Shutdown() = 0;

  virtual int32_t DeviceCount(const ZurazidUnit& unit) = 0;
  virtual int32_t WatchPresence(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                                int32_t* unitId) = 0;
  virtual int32_t AsyncRead(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                            int32_t* unitId) = 0;
  virtual int32_t WriteOne(const ZurazidUnit& unit, const uint8_t* data, uint32_t size) = 0;
  virtual int32_t StatusWrite(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                              const uint8_t* data, uint32_t size, int32_t* unitId) = 0;
  virtual int32_t StatusGet(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                            const uint8_t* data, uint32_t size) = 0;
  virtual int32_t SetFeature(const ZurazidUnit& unit, const uint8_t* data, uint32_t size) = 0;
  virtual int32_t DeleteRequest(int32_t unitId) = 0;
  virtual int32_t DeleteRequests(ZurazidCallback callback) = 0;

  // The interfaces this backend sees, for ZurazidDiagnose: fills out.interfaces and
  // out.interfaceCount. A backend without interfaces lists none.
  virtual void DescribeInterfaces(ZurazidDiagnosis& out) { out.interfaceCount = 0; }
};

}  // namespace zurazid
