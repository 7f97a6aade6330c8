#pragma once
// The virtual keyboard behind the library's entry points: the keyboard's memory (kept in
// its image file), its answers on a thread of its own, its presence and its consumer codes,
// and what tests and tools tell it (faults, detach and attach, keys pressed).
//
// The memory is one keyboard for every process that opens the same image (SharedImage): a
// request sees what any process changed before it, and a change is on disk before it is
// answered.
#include <array>
#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "Backend.h"
#include "RequestTable.h"
#include "virtual/DeliveryLine.h"
#include "virtual/Firmware.h"
#include "virtual/ImageFile.h"
#include "virtual/SharedImage.h"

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

 private:
  enum class Role { kNone, kConsumer, kControl, kLed };
  struct FaultRun {
    int32_t fault;
    int32_t remaining;
    int32_t delayMs;
  };

  explicit VirtualKeyboard(std::unique_ptr<SharedImage> image);
  static Role RoleOf(const ZurazidUnit& unit);
  int32_t CountOf(UsagePair unit) const;
  DeliveryLine& LineOf(UsagePair unit);

  void Receive(const Report& request);  // on the control line
  std::optional<FaultRun> TakeFault();
  void Remember(const Report& request);
  void DeliverAnswer(const Report& answer);
  void AnnouncePresence();

  const std::unique_ptr<SharedImage> image_;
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
};

}  // namespace zurazid::vkb
