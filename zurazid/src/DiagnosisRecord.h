#pragma once
// Filling the fixed C records of ZurazidDiagnose.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "zurazid/Zurazid.h"

namespace zurazid {

// Copies text into a fixed field, cut to fit, always NUL-terminated.
template <size_t N>
void CopyText(char (&field)[N], std::string_view text) {
  const size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.data(), n, field);
  std::fill(field + n, field + N, '\0');
}

}  // namespace zurazid
