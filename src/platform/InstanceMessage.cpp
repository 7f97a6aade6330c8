#include "platform/InstanceMessage.h"

#include "platform/MainWindowLink.h"

namespace raderu {
namespace {

void PutU32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
         (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

}  // namespace

std::array<uint8_t, kInstanceMessageSize> EncodeInstanceMessage(const InstanceMessage& message) {
  std::array<uint8_t, kInstanceMessageSize> bytes{};
  PutU32(bytes.data(), code::kMainMark);
  PutU32(bytes.data() + 4, message.message);
  PutU32(bytes.data() + 8, message.wParam);
  return bytes;
}

std::optional<InstanceMessage> DecodeInstanceMessage(std::span<const uint8_t> bytes) {
  if (bytes.size() != kInstanceMessageSize || GetU32(bytes.data()) != code::kMainMark) {
    return std::nullopt;
  }
  const InstanceMessage message{GetU32(bytes.data() + 4), GetU32(bytes.data() + 8)};
  const bool open = message.message == msg::kOpen && message.wParam == code::kOpen;
  const bool kill = message.message == msg::kKill && message.wParam == code::kKill;
  if (!open && !kill) return std::nullopt;
  return message;
}

std::array<uint8_t, kInstanceReplySize> EncodeInstanceReply(uint32_t result) {
  std::array<uint8_t, kInstanceReplySize> bytes{};
  PutU32(bytes.data(), result);
  return bytes;
}

uint32_t DecodeInstanceReply(std::span<const uint8_t, kInstanceReplySize> bytes) {
  return GetU32(bytes.data());
}

}  // namespace raderu
