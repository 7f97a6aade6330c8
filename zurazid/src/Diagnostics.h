#pragma once
// The library's diagnostics on standard error, set by the Debug entry point.
#include <cstdint>

namespace zurazid {

void SetDebugLevel(int32_t level);
// printf-style; printed when `level` is at most the level set (0 prints nothing).
void Log(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace zurazid
