#pragma once
// The message one instance of the program sends another over the instance socket: the main
// window's mark, then the message number and its wParam code, each a little-endian u32. The
// running instance answers with one little-endian u32, the result of the message.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// An OPEN is followed by the activation token of the start that sent it: the token its
// launcher gave it (XDG_ACTIVATION_TOKEN), with which a Wayland compositor lets the running
// window come forward; empty when it had none. The record is the token mark, the token's
// length (little-endian u32) and its bytes. An instance that does not expect the record reads
// the OPEN alone and never looks at it.
constexpr uint32_t kActivationTokenMark = 0x4E4B4F54;  // "TOKN"
constexpr size_t kActivationTokenHeaderSize = 8;
constexpr size_t kActivationTokenMaxLength = 255;

// A token is printable ASCII without spaces, at most kActivationTokenMaxLength bytes; any
// other text is no token (and is sent as an empty one).
bool IsActivationToken(std::string_view token);
std::vector<uint8_t> EncodeActivationToken(std::string_view token);

struct ActivationTokenRecord {
  enum class State { kIncomplete, kInvalid, kComplete } state = State::kIncomplete;
  std::string token;  // kComplete only
  size_t size = 0;    // the record's bytes, kComplete only
};
// The record at the start of bytes: incomplete while bytes are only its beginning, invalid
// when its mark, length or token is wrong.
ActivationTokenRecord DecodeActivationToken(std::span<const uint8_t> bytes);

std::array<uint8_t, kInstanceReplySize> EncodeInstanceReply(uint32_t result);
uint32_t DecodeInstanceReply(std::span<const uint8_t, kInstanceReplySize> bytes);

}  // namespace raderu
