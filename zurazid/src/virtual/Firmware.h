#pragma once
// The keyboard's command handling: one request report in, one answer report out.
#include <array>
#include <cstdint>

#include "virtual/KeyboardImage.h"

namespace zurazid::vkb {

using Report = std::array<uint8_t, 64>;

inline constexpr uint8_t kControlReportId = 4;
inline constexpr uint8_t kStatusOk = 0x00;
inline constexpr uint8_t kStatusRefused = 0xFE;      // unknown command, address or length
inline constexpr uint8_t kStatusBadChecksum = 0xFF;  // the request's checksum is wrong
inline constexpr uint8_t kBootModeCommand = 0xEE;
inline constexpr uint8_t kGroupStartCommand = 1;  // before a group of writes
inline constexpr uint8_t kGroupEndCommand = 2;    // after it
inline constexpr size_t kMaxPayload = 56;

struct FirmwareResult {
  Report answer{};
  bool changed = false;  // the memory changed and must be saved
};

// Sum of bytes 3-63, as the checksum in bytes 1-2.
uint16_t ReportChecksum(const Report& report);

// The answer frame of a request: report id, echo of bytes 3-6, the status, no data.
Report AnswerFrame(const Report& request, uint8_t status);
void SealAnswer(Report& answer);  // stores the checksum

// Carries out one request on the image. The boot-mode request is the caller's business.
FirmwareResult Execute(const Report& request, KeyboardImage& image);

// Macro space in bytes as device state byte 11 announces it (at most the area's size).
size_t MacroSpace(const KeyboardImage& image);

}  // namespace zurazid::vkb
