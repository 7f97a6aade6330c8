#pragma once
// The message one instance of the program sends another over the instance socket: the main
// window's mark, then the message number and its wParam code, each a little-endian u32. The
// running instance answers with one little-endian u32, the result of the message.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace raderu {

struct InstanceMessage {
  uint32_t message = 0;
  uint32_t wParam = 0;
};

constexpr size_t kInstanceMessageSize = 12;
constexpr size_t kInstanceReplySize = 4;

std::array<uint8_t, kInstanceMessageSize> EncodeInstanceMessage(const InstanceMessage& message);

// Only OPEN and KILL, carrying the main window's mark, are messages between instances;
// anything else gives nothing.
std::optional<InstanceMessage> DecodeInstanceMessage(std::span<const uint8_t> bytes);

std::array<uint8_t, kInstanceReplySize> EncodeInstanceReply(uint32_t result);
uint32_t DecodeInstanceReply(std::span<const uint8_t, kInstanceReplySize> bytes);

}  // namespace raderu
