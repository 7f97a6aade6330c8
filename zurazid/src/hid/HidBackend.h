#pragma once
// The backend for real keyboards, over a Transport. Each unit the program uses is opened
// on its own handle, even where units share one node (Linux hidraw gives every open handle
// a copy of every report): its reader thread keeps the reports of its own collection, so
// a callback that blocks on one unit never holds up another unit's reports.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Backend.h"
#include "RequestTable.h"
#include "hid/ReportDescriptor.h"
#include "hid/Transport.h"

namespace zurazid::hid {

class HidBackend final : public Backend {
 public:
  // How often the devices are enumerated when the transport has no hotplug events.
  static constexpr std::chrono::milliseconds kRescanPeriod{250};
  // How long a reader waits for a report before it looks whether it must stop.
  static constexpr int kReadWaitMs = 200;

  explicit HidBackend(std::unique_ptr<Transport> transport);
  ~HidBackend() override;

  void Shutdown() override;
  int32_t DeviceCount(const ZurazidUnit& unit) override;
  int32_t WatchPresence(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                        int32_t* unitId) override;
  int32_t AsyncRead(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                    int32_t* unitId) override;
  int32_t WriteOne(const ZurazidUnit& unit, const uint8_t* data, uint32_t size) override;
  int32_t StatusWrite(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                      const uint8_t* data, uint32_t size, int32_t* unitId) override;
  int32_t StatusGet(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                    const uint8_t* data, uint32_t size) override;
  int32_t SetFeature(const ZurazidUnit& unit, const uint8_t* data, uint32_t size) override;
  int32_t DeleteRequest(int32_t unitId) override;
  int32_t DeleteRequests(ZurazidCallback callback) override;
  void DescribeInterfaces(ZurazidDiagnosis& out) override;

 private:
  struct OpenUnit {
    UsagePair usage;
    std::string path;
    std::unique_ptr<DeviceHandle> handle;
    ReportFilter filter;
    std::mutex callMutex;  // serialises every call on the handle but Read
    std::atomic<bool> stop{false};
    std::atomic<bool> gone{false};
    std::thread reader;
  };
  using UnitPtr = std::shared_ptr<OpenUnit>;

  UnitPtr UnitFor(UsagePair usage, bool withReader);
  UnitPtr OpenUnitLocked(UsagePair usage);
  // Runs `call` on the unit's handle under its lock; a failed call marks the unit gone and
  // is tried once more on a freshly opened unit (the keyboard may have been re-plugged).
  template <typename Call>
  int CallOnUnit(UsagePair usage, Call&& call);
  void ReadLoop(OpenUnit& unit);
  void WatchLoop();
  void Rescan();
  // The watcher and a diagnosis may enumerate at once; hidapi's enumeration is not made
  // for that.
  std::vector<DeviceEntry> EnumerateNow();
  int32_t CountOf(UsagePair usage);
  static void Close(std::vector<UnitPtr>& units);

  std::unique_ptr<Transport> transport_;
  std::unique_ptr<HotplugWatch> watch_;
  RequestTable requests_;
  // Guards entries_ and units_; never held while a callback runs or while requests_ is
  // asked anything.
  std::mutex mutex_;
  std::vector<DeviceEntry> entries_;
  std::mutex enumerateMutex_;  // serialises Enumerate on the transport
  std::vector<UnitPtr> units_;
  std::atomic<bool> stopping_{false};
  std::thread watcher_;
};

}  // namespace zurazid::hid
