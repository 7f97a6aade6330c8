/*
 * Keeps the debug level in an atomic, so any thread can log while another thread changes it. Log
 * ignores levels of zero or below, and any level above the one set.
 */
#include "Diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace zurazid {
namespace {
std::atomic<int32_t> gDebugLevel{0};
}

void SetDebugLevel(int32_t level) {
  gDebugLevel = level;
}

void Log(int32_t level, const char* format, ...) {
  if (level <= 0 || level > gDebugLevel.load()) return;
  std::va_list args;
  va_start(args, format);
  std::fputs("Zurazid: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
}

}  // namespace zurazid
