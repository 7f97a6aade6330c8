/*
 * Emulates the keyboard's command protocol on an in-memory KeyboardImage. Execute checks the
 * request's checksum and dispatches on command byte 3; read and write commands take a byte count
 * from byte 4 and an address from bytes 5-6. Each answer echoes bytes 3-6, puts a status in byte 7
 * and any data from byte 8, and is then sealed with its own checksum. The changed flag tells the
 * caller whether the image must be saved.
 */
#include "virtual/Firmware.h"

#include <algorithm>
#include <span>

namespace zurazid::vkb {
namespace {

constexpr size_t kPayloadOffset = 8;

uint16_t AddressOf(const Report& r) {
  // Little-endian: r[5] = 0x10 and r[6] = 0x01 give address 0x0110.
  return static_cast<uint16_t>(r[5] | (r[6] << 8));
}

// Reads may run past the end of an area (the program reads 56 bytes of the last 42-byte
// settings block): the bytes past the end answer as 0. The start must lie inside.
FirmwareResult Read(const Report& request, std::span<const uint8_t> area) {
  const size_t count = request[4];
  const size_t address = AddressOf(request);
  if (count > kMaxPayload || address >= area.size()) {
    return {AnswerFrame(request, kStatusRefused), false};
  }
  FirmwareResult result{AnswerFrame(request, kStatusOk), false};
  // With an area of 100 bytes, address 80 and count 56, 20 bytes are copied; the rest of the
  // payload stays 0 from the zeroed answer frame.
  const size_t available = std::min(count, area.size() - address);
  std::copy_n(area.begin() + address, available, result.answer.begin() + kPayloadOffset);
  return result;
}

// Writes must lie wholly inside the area.
FirmwareResult Write(const Report& request, std::span<uint8_t> area) {
  const size_t count = request[4];
  const size_t address = AddressOf(request);
  // Checking address > size first keeps size - address from wrapping. In an area of 100 bytes,
  // address 90 with count 10 is accepted and count 11 is refused.
  if (count > kMaxPayload || address > area.size() || count > area.size() - address) {
    return {AnswerFrame(request, kStatusRefused), false};
  }
  const auto payload = request.begin() + kPayloadOffset;
  // The image counts as changed only if the bytes differ, so rewriting the same contents asks for
  // no save.
  const bool changed = !std::equal(payload, payload + count, area.begin() + address);
  std::copy_n(payload, count, area.begin() + address);
  return {AnswerFrame(request, kStatusOk), changed};
}

// The state block's macro space and effect list describe the keyboard itself; a write
// takes only bytes 0-10, and only a profile the keyboard has.
FirmwareResult WriteState(const Report& request, KeyboardImage& image) {
  // The profile is read from the payload before the size check, which is safe because the payload
  // lies inside the fixed 64-byte report. Only the bytes before kMacroSpaceByte are stored, so the
  // macro space byte and everything after it stay as they are.
  const uint8_t profile = request[kPayloadOffset + kCurrentProfileByte];
  if (request[4] != kStateSize || AddressOf(request) != 0 || profile >= kProfileCount) {
    return {AnswerFrame(request, kStatusRefused), false};
  }
  const auto payload = request.begin() + kPayloadOffset;
  const bool changed = !std::equal(payload, payload + kMacroSpaceByte, image.state.begin());
  std::copy_n(payload, kMacroSpaceByte, image.state.begin());
  return {AnswerFrame(request, kStatusOk), changed};
}

FirmwareResult ReadState(const Report& request, const KeyboardImage& image) {
  FirmwareResult result{AnswerFrame(request, kStatusOk), false};
  // Copies the whole state block from byte 8, whatever count and address the request carries.
  std::copy(image.state.begin(), image.state.end(), result.answer.begin() + kPayloadOffset);
  return result;
}

std::span<uint8_t> MacroArea(KeyboardImage& image) {
  // Macro commands see only the announced macro space, so Read and Write refuse any address past
  // it.
  return std::span(image.macros).first(MacroSpace(image));
}

}  // namespace

uint16_t ReportChecksum(const Report& report) {
  uint32_t sum = 0;
  // Summing starts at byte 3, leaving out the report id and the checksum bytes themselves; the
  // total is cut to 16 bits.
  for (size_t i = 3; i < report.size(); ++i) sum += report[i];
  return static_cast<uint16_t>(sum);
}

Report AnswerFrame(const Report& request, uint8_t status) {
  Report answer{};
  answer[0] = kControlReportId;
  // Echoes the command, the count and the address, so the host can match the answer to its
  // request.
  std::copy_n(request.begin() + 3, 4, answer.begin() + 3);
  answer[7] = status;
  return answer;
}

void SealAnswer(Report& answer) {
  const uint16_t sum = ReportChecksum(answer);
  // The low byte goes first, the same order Execute uses to read the stored checksum.
  answer[1] = static_cast<uint8_t>(sum);
  answer[2] = static_cast<uint8_t>(sum >> 8);
}

size_t MacroSpace(const KeyboardImage& image) {
  // A state byte of 3 gives 384 bytes, capped at the size of the macro area.
  return std::min<size_t>(size_t{image.state[kMacroSpaceByte]} * 128, image.macros.size());
}

FirmwareResult Execute(const Report& request, KeyboardImage& image) {
  FirmwareResult result;
  const uint16_t stored = static_cast<uint16_t>(request[1] | (request[2] << 8));
  // A request with a bad checksum is answered without touching the image.
  if (stored != ReportChecksum(request)) {
    result.answer = AnswerFrame(request, kStatusBadChecksum);
  } else {
    switch (request[3]) {
      // These commands are acknowledged and leave the image unchanged.
      case 1:
      case 2:
      case 11:
      case 12:
      case 13:
      case 14:
        result.answer = AnswerFrame(request, kStatusOk);
        break;
      case 3:
        result = ReadState(request, image);
        break;
      case 4:
        result = WriteState(request, image);
        break;
      case 5:
        result = Read(request, image.settings);
        break;
      case 6:
        result = Write(request, image.settings);
        break;
      case 7:
        result = Read(request, image.keyMaps);
        break;
      case 8:
        result = Write(request, image.keyMaps);
        break;
      case 9:
        result = Read(request, MacroArea(image));
        break;
      case 10:
        result = Write(request, MacroArea(image));
        break;
      case 15:
        result = Read(request, image.defaultKeyMap);
        break;
      case 16:
        result = Read(request, image.keyColours);
        break;
      case 17:
        result = Write(request, image.keyColours);
        break;
      default:
        result.answer = AnswerFrame(request, kStatusRefused);
        break;
    }
  }
  // Every answer is sealed, including refusals and bad-checksum answers.
  SealAnswer(result.answer);
  return result;
}

}  // namespace zurazid::vkb
