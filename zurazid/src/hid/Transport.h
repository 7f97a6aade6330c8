#pragma once
// What the hidapi backend needs of the system: enumerate, open, read, write, and hear of
// devices coming and going. HidapiTransport.cpp provides it over hidapi and libudev;
// tests provide a fake.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zurazid::hid {

// One top-level collection of a device, as enumeration reports it. On Linux every
// collection of one interface shares the interface's path.
struct DeviceEntry {
  std::string path;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  int interfaceNumber = -1;
};

// An open device. Every call but Read must be serialised by the caller; Read may run on a
// thread of its own.
class DeviceHandle {
 public:
  virtual ~DeviceHandle() = default;
  // Bytes read (report id first when the device numbers its reports), 0 when nothing
  // arrived within timeoutMs, negative when the device is gone.
  virtual int Read(uint8_t* buffer, size_t capacity, int timeoutMs) = 0;
  // Bytes written (data starts with the report id), negative on failure.
  virtual int Write(const uint8_t* data, size_t size) = 0;
  // buffer[0] holds the report id; bytes read, negative on failure.
  virtual int GetFeature(uint8_t* buffer, size_t size) = 0;
  virtual int SendFeature(const uint8_t* data, size_t size) = 0;
};

// Wakes the backend when devices may have come or gone.
class HotplugWatch {
 public:
  virtual ~HotplugWatch() = default;
  // Returns when devices may have changed, when Interrupt was called, or after a while of
  // the watch's choosing (so that a missed event is still noticed).
  virtual void Wait() = 0;
  virtual void Interrupt() = 0;
};

class Transport {
 public:
  virtual ~Transport() = default;
  virtual std::vector<DeviceEntry> Enumerate(uint16_t vendorId, uint16_t productId) = 0;
  virtual std::unique_ptr<DeviceHandle> Open(const std::string& path) = 0;
  // 0 when this process may open the node at path for reading and writing, else the
  // system's error number (EACCES when it lacks the permission). Opens nothing it keeps.
  virtual int OpenError(const std::string& path) = 0;
  // The report descriptor of the interface at path; empty when it cannot be read.
  virtual std::vector<uint8_t> ReportDescriptor(const std::string& path) = 0;
  // Null when the system offers no hotplug events: the backend enumerates on a timer.
  virtual std::unique_ptr<HotplugWatch> WatchHotplug() = 0;
};

// The transport over hidapi (hid_init already done) and libudev; null when hid_init fails.
std::unique_ptr<Transport> MakeHidapiTransport();
// The hidapi version the library runs with, for diagnosis.
const char* HidapiVersionText();

}  // namespace zurazid::hid
