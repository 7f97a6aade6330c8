#pragma once
// Device tests go the program's own way: CDeviceLink loads libZurazid.so from the bin
// folder by absolute path, with ZURAZID_VIRTUAL naming a fresh image in a temporary folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"
#include "device/DeviceLink.h"
#include "platform/ExeFolder.h"
#include "zurazid/Zurazid.h"

namespace raderu::test {

// Waits shorter than the program's, so that tests of time-outs finish quickly; long enough
// that a loaded machine does not turn a prompt answer into a time-out.
inline constexpr TransactTiming kTestTiming{
    std::chrono::milliseconds(250), std::chrono::milliseconds(1), std::chrono::milliseconds(1)};

inline std::filesystem::path DeviceLibraryPath() {
  return ExecutableFolder() / "libZurazid.so";
}

using Report = std::array<uint8_t, 64>;

// The virtual keyboard's control functions, resolved from the loaded library.
struct VirtualControls {
  ZurazidVirtualFaultFn InjectFault = nullptr;
  ZurazidVirtualVoidFn Detach = nullptr;
  ZurazidVirtualVoidFn Attach = nullptr;
  ZurazidVirtualConsumerFn SendConsumer = nullptr;
  ZurazidVirtualReadAreaFn ReadArea = nullptr;
  ZurazidVirtualWriteAreaFn WriteArea = nullptr;
  ZurazidVirtualVoidFn Reset = nullptr;
  ZurazidVirtualTakeRequestsFn TakeRequests = nullptr;
  ZurazidVirtualVoidFn WriteCalls = nullptr;
  ZurazidVirtualWaitIdleFn WaitIdle = nullptr;

  void ResolveFrom(const CDeviceLink& link) {
    Resolve(link, "ZurazidVirtualInjectFault", InjectFault);
    Resolve(link, "ZurazidVirtualDetach", Detach);
    Resolve(link, "ZurazidVirtualAttach", Attach);
    Resolve(link, "ZurazidVirtualSendConsumer", SendConsumer);
    Resolve(link, "ZurazidVirtualReadArea", ReadArea);
    Resolve(link, "ZurazidVirtualWriteArea", WriteArea);
    Resolve(link, "ZurazidVirtualReset", Reset);
    Resolve(link, "ZurazidVirtualTakeRequests", TakeRequests);
    Resolve(link, "ZurazidVirtualWriteCalls", WriteCalls);
    Resolve(link, "ZurazidVirtualWaitIdle", WaitIdle);
  }

  std::vector<uint8_t> Area(int32_t area, uint32_t offset, uint32_t size) const {
    std::vector<uint8_t> bytes(size);
    bytes.resize(static_cast<size_t>(ReadArea(area, offset, bytes.data(), size)));
    return bytes;
  }

  // Every request the keyboard received since the last call, oldest first.
  std::vector<Report> Requests() const {
    std::vector<Report> requests(1024);
    const int32_t n = TakeRequests(requests.front().data(), static_cast<int32_t>(requests.size()));
    requests.resize(static_cast<size_t>(n));
    return requests;
  }

 private:
  template <typename Fn>
  static void Resolve(const CDeviceLink& link, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(link.ResolveLibraryName(name));
    ASSERT_NE(fn, nullptr) << name;
  }
};

class VirtualKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    virtualImage_.emplace("ZURAZID_VIRTUAL", ImagePath().c_str());
    ASSERT_EQ(link.Load(DeviceLibraryPath()), LinkLoadResult::kReady);
    keyboard.ResolveFrom(link);
    link.OpenUnits();
  }
  void TearDown() override {
    link.EndLibrary();
    link.WaitForNotificationThreads();
    virtualImage_.reset();
  }
  std::filesystem::path ImagePath() const { return dir / "keyboard.img"; }
  std::optional<ScopedEnv> virtualImage_;

  TempDir dir;
  CDeviceLink link{kTestTiming};
  VirtualControls keyboard;
};

}  // namespace raderu::test
