#include "virtual/VirtualKeyboard.h"

#include <algorithm>
#include <chrono>

#include "Diagnostics.h"
#include "Units.h"

namespace zurazid::vkb {
namespace {

constexpr size_t kReceivedLimit = 1024;
constexpr uint8_t kConsumerReportId = 3;
constexpr uint8_t kWrongEchoFlip = 0x40;

}  // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::Open(const std::filesystem::path& path,
                                                       ImageLoad& load) {
  KeyboardImage image;
  load = LoadOrCreateImage(path, image);
  if (load != ImageLoad::kLoaded && load != ImageLoad::kCreated) return nullptr;
  return std::unique_ptr<VirtualKeyboard>(new VirtualKeyboard(path, image));
}

VirtualKeyboard::VirtualKeyboard(std::filesystem::path path, const KeyboardImage& image)
    : path_(std::move(path)), image_(image) {
  controlState_.lastInput = controlInput_.data() + 1;
  consumerState_.lastInput = consumerInput_.data() + 1;
  saver_ = std::thread([this] { SaverLoop(); });
}

VirtualKeyboard::~VirtualKeyboard() {
  Shutdown();
}

void VirtualKeyboard::Shutdown() {
  controlLine_.Stop();
  consumerLine_.Stop();
  requests_.Clear();
  {
    std::lock_guard lock(imageMutex_);
    stopSaver_ = true;
  }
  saveWanted_.notify_one();
  if (saver_.joinable()) saver_.join();  // it saves what is left before it ends
}

VirtualKeyboard::Role VirtualKeyboard::RoleOf(const ZurazidUnit& unit) {
  if (!NamesOurKeyboard(unit)) return Role::kNone;
  const UsagePair usage = UsageOf(unit);
  if (usage == kConsumerUsage) return Role::kConsumer;
  if (usage == kControlUsage) return Role::kControl;
  if (usage == kLedUsage) return Role::kLed;
  return Role::kNone;
}

int32_t VirtualKeyboard::CountOf(UsagePair unit) const {
  const bool ours = unit == kConsumerUsage || unit == kControlUsage || unit == kLedUsage;
  return ours && attached_.load() ? 1 : 0;
}

DeliveryLine& VirtualKeyboard::LineOf(UsagePair unit) {
  return unit == kConsumerUsage ? consumerLine_ : controlLine_;
}

// ---- Entry points -------------------------------------------------------------------

int32_t VirtualKeyboard::DeviceCount(const ZurazidUnit& unit) {
  return RoleOf(unit) == Role::kNone ? 0 : CountOf(UsageOf(unit));
}

int32_t VirtualKeyboard::WatchPresence(const ZurazidUnit& unit, ZurazidCallback callback,
                                       uint32_t tag, int32_t* unitId) {
  if (RoleOf(unit) == Role::kNone) return 0;
  const int32_t id =
      requests_.Add(RequestKind::kPresence, UsageOf(unit), callback, tag, CountOf(UsageOf(unit)));
  if (unitId != nullptr) *unitId = id;
  return 1;
}

int32_t VirtualKeyboard::AsyncRead(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                                   int32_t* unitId) {
  const Role role = RoleOf(unit);
  if (role != Role::kConsumer && role != Role::kControl) return 0;
  const int32_t id =
      requests_.Add(RequestKind::kRead, UsageOf(unit), callback, tag, CountOf(UsageOf(unit)));
  if (unitId != nullptr) *unitId = id;
  return 1;
}

int32_t VirtualKeyboard::WriteOne(const ZurazidUnit& unit, const uint8_t* data, uint32_t size) {
  ++writeCalls_;
  if (RoleOf(unit) != Role::kControl || !attached_.load()) return 0;
  Report request{};
  std::copy_n(data, std::min<size_t>(size, request.size()), request.begin());
  controlLine_.Post([this, request] { Receive(request); });
  return 1;
}

int32_t VirtualKeyboard::StatusWrite(const ZurazidUnit& unit, ZurazidCallback callback,
                                     uint32_t tag, const uint8_t* data, uint32_t size,
                                     int32_t* unitId) {
  if (unitId != nullptr) *unitId = 0;
  if (RoleOf(unit) != Role::kLed || !attached_.load()) return 0;
  if (size != image_.ledReport.size() || data[0] != kLedReportId) return 0;
  {
    std::lock_guard lock(imageMutex_);
    if (image_.ledReport[1] != data[1]) {
      image_.ledReport[1] = data[1];
      MarkChanged();
    }
  }
  const int32_t id = requests_.Add(RequestKind::kStatus, UsageOf(unit), callback, tag, 1);
  if (unitId != nullptr) *unitId = id;
  return 1;
}

int32_t VirtualKeyboard::StatusGet(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                                   const uint8_t* data, uint32_t size) {
  if (RoleOf(unit) != Role::kLed || !attached_.load()) return 0;
  if (size < 2 || data[0] != kLedReportId) return 0;
  std::array<uint8_t, 3> report{};  // one byte more: lastInput has two readable bytes
  {
    std::lock_guard lock(imageMutex_);
    std::copy(image_.ledReport.begin(), image_.ledReport.end(), report.begin());
  }
  const uint32_t length = static_cast<uint32_t>(image_.ledReport.size());
  if (callback != nullptr) {
    const ZurazidUnitState state{{}, report.data() + 1};
    DeliverData(Listener{callback, tag}, report.data(), length, &state);
  }
  return static_cast<int32_t>(length);
}

int32_t VirtualKeyboard::SetFeature(const ZurazidUnit&, const uint8_t*, uint32_t) {
  return 0;  // the keyboard has no feature reports
}

int32_t VirtualKeyboard::DeleteRequest(int32_t unitId) {
  return requests_.Remove(unitId) ? 1 : 0;
}

int32_t VirtualKeyboard::DeleteRequests(ZurazidCallback callback) {
  return requests_.RemoveAll(callback);
}

// ---- The keyboard's side ------------------------------------------------------------

void VirtualKeyboard::Receive(const Report& request) {
  Remember(request);
  if (!attached_.load()) return;  // gone: the request is lost
  const std::optional<FaultRun> fault = TakeFault();
  const int32_t kind = fault ? fault->fault : 0;
  if (kind == ZURAZID_FAULT_NO_ANSWER) return;

  Report answer;
  if (kind == ZURAZID_FAULT_STATUS_FE || kind == ZURAZID_FAULT_STATUS_FF) {
    answer = AnswerFrame(request, kind == ZURAZID_FAULT_STATUS_FE ? 0xFE : 0xFF);
    SealAnswer(answer);
  } else if (request[3] == kBootModeCommand) {
    // The keyboard restarts into its boot loader: it leaves without answering.
    attached_ = false;
    AnnouncePresence();
    return;
  } else {
    std::lock_guard lock(imageMutex_);
    FirmwareResult result = Execute(request, image_);
    if (result.changed) MarkChanged();
    answer = result.answer;
  }

  if (kind == ZURAZID_FAULT_WRONG_ECHO) {
    answer[3] ^= kWrongEchoFlip;
    SealAnswer(answer);
  }
  if (kind == ZURAZID_FAULT_LATE_ANSWER) {
    const auto due = DeliveryLine::Clock::now() + std::chrono::milliseconds(fault->delayMs);
    controlLine_.PostAt(due, [this, answer] { DeliverAnswer(answer); });
  } else {
    DeliverAnswer(answer);
  }
}

void VirtualKeyboard::DeliverAnswer(const Report& answer) {
  if (!attached_.load()) return;
  controlInput_ = answer;
  for (const Listener& listener : requests_.Readers(kControlUsage)) {
    DeliverData(listener, controlInput_.data(), controlInput_.size(), &controlState_);
  }
}

void VirtualKeyboard::AnnouncePresence() {
  auto changes = requests_.TakePresenceChanges([this](UsagePair unit) { return CountOf(unit); });
  for (const PresenceChange& change : changes) {
    // Each request hears of it on its unit's line, after what is already queued there.
    LineOf(change.unit).Post([change] { DeliverPresence(change.listener, change.count); });
  }
}

std::optional<VirtualKeyboard::FaultRun> VirtualKeyboard::TakeFault() {
  std::lock_guard lock(faultMutex_);
  if (faults_.empty()) return std::nullopt;
  FaultRun run = faults_.front();
  if (--faults_.front().remaining <= 0) faults_.pop_front();
  return run;
}

void VirtualKeyboard::Remember(const Report& request) {
  std::lock_guard lock(faultMutex_);
  if (received_.size() == kReceivedLimit) received_.pop_front();
  received_.push_back(request);
}

void VirtualKeyboard::MarkChanged() {
  unsaved_ = true;
  saveWanted_.notify_one();
}

void VirtualKeyboard::SaverLoop() {
  while (true) {
    {
      std::unique_lock lock(imageMutex_);
      saveWanted_.wait(lock, [this] { return unsaved_ || stopSaver_; });
      if (!unsaved_) return;  // stopping, nothing left to save
    }
    Flush();
  }
}

void VirtualKeyboard::Flush() {
  std::lock_guard file(fileMutex_);  // also waits for a save that is under way
  KeyboardImage copy;
  {
    std::lock_guard lock(imageMutex_);
    if (!unsaved_) return;
    copy = image_;
    unsaved_ = false;
  }
  if (!SaveImage(path_, copy)) Log(1, "cannot save the virtual keyboard's image %s", path_.c_str());
}

// ---- What tests and tools tell the keyboard -----------------------------------------

int32_t VirtualKeyboard::InjectFault(int32_t fault, int32_t count, int32_t delayMs) {
  if (fault < ZURAZID_FAULT_NONE || fault > ZURAZID_FAULT_STATUS_FF || count <= 0 || delayMs < 0) {
    return 0;
  }
  std::lock_guard lock(faultMutex_);
  faults_.push_back(FaultRun{fault, count, delayMs});
  return 1;
}

int32_t VirtualKeyboard::Detach() {
  if (!attached_.exchange(false)) return 0;
  AnnouncePresence();
  return 1;
}

int32_t VirtualKeyboard::Attach() {
  if (attached_.exchange(true)) return 0;
  AnnouncePresence();
  return 1;
}

int32_t VirtualKeyboard::SendConsumer(uint32_t code) {
  if (!attached_.load() || code > 0xFFFF) return 0;
  consumerLine_.Post([this, code] {
    consumerInput_ = {kConsumerReportId, static_cast<uint8_t>(code),
                      static_cast<uint8_t>(code >> 8)};
    for (const Listener& listener : requests_.Readers(kConsumerUsage)) {
      DeliverData(listener, consumerInput_.data(), consumerInput_.size(), &consumerState_);
    }
  });
  return 1;
}

int32_t VirtualKeyboard::ReadArea(int32_t area, uint32_t offset, uint8_t* out, uint32_t size) {
  std::lock_guard lock(imageMutex_);
  const std::span<uint8_t> bytes = AreaOf(image_, area);
  if (out == nullptr || offset >= bytes.size()) return 0;
  const size_t count = std::min<size_t>(size, bytes.size() - offset);
  std::copy_n(bytes.begin() + offset, count, out);
  return static_cast<int32_t>(count);
}

int32_t VirtualKeyboard::WriteArea(int32_t area, uint32_t offset, const uint8_t* data,
                                   uint32_t size) {
  std::lock_guard lock(imageMutex_);
  const std::span<uint8_t> bytes = AreaOf(image_, area);
  if (data == nullptr || size == 0 || offset > bytes.size() || size > bytes.size() - offset) {
    return 0;
  }
  std::copy_n(data, size, bytes.begin() + offset);
  MarkChanged();
  return static_cast<int32_t>(size);
}

int32_t VirtualKeyboard::Reset() {
  {
    std::lock_guard lock(faultMutex_);
    faults_.clear();
    received_.clear();
  }
  std::lock_guard lock(imageMutex_);
  image_ = FactoryImage();
  MarkChanged();
  return 1;
}

int32_t VirtualKeyboard::TakeRequests(uint8_t* out, int32_t maxRequests) {
  if (out == nullptr || maxRequests <= 0) return 0;
  std::lock_guard lock(faultMutex_);
  const size_t count = std::min<size_t>(static_cast<size_t>(maxRequests), received_.size());
  for (size_t i = 0; i < count; ++i) {
    std::copy(received_.front().begin(), received_.front().end(),
              out + i * received_.front().size());
    received_.pop_front();
  }
  return static_cast<int32_t>(count);
}

int32_t VirtualKeyboard::WaitIdle(int32_t timeoutMs) {
  const auto deadline =
      DeliveryLine::Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  // Control first: its work may post to the consumer line (boot mode's presence events).
  const bool control = controlLine_.WaitIdle(deadline);
  const bool consumer = consumerLine_.WaitIdle(deadline);
  const bool idle = control && consumer && controlLine_.WaitIdle(deadline);
  Flush();
  return idle ? 1 : 0;
}

}  // namespace zurazid::vkb
