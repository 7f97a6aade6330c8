#pragma once
// The macro recorder's rules, without the window: which key events become macro events and
// with which delays. The window side feeds it every key press and release of the program
// while recording and inserts what it returns.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "keycodes/KeyCatalogue.h"
#include "macros/Macro.h"

namespace raderu {

// Measures the gaps between recorded events. Where the platform stamps its key events (the X
// server's millisecond time on X11) two stamped events are measured by their stamps, exact
// to the millisecond whatever the event loop was doing; otherwise, and from the start of a
// recording, by the steady clock when the event is handled.
class RecorderClock {
 public:
  using Clock = std::chrono::steady_clock;

  void Start(Clock::time_point now);
  // The gap since the previous event (or the start), in milliseconds, and the event becomes
  // the previous one. `stamp` is the event's own time, when it has one.
  uint32_t Gap(Clock::time_point now, std::optional<uint32_t> stamp);

 private:
  Clock::time_point last_{};
  std::optional<uint32_t> lastStamp_;
};

// One key event as the recorder sees it.
struct RecordedKey {
  KeyId key = 0;  // 0 when the event has no key of the catalogue
  bool release = false;
  bool autoRepeat = false;  // the platform's auto-repeat (the key was already down)
};

enum class RecorderVerdict {
  kPassOn,   // not a key the recorder takes: the event goes on to the program
  kSwallow,  // taken or dropped: no window of the program sees it
};

class MacroRecorder {
 public:
  void Start(RecorderClock::Clock::time_point now);
  void Stop() { recording_ = false; }
  bool Recording() const { return recording_; }

  // What to do with one event, and the macro events it adds (in order): the four keys that
  // report only their release get their press 2 ms before it; auto-repeat adds nothing.
  // `recordDelays` is the delay option as it stands for this event (set: the measured gaps,
  // clear: 50 ms each); the user may change it while recording.
  RecorderVerdict Take(const RecordedKey& key, RecorderClock::Clock::time_point now,
                       std::optional<uint32_t> stamp, bool recordDelays,
                       std::vector<MacroEvent>& added);

 private:
  bool recording_ = false;
  RecorderClock clock_;
  std::vector<KeyId> down_;  // keys pressed and not yet released, for platforms that do not
                             // mark auto-repeat
};

// The keys whose press the keyboard driver never reports, only their release.
bool ReportsOnlyRelease(KeyId k);

}  // namespace raderu
