// The recorder's rules: which key events become macro events, with which delays.
#include <gtest/gtest.h>

#include "MacroTestSupport.h"
#include "keys/MacroEditing.h"
#include "macros/MacroRecorder.h"

namespace raderu::testing {
namespace {

using namespace std::chrono_literals;
using Clock = RecorderClock::Clock;

constexpr KeyId kA = 0x1E;
constexpr KeyId kPrintScreen = 0x137;
constexpr KeyId kVolumeUp = 0x130;

// Records into rows as the panel does: every event inserted after the last one.
struct Recording {
  MacroRecorder recorder;
  std::vector<MacroEvent> rows;
  // Taken once, so every `at` passed to Key is a time in milliseconds since Start.
  Clock::time_point start = Clock::now();
  bool recordDelays;

  explicit Recording(bool option) : recordDelays(option) { recorder.Start(start); }

  // Feeds one key event at start + at, with an optional event stamp and repeat mark, and returns
  // the recorder's verdict; the events the recorder adds land in rows.
  RecorderVerdict Key(KeyId key, bool release, std::chrono::milliseconds at,
                      std::optional<uint32_t> stamp = std::nullopt, bool autoRepeat = false) {
    std::vector<MacroEvent> added;
    const RecorderVerdict v =
        recorder.Take({key, release, autoRepeat}, start + at, stamp, recordDelays, added);
    for (const MacroEvent& e : added) InsertEventRow(rows, e, static_cast<int>(rows.size()) - 1);
    return v;
  }
};

// Compares key, action and delay row by row and streams the index, so a failure names the row.
void ExpectRows(const std::vector<MacroEvent>& rows, std::initializer_list<MacroEvent> expected) {
  ASSERT_EQ(rows.size(), expected.size());
  size_t i = 0;
  for (const MacroEvent& e : expected) {
    EXPECT_EQ(rows[i].keyId, e.keyId) << i;
    EXPECT_EQ(rows[i].action, e.action) << i;
    EXPECT_EQ(rows[i].delayMs, e.delayMs) << i;
    ++i;
  }
}

TEST(MacroRecorder, PressAndReleaseOfAWithTheDelayOptionOnAndOff) {
  for (bool option : {true, false}) {
    Recording r(option);
    EXPECT_EQ(r.Key(kA, false, 300ms), RecorderVerdict::kSwallow);
    EXPECT_EQ(r.Key(kA, true, 420ms), RecorderVerdict::kSwallow);
    // With the option on, the press row holds the 120 ms between press and release (420 − 300);
    // with it off, it holds a fixed 50. The last row gets 0.
    ExpectRows(r.rows, {Press(kA, option ? 120 : 50), Release(kA, 0)});
  }
}

TEST(MacroRecorder, EventStampsMeasureTheGapWhateverTheLoopWasDoing) {
  Recording r(true);
  r.Key(kA, false, 300ms, 0xFFFFFFF0u);
  // The loop times are 600 ms apart, but the stamps give 0x10 to the wrap plus 0x68 after it,
  // which is 120. The expected 120 shows that stamps win over loop time.
  r.Key(kA, true, 900ms, 0x00000068u);  // 120 ms later, across the stamp's wrap
  ExpectRows(r.rows, {Press(kA, 120), Release(kA, 0)});
}

TEST(MacroRecorder, AHeldKeyIsRecordedOnce) {
  Recording r(true);
  r.Key(kA, false, 10ms);
  // X11 sends auto-repeat as release and press pairs marked as repeats; other platforms
  // repeat the press alone.
  for (int i = 1; i <= 20; ++i) {
    // Each round sends an X11-style pair marked as repeat, then a plain repeated press, and all
    // three are swallowed.
    EXPECT_EQ(r.Key(kA, true, 10ms + i * 33ms, std::nullopt, true), RecorderVerdict::kSwallow);
    EXPECT_EQ(r.Key(kA, false, 10ms + i * 33ms, std::nullopt, true), RecorderVerdict::kSwallow);
    EXPECT_EQ(r.Key(kA, false, 10ms + i * 33ms), RecorderVerdict::kSwallow);
  }
  r.Key(kA, true, 1000ms);
  // None of the 60 repeat events adds a row; the press row holds 1000 − 10 = 990.
  ExpectRows(r.rows, {Press(kA, 990), Release(kA, 0)});
}

TEST(MacroRecorder, PrintScreenGivesAPressAndAReleaseWhetherOrNotItsPressArrives) {
  Recording onlyRelease(true);
  onlyRelease.Key(kPrintScreen, true, 80ms);
  // The recorder makes the press itself when only the release arrives, so it still yields two
  // rows.
  ExpectRows(onlyRelease.rows, {Press(kPrintScreen, 80), Release(kPrintScreen, 0)});

  Recording both(true);
  both.Key(kPrintScreen, false, 80ms);
  both.Key(kPrintScreen, true, 150ms);
  // When both events arrive, the press row holds the 70 ms between them (150 − 80).
  ExpectRows(both.rows, {Press(kPrintScreen, 70), Release(kPrintScreen, 0)});
}

TEST(MacroRecorder, MediaKeysAndUnknownKeysPassOn) {
  Recording r(true);
  EXPECT_EQ(r.Key(kVolumeUp, false, 10ms), RecorderVerdict::kPassOn);
  // Key id 0 counts as unknown, and events that are passed on add no rows.
  EXPECT_EQ(r.Key(0, false, 10ms), RecorderVerdict::kPassOn);
  EXPECT_TRUE(r.rows.empty());
  r.recorder.Stop();
  // After Stop, a key that was recorded before is passed on too.
  EXPECT_EQ(r.Key(kA, false, 20ms), RecorderVerdict::kPassOn);
  EXPECT_TRUE(r.rows.empty());
}

}  // namespace
}  // namespace raderu::testing
