// The transport over hidapi (hidraw) with hotplug events from a libudev monitor.
#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "Diagnostics.h"
#include "hid/Transport.h"

namespace zurazid::hid {
namespace {

// Owns one hidapi device: the destructor closes it, and each method passes its arguments to the
// matching hidapi call and returns that call's result unchanged, so hidapi's -1 on failure is the
// negative result the DeviceHandle contract asks for.
class HidapiHandle final : public DeviceHandle {
 public:
  explicit HidapiHandle(hid_device* device) : device_(device) {}
  ~HidapiHandle() override { hid_close(device_); }
  int Read(uint8_t* buffer, size_t capacity, int timeoutMs) override {
    // hid_read_timeout gives 0 when no report came within timeoutMs, which lets a reader wake up
    // and check whether it must stop.
    return hid_read_timeout(device_, buffer, capacity, timeoutMs);
  }
  int Write(const uint8_t* data, size_t size) override { return hid_write(device_, data, size); }
  int GetFeature(uint8_t* buffer, size_t size) override {
    return hid_get_feature_report(device_, buffer, size);
  }
  int SendFeature(const uint8_t* data, size_t size) override {
    return hid_send_feature_report(device_, data, size);
  }

 private:
  hid_device* device_;
};

// Wakes on every change of a hidraw node; every two seconds anyway.
class UdevWatch final : public HotplugWatch {
 public:
  // Builds a udev context, a netlink monitor limited to hidraw devices and a non-blocking eventfd
  // for Interrupt; if any step fails, what was already made is released and null is returned, so
  // WatchHotplug logs it and the backend enumerates on a timer.
  static std::unique_ptr<UdevWatch> Create() {
    udev* context = udev_new();
    if (context == nullptr) return nullptr;
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (monitor == nullptr || wake < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
      if (wake >= 0) close(wake);
      if (monitor != nullptr) udev_monitor_unref(monitor);
      udev_unref(context);
      return nullptr;
    }
    return std::unique_ptr<UdevWatch>(new UdevWatch(context, monitor, wake));
  }
  ~UdevWatch() override {
    close(wake_);
    udev_monitor_unref(monitor_);
    udev_unref(context_);
  }
  void Wait() override {
    // Waits on the udev socket and the eventfd together for at most kSafetyRescanMs; a timeout or
    // a poll error returns at once, which the caller still treats as "devices may have changed".
    pollfd fds[2] = {{udev_monitor_get_fd(monitor_), POLLIN, 0}, {wake_, POLLIN, 0}};
    if (poll(fds, 2, kSafetyRescanMs) <= 0) return;
    // Every queued udev event is received and dropped: the caller only needs the wake-up, and
    // events left unread would make the next poll return at once. The eventfd is never read here,
    // so once Interrupt has written to it, every later Wait returns at once.
    if (fds[0].revents & POLLIN) {
      while (udev_device* device = udev_monitor_receive_device(monitor_)) udev_device_unref(device);
    }
  }
  void Interrupt() override {
    const uint64_t one = 1;
    // Writing 1 to the eventfd raises its counter and makes it readable, which wakes a poll in
    // Wait.
    [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
  }

 private:
  static constexpr int kSafetyRescanMs = 2000;
  UdevWatch(udev* context, udev_monitor* monitor, int wake)
      : context_(context), monitor_(monitor), wake_(wake) {}
  udev* context_;
  udev_monitor* monitor_;
  int wake_;
};

class HidapiTransport final : public Transport {
 public:
  ~HidapiTransport() override { hid_exit(); }

  // Each entry is copied into a DeviceEntry before hid_free_enumeration releases the list and its
  // strings. A null path becomes an empty string, and 0 for vendorId or productId matches any
  // device.
  std::vector<DeviceEntry> Enumerate(uint16_t vendorId, uint16_t productId) override {
    std::vector<DeviceEntry> entries;
    hid_device_info* list = hid_enumerate(vendorId, productId);
    for (hid_device_info* d = list; d != nullptr; d = d->next) {
      entries.push_back(DeviceEntry{d->path != nullptr ? d->path : "", d->vendor_id, d->product_id,
                                    d->usage_page, d->usage, d->interface_number});
    }
    hid_free_enumeration(list);
    return entries;
  }

  std::unique_ptr<DeviceHandle> Open(const std::string& path) override {
    hid_device* device = hid_open_path(path.c_str());
    // A null handle tells the caller the open failed; OpenError can then report the reason as an
    // errno.
    if (device == nullptr) return nullptr;
    return std::make_unique<HidapiHandle>(device);
  }

  // hid_open_path opens the hidraw node read-write; the same open, closed at once, tells
  // why it would fail (hidapi keeps only a text).
  int OpenError(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    // errno is returned straight after the failed open, before any other call can overwrite it.
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
  }

  // hidapi 0.13 has no call for it; the hidraw node's sysfs entry has it.
  std::vector<uint8_t> ReportDescriptor(const std::string& path) override {
    // Only the last path component is used, so "/dev/hidraw3" reads
    // /sys/class/hidraw/hidraw3/device/report_descriptor. A name not starting with "hidraw" gives
    // an empty result, and so does a file that cannot be opened, because its stream yields no
    // bytes.
    const auto slash = path.rfind('/');
    const std::string node = slash == std::string::npos ? path : path.substr(slash + 1);
    if (node.rfind("hidraw", 0) != 0) return {};
    std::ifstream file("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
  }

  std::unique_ptr<HotplugWatch> WatchHotplug() override {
    auto watch = UdevWatch::Create();
    if (!watch) Log(1, "no udev events: looking for keyboards on a timer");
    return watch;
  }
};

}  // namespace

const char* HidapiVersionText() {
  return hid_version_str();
}

std::unique_ptr<Transport> MakeHidapiTransport() {
  // hid_init has to succeed before any other hidapi call; the transport's destructor pairs it with
  // hid_exit.
  if (hid_init() != 0) {
    Log(1, "hid_init failed");
    return nullptr;
  }
  return std::make_unique<HidapiTransport>();
}

}  // namespace zurazid::hid
