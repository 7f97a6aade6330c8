#include "platform/InstanceMessage.h"

#include "platform/LittleEndian.h"
#include "platform/MainWindowLink.h"

namespace raderu {

std::array<uint8_t, kInstanceMessageSize> EncodeInstanceMessage(const InstanceMessage& message) {
  std::array<uint8_t, kInstanceMessageSize> bytes{};
  WriteU32LE(bytes.data(), code::kMainMark);
  WriteU32LE(bytes.data() + 4, message.message);
  WriteU32LE(bytes.data() + 8, message.wParam);
  return bytes;
}

std::optional<InstanceMessage> DecodeInstanceMessage(std::span<const uint8_t> bytes) {
  if (bytes.size() != kInstanceMessageSize || ReadU32LE(bytes.data()) != code::kMainMark) {
    return std::nullopt;
  }
  const InstanceMessage message{ReadU32LE(bytes.data() + 4), ReadU32LE(bytes.data() + 8)};
  const bool open = message.message == msg::kOpen && message.wParam == code::kOpen;
  const bool kill = message.message == msg::kKill && message.wParam == code::kKill;
  if (!open && !kill) return std::nullopt;
  return message;
}

std::array<uint8_t, kInstanceReplySize> EncodeInstanceReply(uint32_t result) {
  std::array<uint8_t, kInstanceReplySize> bytes{};
  WriteU32LE(bytes.data(), result);
  return bytes;
}

uint32_t DecodeInstanceReply(std::span<const uint8_t, kInstanceReplySize> bytes) {
  return ReadU32LE(bytes.data());
}

}  // namespace raderu
