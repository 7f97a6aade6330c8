#pragma once
// Request reports as the program sends them, built here independently of both the program
// and the keyboard model.
#include <array>
#include <cstdint>
#include <vector>

namespace zurazid::test {

using Report = std::array<uint8_t, 64>;

inline Report MakeRequest(uint8_t command, uint8_t length, uint16_t address,
                          const std::vector<uint8_t>& payload = {}) {
  Report r{};
  r[0] = 4;
  r[3] = command;
  r[4] = length;
  r[5] = static_cast<uint8_t>(address);
  r[6] = static_cast<uint8_t>(address >> 8);
  std::copy(payload.begin(), payload.end(), r.begin() + 8);
  uint32_t sum = 0;
  for (size_t i = 3; i < r.size(); ++i) sum += r[i];
  r[1] = static_cast<uint8_t>(sum);
  r[2] = static_cast<uint8_t>(sum >> 8);
  return r;
}

}  // namespace zurazid::test
