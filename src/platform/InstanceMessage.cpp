/*
 * Builds and checks the bytes that instances exchange over the instance socket: the 12-byte OPEN
 * or KILL message, the activation-token record that can follow an OPEN, and the 4-byte reply.
 * Encoders write fixed little-endian layouts, and decoders accept only what those layouts allow.
 * DecodeActivationToken reads from a buffer that may still be growing, and tells its caller
 * whether to wait for more bytes, refuse them, or take record.size bytes.
 */
#include "platform/InstanceMessage.h"

#include <algorithm>

#include "platform/LittleEndian.h"
#include "platform/MainWindowLink.h"

namespace raderu {

std::array<uint8_t, kInstanceMessageSize> EncodeInstanceMessage(const InstanceMessage& message) {
  std::array<uint8_t, kInstanceMessageSize> bytes{};
  // Bytes 0 to 3 hold the mark, 4 to 7 the message number and 8 to 11 its wParam, each low byte
  // first.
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
  // The number and its code must match as a pair, so an OPEN number carrying the KILL code is
  // refused.
  const bool open = message.message == msg::kOpen && message.wParam == code::kOpen;
  const bool kill = message.message == msg::kKill && message.wParam == code::kKill;
  if (!open && !kill) return std::nullopt;
  return message;
}

bool IsActivationToken(std::string_view token) {
  if (token.size() > kActivationTokenMaxLength) return false;
  for (const char c : token) {
    // Only bytes 0x21 to 0x7E pass, so spaces, control bytes and every byte of a multi-byte UTF-8
    // character fail; where char is signed, such bytes are negative and fail the first test.
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

std::vector<uint8_t> EncodeActivationToken(std::string_view token) {
  // Text that is no token is sent as an empty one, which is just the 8-byte header with a length
  // of 0.
  if (!IsActivationToken(token)) token = {};
  std::vector<uint8_t> bytes(kActivationTokenHeaderSize + token.size());
  WriteU32LE(bytes.data(), kActivationTokenMark);
  WriteU32LE(bytes.data() + 4, static_cast<uint32_t>(token.size()));
  std::copy(token.begin(), token.end(), bytes.begin() + kActivationTokenHeaderSize);
  return bytes;
}

ActivationTokenRecord DecodeActivationToken(std::span<const uint8_t> bytes) {
  using State = ActivationTokenRecord::State;
  ActivationTokenRecord record;
  // A wrong mark shows in its first bytes already.
  for (size_t i = 0; i < std::min<size_t>(bytes.size(), 4); ++i) {
    if (bytes[i] != static_cast<uint8_t>(kActivationTokenMark >> (8 * i))) {
      record.state = State::kInvalid;
      return record;
    }
  }
  // Fewer than 8 bytes that begin correctly stay kIncomplete.
  if (bytes.size() < kActivationTokenHeaderSize) return record;
  const uint32_t length = ReadU32LE(bytes.data() + 4);
  // A length over 255 is refused at once, before its bytes are awaited, so no record ever needs
  // more than 263 bytes.
  if (length > kActivationTokenMaxLength) {
    record.state = State::kInvalid;
    return record;
  }
  if (bytes.size() < kActivationTokenHeaderSize + length) return record;
  std::string token(bytes.begin() + kActivationTokenHeaderSize,
                    bytes.begin() + kActivationTokenHeaderSize + length);
  if (!IsActivationToken(token)) {
    record.state = State::kInvalid;
    return record;
  }
  record.state = State::kComplete;
  record.token = std::move(token);
  // Bytes after the record are left to the caller, and size tells how many to consume: a 5-byte
  // token gives 13.
  record.size = kActivationTokenHeaderSize + length;
  return record;
}

std::array<uint8_t, kInstanceReplySize> EncodeInstanceReply(uint32_t result) {
  std::array<uint8_t, kInstanceReplySize> bytes{};
  WriteU32LE(bytes.data(), result);
  return bytes;
}

// The fixed extent means the caller must pass exactly four bytes.
uint32_t DecodeInstanceReply(std::span<const uint8_t, kInstanceReplySize> bytes) {
  return ReadU32LE(bytes.data());
}

}  // namespace raderu
