/*
 * Keeps a registry of report taps plus at most one trace file, which is itself a tap. Attach and
 * Detach change the list and the gAttachedTaps count under the registry mutex. TapReport and
 * TapNote call every tap while holding that mutex, so a detach waits for calls under way, and a
 * tap that attached or detached from within a call would deadlock. StartReportTraceFile creates
 * the TraceFile and attaches it. StopReportTraceFile detaches it before deleting it.
 */
#include "device/ReportTrace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace raderu {
namespace detail {
// Mirrors the registry's size so ReportTapsAttached can test for taps without the mutex; it is
// stored only while that mutex is held.
std::atomic<int> gAttachedTaps{0};
}  // namespace detail

namespace {

struct TapRegistry {
  std::mutex mutex;  // held while a tap is called, so detaching waits for running calls
  std::vector<ReportTap*> taps;
};

// Never destroyed: the library's threads may report while static objects go.
TapRegistry& Registry() {
  // Allocated once and never deleted, so the registry outlives every static destructor.
  static TapRegistry* registry = new TapRegistry;
  return *registry;
}

const char* UnitName(TraceUnit unit) {
  switch (unit) {
    case TraceUnit::kControl:
      return "control";
    case TraceUnit::kConsumer:
      return "consumer";
    case TraceUnit::kLed:
      return "led";
  }
  // Reached only for a value outside the three enumerators.
  return "?";
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds within the second, from the same time point as the seconds. Example: 1234 ms
  // since the epoch gives 234, printed as ".234".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // gmtime_r fills the caller's struct instead of a shared static one, so concurrent callers do
  // not clash.
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  char withMillis[64];
  std::snprintf(withMillis, sizeof withMillis, "%s.%03d UTC", text, static_cast<int>(millis));
  return withMillis;
}

// The trace file: one line per report, flushed at once so that a crash loses nothing.
class TraceFile final : public ReportTap {
 public:
  // The header lines start with '#', like notes, so they can be told apart from report lines.
  TraceFile(std::FILE* file) : file_(file), start_(std::chrono::steady_clock::now()) {
    std::fprintf(file_, "# Raderu report trace of %s (process %ld), started %s\n",
                 program_invocation_short_name, static_cast<long>(::getpid()), UtcNow().c_str());
    std::fprintf(file_, "# milliseconds, > written / < received, unit, bytes in hex\n");
    std::fflush(file_);
  }
  ~TraceFile() override { std::fclose(file_); }

  void OnReport(TraceDirection direction, TraceUnit unit, std::span<const uint8_t> bytes,
                std::string_view remark) override {
    Line(FormatTraceLine(Elapsed(), direction, unit, bytes, remark));
  }
  void OnNote(std::string_view note) override {
    char stamp[32];
    // The width of 10 matches FormatTraceLine's time column, so notes line up with report lines.
    // Example: 12.5 ms prints as "    12.500 # ".
    std::snprintf(stamp, sizeof stamp, "%10.3f # ", Elapsed());
    Line(stamp + std::string(note));
  }

 private:
  double Elapsed() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
  }
  void Line(const std::string& line) {
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }

  std::FILE* file_;
  const std::chrono::steady_clock::time_point start_;
};

// Never destroyed while attached: a thread of the library may report during exit.
std::mutex gTraceFileMutex;
TraceFile* gTraceFile = nullptr;

}  // namespace

void AttachReportTap(ReportTap& tap) {
  TapRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.taps.push_back(&tap);
  // Attaching one tap twice lists it twice, and std::erase in DetachReportTap removes every entry
  // for it. The count follows the list's size either way.
  detail::gAttachedTaps.store(static_cast<int>(registry.taps.size()));
}

void DetachReportTap(ReportTap& tap) {
  TapRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  std::erase(registry.taps, &tap);
  detail::gAttachedTaps.store(static_cast<int>(registry.taps.size()));
}

void TapReport(TraceDirection direction, TraceUnit unit, std::span<const uint8_t> bytes,
               std::string_view remark) {
  TapRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (ReportTap* tap : registry.taps) tap->OnReport(direction, unit, bytes, remark);
}

void TapNote(std::string_view note) {
  TapRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (ReportTap* tap : registry.taps) tap->OnNote(note);
}

bool StartReportTraceFile(const std::filesystem::path& path, TraceFileMode mode) {
  std::lock_guard lock(gTraceFileMutex);
  if (gTraceFile) return false;
  // The "e" mode letter is glibc's close-on-exec flag, so child processes do not inherit the file.
  std::FILE* file = std::fopen(path.c_str(), mode == TraceFileMode::kAppend ? "ae" : "we");
  if (file == nullptr) return false;
  gTraceFile = new TraceFile(file);
  AttachReportTap(*gTraceFile);
  return true;
}

bool StartReportTraceFromEnvironment() {
  const char* path = std::getenv(kTraceVariable);
  // An unset or empty variable means no trace is wanted, which counts as success.
  if (path == nullptr || *path == '\0') return true;
  {
    std::lock_guard lock(gTraceFileMutex);
    // An existing trace counts as success here, whereas StartReportTraceFile alone would return
    // false for it.
    if (gTraceFile) return true;
  }
  return StartReportTraceFile(path, TraceFileMode::kAppend);
}

void StopReportTraceFile() {
  std::lock_guard lock(gTraceFileMutex);
  if (!gTraceFile) return;
  // Detached first: DetachReportTap waits for calls under way and stops new ones, so nothing calls
  // into the object once delete runs.
  DetachReportTap(*gTraceFile);
  delete gTraceFile;
  gTraceFile = nullptr;
}

std::string FormatTraceLine(double milliseconds, TraceDirection direction, TraceUnit unit,
                            std::span<const uint8_t> bytes, std::string_view remark) {
  char head[48];
  // The direction enum's char is '>' or '<', and the unit name is padded to 8 columns. Example:
  // 12.5 ms, written, control gives "    12.500 > control ".
  std::snprintf(head, sizeof head, "%10.3f %c %-8s", milliseconds, static_cast<char>(direction),
                UnitName(unit));
  std::string line = head;
  static constexpr char kHex[] = "0123456789abcdef";
  // Each byte becomes a space and two lowercase hex digits. Example: 0x4C gives " 4c".
  for (uint8_t b : bytes) {
    line += ' ';
    line += kHex[b >> 4];
    line += kHex[b & 0xF];
  }
  if (!remark.empty()) {
    line += "  # ";
    line += remark;
  }
  return line;
}

}  // namespace raderu
