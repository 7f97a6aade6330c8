/*
 * Plays the keyboard behind the library's entry points. Requests written to the control unit are
 * queued on the control line, carried out on the shared image and answered there, while consumer
 * codes go out on the consumer line and LED state goes through the status calls. Any answer that
 * changes memory passes through SharedImage::Change, so it is saved before readers in requests_
 * receive it. A fault queue under faultMutex_ lets tests make the next answers missing, late,
 * echo-flipped or status FE/FF, and received_ logs requests for TakeRequests. attached_ gates
 * entry points and deliveries, and Attach and Detach announce presence to watchers.
 */
#include "virtual/VirtualKeyboard.h"

#include <algorithm>
#include <chrono>

#include "Diagnostics.h"
#include "Units.h"

namespace zurazid::vkb {
namespace {

// Once the log holds this many requests, the oldest is dropped for each new one.
constexpr size_t kReceivedLimit = 1024;
constexpr uint8_t kConsumerReportId = 3;
// XORed into answer byte 3 so the echoed command no longer matches the request.
constexpr uint8_t kWrongEchoFlip = 0x40;

}  // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::Open(const std::filesystem::path& path,
                                                       ImageLoad& load) {
  std::unique_ptr<SharedImage> image = SharedImage::Open(path, load);
  if (!image) return nullptr;
  return std::unique_ptr<VirtualKeyboard>(new VirtualKeyboard(std::move(image)));
}

VirtualKeyboard::VirtualKeyboard(std::unique_ptr<SharedImage> image) : image_(std::move(image)) {
  // lastInput points at the byte after each input buffer's report id; the buffers are rewritten in
  // place for every delivery.
  controlState_.lastInput = controlInput_.data() + 1;
  consumerState_.lastInput = consumerInput_.data() + 1;
}

VirtualKeyboard::~VirtualKeyboard() {
  Shutdown();
}

void VirtualKeyboard::Shutdown() {
  controlLine_.Stop();
  consumerLine_.Stop();
  requests_.Clear();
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
  // 1 only while attached and only for the consumer, control or LED usage; 0 for anything else.
  return ours && attached_.load() ? 1 : 0;
}

DeliveryLine& VirtualKeyboard::LineOf(UsagePair unit) {
  // Every unit other than the consumer one, the LED unit included, uses the control line.
  return unit == kConsumerUsage ? consumerLine_ : controlLine_;
}

// ---- Entry points -------------------------------------------------------------------

int32_t VirtualKeyboard::DeviceCount(const ZurazidUnit& unit) {
  return RoleOf(unit) == Role::kNone ? 0 : CountOf(UsageOf(unit));
}

int32_t VirtualKeyboard::WatchPresence(const ZurazidUnit& unit, ZurazidCallback callback,
                                       uint32_t tag, int32_t* unitId) {
  if (RoleOf(unit) == Role::kNone) return 0;
  // The request is stored with the unit's current count, 0 while detached.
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
  // Counted before any check, so refused calls are counted too.
  ++writeCalls_;
  if (RoleOf(unit) != Role::kControl || !attached_.load()) return 0;
  Report request{};
  // Shorter data is zero-padded and longer data cut to one Report; the task holds its own copy, so
  // the caller's buffer is not read later.
  std::copy_n(data, std::min<size_t>(size, request.size()), request.begin());
  controlLine_.Post([this, request] { Receive(request); });
  return 1;
}

int32_t VirtualKeyboard::StatusWrite(const ZurazidUnit& unit, ZurazidCallback callback,
                                     uint32_t tag, const uint8_t* data, uint32_t size,
                                     int32_t* unitId) {
  if (unitId != nullptr) *unitId = 0;
  if (RoleOf(unit) != Role::kLed || !attached_.load()) return 0;
  // Only a 2-byte report whose first byte is id 5 is taken.
  if (size != KeyboardImage{}.ledReport.size() || data[0] != kLedReportId) return 0;
  const uint8_t state = data[1];
  // Returning false when the state byte is unchanged skips the save.
  image_->Change([state](KeyboardImage& image) {
    if (image.ledReport[1] == state) return false;
    image.ledReport[1] = state;
    return true;
  });
  const int32_t id = requests_.Add(RequestKind::kStatus, UsageOf(unit), callback, tag, 1);
  if (unitId != nullptr) *unitId = id;
  return 1;
}

int32_t VirtualKeyboard::StatusGet(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                                   const uint8_t* data, uint32_t size) {
  if (RoleOf(unit) != Role::kLed || !attached_.load()) return 0;
  if (size < 2 || data[0] != kLedReportId) return 0;
  std::array<uint8_t, 3> report{};  // one byte more: lastInput has two readable bytes
  image_->Read([&report](const KeyboardImage& image) {
    std::copy(image.ledReport.begin(), image.ledReport.end(), report.begin());
  });
  const uint32_t length = static_cast<uint32_t>(KeyboardImage{}.ledReport.size());
  if (callback != nullptr) {
    // The state's input pointer is report[1], which has the spare byte after it.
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
  // The request is logged even while detached.
  if (!attached_.load()) return;  // gone: the request is lost
  // Each request uses up one turn of the front fault run.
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
    // Carried out on the image every process shares, and on disk before it is answered;
    // a group's writes are on disk before its command 2 is answered.
    bool saved = request[3] != kGroupStartCommand || image_->BeginGroup();
    // Change comes first in the && so the command runs even when BeginGroup's flush failed; that
    // failure still makes the answer a refusal.
    saved = image_->Change([&](KeyboardImage& image) {
      const FirmwareResult result = Execute(request, image);
      answer = result.answer;
      return result.changed;
    }) && saved;
    // EndGroup is evaluated before saved, so the group always ends and flushes.
    if (request[3] == kGroupEndCommand) saved = image_->EndGroup() && saved;
    if (!saved) {
      // A failed save replaces whatever answer Execute produced.
      answer = AnswerFrame(request, kStatusRefused);
      SealAnswer(answer);
    }
  }

  if (kind == ZURAZID_FAULT_WRONG_ECHO) {
    answer[3] ^= kWrongEchoFlip;
    SealAnswer(answer);
  }
  if (kind == ZURAZID_FAULT_LATE_ANSWER) {
    // The answer is posted to the control line for its due time; DeliverAnswer checks attached_
    // again, so a detach in between drops it.
    const auto due = DeliveryLine::Clock::now() + std::chrono::milliseconds(fault->delayMs);
    controlLine_.PostAt(due, [this, answer] { DeliverAnswer(answer); });
  } else {
    DeliverAnswer(answer);
  }
}

void VirtualKeyboard::DeliverAnswer(const Report& answer) {
  if (!attached_.load()) return;
  // Readers get a pointer into controlInput_, which holds this answer until the next delivery.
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
  // The run is copied before its count drops: a run of 3 serves three requests, then is removed.
  FaultRun run = faults_.front();
  if (--faults_.front().remaining <= 0) faults_.pop_front();
  return run;
}

void VirtualKeyboard::Remember(const Report& request) {
  std::lock_guard lock(faultMutex_);
  if (received_.size() == kReceivedLimit) received_.pop_front();
  received_.push_back(request);
}

// ---- What tests and tools tell the keyboard -----------------------------------------

int32_t VirtualKeyboard::InjectFault(int32_t fault, int32_t count, int32_t delayMs) {
  // Only fault numbers from NONE to STATUS_FF, a positive count and a non-negative delay are
  // accepted.
  if (fault < ZURAZID_FAULT_NONE || fault > ZURAZID_FAULT_STATUS_FF || count <= 0 || delayMs < 0) {
    return 0;
  }
  std::lock_guard lock(faultMutex_);
  faults_.push_back(FaultRun{fault, count, delayMs});
  return 1;
}

int32_t VirtualKeyboard::Detach() {
  // exchange returns the previous state, so a second Detach returns 0 and announces nothing.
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
  // Codes up to 16 bits go out low byte first after id 3: 0x00E9 becomes 03 E9 00.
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
  int32_t copied = 0;
  image_->Read([&](const KeyboardImage& image) {
    // An offset at or past the area's end copies nothing; otherwise the count is clamped, so
    // offset 1 and size 10 on the 2-byte LED area copy 1 byte.
    const std::span<uint8_t> bytes = AreaOf(const_cast<KeyboardImage&>(image), area);
    if (out == nullptr || offset >= bytes.size()) return;
    const size_t count = std::min<size_t>(size, bytes.size() - offset);
    std::copy_n(bytes.begin() + offset, count, out);
    copied = static_cast<int32_t>(count);
  });
  return copied;
}

int32_t VirtualKeyboard::WriteArea(int32_t area, uint32_t offset, const uint8_t* data,
                                   uint32_t size) {
  int32_t written = 0;
  const bool saved = image_->Change([&](KeyboardImage& image) {
    const std::span<uint8_t> bytes = AreaOf(image, area);
    // The range must fit whole; comparing size with bytes.size() - offset avoids overflowing
    // offset + size. Offset 1, size 2 on the LED area is refused.
    if (data == nullptr || size == 0 || offset > bytes.size() || size > bytes.size() - offset) {
      return false;
    }
    std::copy_n(data, size, bytes.begin() + offset);
    written = static_cast<int32_t>(size);
    return true;
  });
  return saved ? written : 0;
}

int32_t VirtualKeyboard::Reset() {
  {
    std::lock_guard lock(faultMutex_);
    faults_.clear();
    received_.clear();
  }
  image_->Change([](KeyboardImage& image) {
    image = FactoryImage();
    return true;
  });
  return 1;
}

int32_t VirtualKeyboard::TakeRequests(uint8_t* out, int32_t maxRequests) {
  if (out == nullptr || maxRequests <= 0) return 0;
  std::lock_guard lock(faultMutex_);
  // out must hold count whole reports, one after another.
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
  // All three waits share one deadline; && stops at the first one that times out.
  const bool idle = control && consumer && controlLine_.WaitIdle(deadline);
  return idle ? 1 : 0;
}

}  // namespace zurazid::vkb
