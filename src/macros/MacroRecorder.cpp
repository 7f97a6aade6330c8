#include "macros/MacroRecorder.h"

#include <algorithm>

#include "keycodes/KeyLists.h"

namespace raderu {
namespace {

uint32_t Milliseconds(RecorderClock::Clock::duration d) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  return ms <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(ms, UINT32_MAX));
}

constexpr uint32_t kReleaseOnlyPressDelayMs = 2;
// Every delay while the delay option is off.
constexpr uint32_t kFixedDelayMs = 50;

}  // namespace

void RecorderClock::Start(Clock::time_point now) {
  last_ = now;
  lastStamp_.reset();
}

uint32_t RecorderClock::Gap(Clock::time_point now, std::optional<uint32_t> stamp) {
  // Stamps are 32-bit milliseconds that wrap; the difference of two is right across a wrap.
  const uint32_t gap = (stamp && lastStamp_) ? *stamp - *lastStamp_ : Milliseconds(now - last_);
  last_ = now;
  lastStamp_ = stamp;
  return gap;
}

bool ReportsOnlyRelease(KeyId k) {
  return k == 84 || k == 113 || k == 114 || k == 311;
}

void MacroRecorder::Start(RecorderClock::Clock::time_point now) {
  recording_ = true;
  clock_.Start(now);
  down_.clear();
}

RecorderVerdict MacroRecorder::Take(const RecordedKey& key, RecorderClock::Clock::time_point now,
                                    std::optional<uint32_t> stamp, bool recordDelays,
                                    std::vector<MacroEvent>& added) {
  added.clear();
  const auto delayOf = [recordDelays](uint32_t measured) {
    return recordDelays ? measured : kFixedDelayMs;
  };
  if (!recording_ || key.key == 0 || IsMediaKey(key.key)) return RecorderVerdict::kPassOn;
  const auto down = std::find(down_.begin(), down_.end(), key.key);
  const bool wasDown = down != down_.end();
  // A held key repeats as further presses (on X11 as release and press pairs marked as
  // repeats): one press is recorded, however long it is held.
  if (key.autoRepeat || (!key.release && wasDown)) return RecorderVerdict::kSwallow;

  if (key.release) {
    // Where the press never arrives, it is recorded just before the release.
    if (ReportsOnlyRelease(key.key) && !wasDown) {
      added.push_back(
          {delayOf(kReleaseOnlyPressDelayMs), key.key, static_cast<uint16_t>(MacroAction::kPress)});
    }
    if (wasDown) down_.erase(down);
  } else {
    down_.push_back(key.key);
  }
  const uint32_t gap = clock_.Gap(now, stamp);
  added.push_back(
      {delayOf(gap), key.key,
       static_cast<uint16_t>(key.release ? MacroAction::kRelease : MacroAction::kPress)});
  return RecorderVerdict::kSwallow;
}

}  // namespace raderu
