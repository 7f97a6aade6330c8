// The keyboard's command set: one function of CDeviceLink per command.
#include <algorithm>
#include <thread>

#include "device/DeviceLink.h"

namespace raderu {
namespace {

// Command bytes put into the request; commands 11, 12 and 14 are sent as bare numbers further
// down.
constexpr uint8_t kBeginGroup = 1, kEndGroup = 2, kReadState = 3, kWriteState = 4;
constexpr uint8_t kReadSettingsCmd = 5, kWriteSettingsCmd = 6, kReadKeyMapCmd = 7;
constexpr uint8_t kWriteKeyMapCmd = 8, kReadMacros = 9, kWriteMacros = 10;
constexpr uint8_t kTest = 13, kReadDefaultKeyMapCmd = 15, kReadColours = 16;
constexpr uint8_t kWriteColours = 17, kBootMode = 0xEE;
// Each profile's key colour area spans 512 bytes, and each key slot takes 3 of them.
constexpr size_t kKeyColoursPerProfile = 512;
constexpr size_t kAddressLimit = 0x10000;  // addresses are u16

// Valid profiles are 0 to kProfileCount - 1, that is 0 to 2.
bool ValidProfile(int profile) {
  return profile >= 0 && profile < kProfileCount;
}

// Address of key slot `slot` of profile `profile` in the key colour area; kAddressLimit
// when it cannot be sent.
size_t KeyColourAddress(int profile, int slot, size_t count) {
  // A negative profile or slot is refused before the cast, where it would otherwise become a huge
  // unsigned value.
  if (profile < 0 || slot < 0) return kAddressLimit;
  // Example: profile 1, slot 10 gives 512 + 30 = 542.
  const size_t address =
      static_cast<size_t>(profile) * kKeyColoursPerProfile + static_cast<size_t>(slot) * 3;
  // The whole transfer must end at or below 0x10000. Example: address 0xFFF0 with 56 bytes ends at
  // 0x10028, so the result is kAddressLimit and the call is refused.
  return address + count > kAddressLimit ? kAddressLimit : address;
}

}  // namespace

// Stores the checksum, then runs the exchange. CommandResult combines the transport result with
// the answer's status byte. The received length is not used.
TransactResult CDeviceLink::Run(ReportPacket& request, ReportPacket& answer) {
  StoreChecksum(request);
  uint32_t received = 0;
  const TransactResult result = Transact(request.bytes, answer.bytes, received);
  return CommandResult(result, answer.Status());
}

// A bare command with count 0, address 0 and no payload; only the result is kept.
TransactResult CDeviceLink::RunSimple(uint8_t command) {
  ReportPacket request = ReportPacket::Request(command, 0, 0);
  ReportPacket answer;
  return Run(request, answer);
}

TransactResult CDeviceLink::ReadAt(uint8_t command, uint16_t address, uint8_t count,
                                   std::span<uint8_t> out) {
  ReportPacket request = ReportPacket::Request(command, count, address);
  ReportPacket answer;
  const TransactResult result = Run(request, answer);
  if (Succeeded(result)) {
    // The copy length follows out's size, capped at kMaxPayload, and the copy happens only on
    // success. Chunk callers size out to the count; ReadSettings always passes 56 bytes.
    std::copy_n(answer.Payload().begin(), std::min(out.size(), kMaxPayload), out.begin());
  }
  return result;
}

TransactResult CDeviceLink::WriteAt(uint8_t command, uint16_t address,
                                    std::span<const uint8_t> data) {
  // A payload over 56 bytes is refused before sending, which also keeps the count within a byte.
  if (data.size() > kMaxPayload) return TransactResult::kBadArgument;
  ReportPacket request = ReportPacket::Request(command, static_cast<uint8_t>(data.size()), address);
  std::copy(data.begin(), data.end(), request.Payload().begin());
  ReportPacket answer;
  return Run(request, answer);
}

// Chunks of 56 bytes, the last one shorter; the first failure ends the transfer with its
// result. Chunks read before it stay in `out`, chunks written before it in the keyboard.
TransactResult CDeviceLink::ChunkedRead(uint8_t command, uint16_t base, std::span<uint8_t> out) {
  // Example: a 378-byte key map goes in chunks at offsets 0, 56, …, 336, the last one 42 bytes,
  // for 7 exchanges. An empty span sends nothing and returns kSuccess.
  for (size_t offset = 0; offset < out.size(); offset += kMaxPayload) {
    const size_t length = std::min(kMaxPayload, out.size() - offset);
    const TransactResult result = ReadAt(command, static_cast<uint16_t>(base + offset),
                                         static_cast<uint8_t>(length), out.subspan(offset, length));
    if (!Succeeded(result)) return result;
  }
  return TransactResult::kSuccess;
}

TransactResult CDeviceLink::ChunkedWrite(uint8_t command, uint16_t base,
                                         std::span<const uint8_t> data) {
  for (size_t offset = 0; offset < data.size(); offset += kMaxPayload) {
    const size_t length = std::min(kMaxPayload, data.size() - offset);
    const TransactResult result =
        WriteAt(command, static_cast<uint16_t>(base + offset), data.subspan(offset, length));
    if (!Succeeded(result)) return result;
  }
  return TransactResult::kSuccess;
}

TransactResult CDeviceLink::BeginGroup() {
  return RunSimple(kBeginGroup);
}

TransactResult CDeviceLink::EndGroup() {
  // The pause from timing_ (10 ms by default) comes before command 2, as it does before command
  // 12.
  std::this_thread::sleep_for(timing_.groupEndPause);
  return RunSimple(kEndGroup);
}

TransactResult CDeviceLink::ReadDeviceState(std::span<uint8_t, kDeviceStateSize> block) {
  // The 44-byte block fits in one exchange at address 0, so no chunking is needed.
  return ReadAt(kReadState, 0, kDeviceStateSize, block);
}

TransactResult CDeviceLink::WriteDeviceState(std::span<const uint8_t, kDeviceStateSize> block) {
  return WriteAt(kWriteState, 0, block);
}

TransactResult CDeviceLink::ReadSettings(uint16_t address, std::span<uint8_t, kMaxPayload> out,
                                         uint8_t count) {
  // A count over 56 would not fit the 56-byte out span, so it is refused.
  if (count > kMaxPayload) return TransactResult::kBadArgument;
  return ReadAt(kReadSettingsCmd, address, count, out);
}

TransactResult CDeviceLink::WriteSettings(uint16_t address, std::span<const uint8_t> bytes) {
  return WriteAt(kWriteSettingsCmd, address, bytes);
}

TransactResult CDeviceLink::ReadSettingsWord(uint16_t& value) {
  std::array<uint8_t, 2> word{};
  // Two bytes at settings address 0, read little-endian; value is left untouched on failure.
  const TransactResult result = ReadAt(kReadSettingsCmd, 0, 2, word);
  if (Succeeded(result)) value = ReadU16LE(word.data());
  return result;
}

TransactResult CDeviceLink::WriteSettingsWord(uint16_t value) {
  std::array<uint8_t, 2> word{};
  WriteU16LE(word.data(), value);
  return WriteAt(kWriteSettingsCmd, 0, word);
}

TransactResult CDeviceLink::ReadKeyMap(int profile, std::span<uint8_t, kKeyMapBytes> keyMap) {
  if (!ValidProfile(profile)) return TransactResult::kBadArgument;
  // Profile p's key map starts at p × 378; for example, profile 2 starts at 756.
  return ChunkedRead(kReadKeyMapCmd, static_cast<uint16_t>(profile * kKeyMapBytes), keyMap);
}

TransactResult CDeviceLink::WriteKeyMap(int profile,
                                        std::span<const uint8_t, kKeyMapBytes> keyMap) {
  if (!ValidProfile(profile)) return TransactResult::kBadArgument;
  return ChunkedWrite(kWriteKeyMapCmd, static_cast<uint16_t>(profile * kKeyMapBytes), keyMap);
}

TransactResult CDeviceLink::ReadMacroArea(std::span<uint8_t> area) {
  // Addresses are u16, so an area of up to exactly 0x10000 bytes keeps every chunk address below
  // the limit.
  if (area.size() > kAddressLimit) return TransactResult::kBadArgument;
  return ChunkedRead(kReadMacros, 0, area);
}

TransactResult CDeviceLink::WriteMacroArea(std::span<const uint8_t> area) {
  if (area.size() > kAddressLimit) return TransactResult::kBadArgument;
  return ChunkedWrite(kWriteMacros, 0, area);
}

TransactResult CDeviceLink::Command11() {
  return RunSimple(11);
}

TransactResult CDeviceLink::Command12() {
  std::this_thread::sleep_for(timing_.groupEndPause);
  return RunSimple(12);
}

TransactResult CDeviceLink::TestCommand() {
  return RunSimple(kTest);
}

TransactResult CDeviceLink::Command14() {
  return RunSimple(14);
}

// No profile argument: the default key map is read from address 0.
TransactResult CDeviceLink::ReadDefaultKeyMap(std::span<uint8_t, kKeyMapBytes> keyMap) {
  return ChunkedRead(kReadDefaultKeyMapCmd, 0, keyMap);
}

TransactResult CDeviceLink::ReadKeyColours(int profile, int slot, std::span<uint8_t> out) {
  const size_t address = KeyColourAddress(profile, slot, out.size());
  // Reads are also capped at 56 bytes here; writes rely on WriteAt's own cap. Both return
  // kBadArgument without sending.
  if (out.size() > kMaxPayload || address >= kAddressLimit) return TransactResult::kBadArgument;
  return ReadAt(kReadColours, static_cast<uint16_t>(address), static_cast<uint8_t>(out.size()),
                out);
}

TransactResult CDeviceLink::WriteKeyColours(int profile, int slot,
                                            std::span<const uint8_t> colours) {
  const size_t address = KeyColourAddress(profile, slot, colours.size());
  if (address >= kAddressLimit) return TransactResult::kBadArgument;
  return WriteAt(kWriteColours, static_cast<uint16_t>(address), colours);
}

int32_t CDeviceLink::EnterBootMode() {
  // Bypasses Run, so StoreChecksum is never applied and no answer is awaited. 0xEE fills both the
  // command and the count byte.
  const ReportPacket request = ReportPacket::Request(kBootMode, kBootMode, 0);  // no checksum
  return SendWithoutAnswer(request.bytes);
}

}  // namespace raderu
