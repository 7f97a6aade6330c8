#pragma once
// Taps on the reports the link writes and receives: the report trace for bug reports (a
// file, switched on by RADERU_TRACE or `radeructl diagnose --trace FILE`) and observers such
// as the self-check of radeructl. With no tap attached a report costs one relaxed atomic
// load. A tap sees the bytes; it never changes what is sent.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace raderu {

enum class TraceDirection : char { kWritten = '>', kReceived = '<' };
enum class TraceUnit { kControl, kConsumer, kLed };

class ReportTap {
 public:
  virtual ~ReportTap() = default;
  // On the thread that wrote or received the report. `remark` says what became of it when
  // that is not the usual ("dropped: no request waiting"), else empty. Must not call the
  // link or attach and detach taps.
  virtual void OnReport(TraceDirection direction, TraceUnit unit, std::span<const uint8_t> bytes,
                        std::string_view remark) = 0;
  // A line about the exchange that is no report (an attempt that failed).
  virtual void OnNote(std::string_view /*note*/) {}
};

namespace detail {
extern std::atomic<int> gAttachedTaps;
}

inline bool ReportTapsAttached() {
  return detail::gAttachedTaps.load(std::memory_order_relaxed) > 0;
}
void AttachReportTap(ReportTap& tap);
// Once it returns no call into the tap runs or follows.
void DetachReportTap(ReportTap& tap);
void TapReport(TraceDirection direction, TraceUnit unit, std::span<const uint8_t> bytes,
               std::string_view remark = {});
void TapNote(std::string_view note);

// The environment variable that names the trace file of Raderu and radeructl.
inline constexpr const char* kTraceVariable = "RADERU_TRACE";

enum class TraceFileMode {
  kReplace,  // a fresh file (radeructl diagnose --trace)
  kAppend,   // added to what is there (RADERU_TRACE: one file for a series of runs)
};
// Starts the process's trace file; false when it cannot be opened or a trace file already
// runs. The trace lasts until StopReportTraceFile or the end of the process.
bool StartReportTraceFile(const std::filesystem::path& path, TraceFileMode mode);
// Starts the trace file that RADERU_TRACE names (appending), unless one already runs. False
// when the variable names a file that cannot be opened.
bool StartReportTraceFromEnvironment();
void StopReportTraceFile();

// One trace line without its line end: "  12.345 > control 04 01 00 ..." (milliseconds
// since the trace started, direction, unit, every byte in hex, then the remark).
std::string FormatTraceLine(double milliseconds, TraceDirection direction, TraceUnit unit,
                            std::span<const uint8_t> bytes, std::string_view remark);

}  // namespace raderu
