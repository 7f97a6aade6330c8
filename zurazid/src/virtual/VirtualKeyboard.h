#pragma once
// The virtual keyboard behind the library's entry points: the keyboard's memory (kept in
// its image file), its answers on a thread of its own, its presence and its consumer codes,
// and what tests and tools tell it (faults, detach and attach, keys pressed).
//
// Every change of the memory is saved by a saver thread right after it happens, so the
// answer does not wait for the disk; changes that come while a save runs go together into
// the next one. Flush (End, WaitIdle, process exit) writes whatever is still unsaved.
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "Backend.h"
#include "RequestTable.h"
#include "virtual/DeliveryLine.h"
#include "virtual/Firmware.h"
#include "virtual/ImageFile.h"

namespace zurazid::vkb {

class VirtualKeyboard final : public Backend {
 public:
  // The keyboard of the image at `path`, attached; null when the image cannot be used
  // (`load` says why).
  static std::unique_ptr<VirtualKeyboard> Open(const std::filesystem::path& path, ImageLoad& load);
  ~VirtualKeyboard() override;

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

  // What tests and tools tell the keyboard (the ZurazidVirtual... entry points).
  int32_t InjectFault(int32_t fault, int32_t count, int32_t delayMs);
  int32_t Detach();
  int32_t Attach();
  int32_t SendConsumer(uint32_t code);
  int32_t ReadArea(int32_t area, uint32_t offset, uint8_t* out, uint32_t size);
  int32_t WriteArea(int32_t area, uint32_t offset, const uint8_t* data, uint32_t size);
  int32_t Reset();
  int32_t TakeRequests(uint8_t* out, int32_t maxRequests);
  int32_t WriteCalls() const { return writeCalls_.load(); }
  int32_t WaitIdle(int32_t timeoutMs);
  // Writes the image now when a change is not saved yet; returns once the file holds every
  // change made before the call.
  void Flush();

 private:
  enum class Role { kNone, kConsumer, kControl, kLed };
  struct FaultRun {
    int32_t fault;
    int32_t remaining;
    int32_t delayMs;
  };

  VirtualKeyboard(std::filesystem::path path, const KeyboardImage& image);
  static Role RoleOf(const ZurazidUnit& unit);
  int32_t CountOf(UsagePair unit) const;
  DeliveryLine& LineOf(UsagePair unit);

  void Receive(const Report& request);  // on the control line
  std::optional<FaultRun> TakeFault();
  void Remember(const Report& request);
  void DeliverAnswer(const Report& answer);
  void AnnouncePresence();
  void MarkChanged();  // with imageMutex_ held
  void SaverLoop();

  const std::filesystem::path path_;
  // Lock order: fileMutex_ before imageMutex_.
  std::mutex fileMutex_;  // held while a copy of the image is taken and written out
  std::mutex imageMutex_;
  KeyboardImage image_;
  bool unsaved_ = false;
  bool stopSaver_ = false;
  std::condition_variable saveWanted_;
  std::atomic<bool> attached_{true};
  std::atomic<int32_t> writeCalls_{0};

  std::mutex faultMutex_;  // guards faults_ and received_
  std::deque<FaultRun> faults_;
  std::deque<Report> received_;

  RequestTable requests_;

  // Last input of each unit; written only on that unit's line.
  Report controlInput_{};
  ZurazidUnitState controlState_{};
  std::array<uint8_t, 3> consumerInput_{};
  ZurazidUnitState consumerState_{};

  // Declared last: their threads stop before the members they use go.
  DeliveryLine controlLine_;
  DeliveryLine consumerLine_;
  std::thread saver_;
};

}  // namespace zurazid::vkb
