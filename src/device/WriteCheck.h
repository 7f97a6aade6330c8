#pragma once
// Was a write really carried out? The answer test of a transaction compares only the
// command byte, so the late answer of an attempt that gave up can be taken for the answer
// of a later request with the same command whose own request was lost. That can only
// happen when some request needed a second attempt: a write group during which one did is
// read back and compared with what was sent. Without a retry nothing extra is sent.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "device/DeviceLink.h"

namespace raderu {

// Notes the link's retry count when made; Retried() tells whether any request has needed a
// second attempt since.
class RetryWatch {
 public:
  explicit RetryWatch(const CDeviceLink& link) : link_(link), start_(link.RetriedRequests()) {}
  bool Retried() const { return link_.RetriedRequests() != start_; }

 private:
  const CDeviceLink& link_;
  uint64_t start_;
};

// Each reads the bytes back with the area's read command and compares them with `sent`;
// true when they are the same. A failed read counts as a difference.
bool KeyMapReadsBack(CDeviceLink& link, int profile, std::span<const uint8_t, kKeyMapBytes> sent);
bool MacroAreaReadsBack(CDeviceLink& link, std::span<const uint8_t> sent);  // command 9
// Profile's settings block as the keyboard holds it: command 5 (56 bytes at the block's
// start, as the lighting read-back asks), framed by commands 1 and 2 as settings reads are.
// Nothing when the read failed.
std::optional<std::array<uint8_t, kMaxPayload>> ReadSettingsBack(CDeviceLink& link, int profile);
// Command 16 with the same address and count as the command 17 that wrote `sent`.
bool KeyColoursReadBack(CDeviceLink& link, int profile, int slot, std::span<const uint8_t> sent);

}  // namespace raderu
