// The report trace: taps see every report exactly as written and received, failed attempts
// are noted, and the trace file (from the program or RADERU_TRACE) holds one line per report.
#include <fstream>
#include <mutex>
#include <string>

#include "VirtualKeyboardFixture.h"
#include "device/ReportTrace.h"

namespace raderu::test {
namespace {

// A copy of one report as a tap saw it. The bytes are copied because the span is only borrowed for
// the duration of the call.
struct Seen {
  TraceDirection direction;
  TraceUnit unit;
  std::vector<uint8_t> bytes;
};

// Reports can reach the tap from both the writing thread and the library's reading thread, so each
// access takes the mutex.
class RecordingTap final : public ReportTap {
 public:
  void OnReport(TraceDirection direction, TraceUnit unit, std::span<const uint8_t> bytes,
                std::string_view) override {
    std::lock_guard lock(mutex_);
    reports_.push_back({direction, unit, {bytes.begin(), bytes.end()}});
  }
  void OnNote(std::string_view note) override {
    std::lock_guard lock(mutex_);
    notes_.emplace_back(note);
  }
  std::vector<Seen> Reports(TraceDirection direction) {
    std::lock_guard lock(mutex_);
    std::vector<Seen> out;
    for (const Seen& s : reports_) {
      // Only control-unit traffic is kept, so consumer and LED reports do not disturb the counts.
      if (s.direction == direction && s.unit == TraceUnit::kControl) out.push_back(s);
    }
    return out;
  }
  std::vector<std::string> Notes() {
    std::lock_guard lock(mutex_);
    return notes_;
  }

 private:
  std::mutex mutex_;
  std::vector<Seen> reports_;
  std::vector<std::string> notes_;
};

// Reads a file line by line; a missing file gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ReportTraceTest : public VirtualKeyboardTest {
 protected:
  void SetUp() override {
    VirtualKeyboardTest::SetUp();
    AttachReportTap(tap);
  }
  void TearDown() override {
    // The tap is detached and the trace file stopped before the base teardown, so nothing reaches
    // the tap once the test ends.
    DetachReportTap(tap);
    StopReportTraceFile();
    VirtualKeyboardTest::TearDown();
  }
  RecordingTap tap;
};

TEST_F(ReportTraceTest, TapsSeeEveryRequestAsSentAndEveryAnswer) {
  std::array<uint8_t, kDeviceStateSize> state{};
  std::array<uint8_t, kKeyMapBytes> keyMap{};
  ASSERT_EQ(link.ReadDeviceState(state), TransactResult::kSuccess);
  ASSERT_EQ(link.ReadDefaultKeyMap(keyMap), TransactResult::kSuccess);
  ASSERT_EQ(keyboard.WaitIdle(5000), 1);

  const std::vector<Report> sent = keyboard.Requests();
  const std::vector<Seen> written = tap.Reports(TraceDirection::kWritten);
  const std::vector<Seen> received = tap.Reports(TraceDirection::kReceived);
  // Reading the state and the default key map takes eight requests in all.
  ASSERT_EQ(sent.size(), 8u);
  ASSERT_EQ(written.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(written[i].bytes, std::vector<uint8_t>(sent[i].begin(), sent[i].end())) << i;
  }
  ASSERT_EQ(received.size(), sent.size());
  for (size_t i = 0; i < received.size(); ++i) {
    ASSERT_EQ(received[i].bytes.size(), 64u);
    // Byte 3 of each answer echoes the command of the request at the same index, so the answers
    // were recorded in request order.
    EXPECT_EQ(received[i].bytes[3], sent[i][3]) << "answer " << i << " in its request's place";
  }
  EXPECT_TRUE(tap.Notes().empty());
}

TEST_F(ReportTraceTest, FailedAttemptsAreNoted) {
  struct Case {
    int32_t fault;
    std::string note;
  };
  // Each fault spoils only the first attempt. The second attempt succeeds, so each case gives two
  // written reports and one note naming attempt 1 and its cause.
  const Case cases[] = {
      {ZURAZID_FAULT_NO_ANSWER, "attempt 1: no answer in time"},
      {ZURAZID_FAULT_WRONG_ECHO, "attempt 1: the answer echoes another command"},
      {ZURAZID_FAULT_STATUS_FE, "attempt 1: the answer has error status 0xFE"},
  };
  for (const Case& c : cases) {
    RecordingTap own;
    // A second tap is attached next to the fixture's tap, so its notes belong to this case alone.
    AttachReportTap(own);
    ASSERT_EQ(keyboard.InjectFault(c.fault, 1, 0), 1);
    EXPECT_EQ(link.TestCommand(), TransactResult::kSuccess);
    DetachReportTap(own);
    EXPECT_EQ(own.Notes(), std::vector<std::string>{c.note});
    EXPECT_EQ(own.Reports(TraceDirection::kWritten).size(), 2u) << c.note;
  }
}

TEST_F(ReportTraceTest, TraceFileHoldsOneLinePerReport) {
  const auto path = dir / "trace.txt";
  ASSERT_TRUE(StartReportTraceFile(path, TraceFileMode::kReplace));
  // Only one trace file can be open at a time, so a second start is refused while the first is
  // open.
  EXPECT_FALSE(StartReportTraceFile(dir / "other.txt", TraceFileMode::kReplace))
      << "one trace file at a time";
  ASSERT_EQ(link.TestCommand(), TransactResult::kSuccess);
  StopReportTraceFile();

  const std::vector<std::string> lines = Lines(path);
  // The four lines are the header, a second line, then the request ('>') and the answer ('<').
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("# Raderu report trace of ", 0), 0u) << lines[0];
  for (size_t i = 2; i < 4; ++i) {
    const char direction = i == 2 ? '>' : '<';
    const std::string& line = lines[i];
    ASSERT_GT(line.size(), 20u);
    // The time takes 10 characters and a space, so the direction sits at index 11.
    EXPECT_EQ(line[11], direction) << line;
    // The test command's request: report id 04, checksum 0x000d as "0d 00", command 0d, with
    // length, address and status all zero.
    EXPECT_NE(line.find(" 04 0d 00 0d 00 00 00 00 00"), std::string::npos) << line;
    // 11 + 1 + 9 + 64 × 3 = 213: the time and its space, the direction, the padded unit with
    // spaces on either side, and " xx" for each of the 64 bytes.
    EXPECT_EQ(line.size(), 11 + 1 + 9 + 64 * 3u) << "time, direction, unit and 64 bytes: " << line;
  }

  // A second trace into the same file: replaced, or added after what is there.
  ASSERT_TRUE(StartReportTraceFile(path, TraceFileMode::kAppend));
  StopReportTraceFile();
  // Appending adds a header and a second line again, which gives 4 + 2 = 6 lines; replacing leaves
  // only those 2.
  EXPECT_EQ(Lines(path).size(), 6u);
  ASSERT_TRUE(StartReportTraceFile(path, TraceFileMode::kReplace));
  StopReportTraceFile();
  EXPECT_EQ(Lines(path).size(), 2u);
}

TEST(ReportTraceLine, Format) {
  const std::vector<uint8_t> bytes = {0x04, 0xAB, 0x00};
  // The time is right-aligned in 10 characters with three decimals (12.3456 becomes 12.346), the
  // unit is padded to 8 characters, and each byte is printed as " xx" in lower case.
  EXPECT_EQ(FormatTraceLine(12.3456, TraceDirection::kWritten, TraceUnit::kControl, bytes, ""),
            "    12.346 > control  04 ab 00");
  // A non-empty note is added after "  # ".
  EXPECT_EQ(FormatTraceLine(0, TraceDirection::kReceived, TraceUnit::kConsumer, bytes, "dropped"),
            "     0.000 < consumer 04 ab 00  # dropped");
  // With no bytes, the line ends with the padded unit name.
  EXPECT_EQ(FormatTraceLine(1, TraceDirection::kWritten, TraceUnit::kLed, {}, ""),
            "     1.000 > led     ");
}

// RADERU_TRACE switches the trace on for any program when it loads the device library.
TEST(ReportTraceEnvironment, LoadStartsTheTraceTheVariableNames) {
  TempDir dir;
  const auto trace = dir / "env-trace.txt";
  { std::ofstream(trace) << "earlier run\n"; }
  ::setenv("ZURAZID_VIRTUAL", (dir / "kb.img").c_str(), 1);
  ::setenv(kTraceVariable, trace.c_str(), 1);
  {
    // The trace is started only by loading the library while kTraceVariable is set; the test
    // itself opens no trace file.
    CDeviceLink link{kTestTiming};
    ASSERT_EQ(link.Load(DeviceLibraryPath()), LinkLoadResult::kReady);
    link.OpenUnits();
    EXPECT_EQ(link.TestCommand(), TransactResult::kSuccess);
    // The library is ended and its handler threads joined before the trace is stopped, so every
    // report is written first.
    link.EndLibrary();
    link.WaitForNotificationThreads();
  }
  // The trace the load started outlives the link, so it has to be stopped here.
  StopReportTraceFile();
  ::unsetenv(kTraceVariable);
  ::unsetenv("ZURAZID_VIRTUAL");
  const std::vector<std::string> lines = Lines(trace);
  ASSERT_EQ(lines.size(), 5u) << "kept, then header, legend, request and answer";
  // The file is opened for appending, so the line from the earlier run stays at the top.
  EXPECT_EQ(lines[0], "earlier run");
  EXPECT_NE(lines[3].find(" > control  04 0d 00 0d"), std::string::npos) << lines[3];
  EXPECT_NE(lines[4].find(" < control  04"), std::string::npos) << lines[4];
}

}  // namespace
}  // namespace raderu::test
