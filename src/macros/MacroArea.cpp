/*
 * Builds and parses the keyboard's macro area image. BuildMacroArea sizes it with
 * MeasureMacroArea, writes header and offset table, then each block through WriteBlock, which
 * encodes events with EncodeMacroEvent. DecodeMacroArea reverses this through ReadBlock and
 * DecodeMacroEvent, keeping every read inside the image and its header's size.
 */
#include "macros/MacroArea.h"

#include <algorithm>
#include <limits>

#include "keycodes/DeviceCode.h"
#include "platform/LittleEndian.h"

namespace raderu {
namespace {

constexpr size_t kBlockHeaderSize = 4;
constexpr size_t kEncodedEventSize = 4;

// Callers keep at + 2 within bytes; DecodeMacroArea and ReadBlock bound every offset before
// reading.
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
  return ReadU16LE(bytes.subspan(at, 2).data());
}

// Fields of the area are u16: a larger value keeps its low 16 bits.
void WriteU16(std::span<uint8_t> bytes, size_t at, uint32_t value) {
  WriteU16LE(bytes.subspan(at, 2).data(), static_cast<uint16_t>(value & 0xFFFF));
}

// Without names, a name length of 0 is written and no name units follow the events.
size_t NameLengthInArea(const MacroRecord& macro, bool withNames) {
  return withNames ? MacroNameLength(macro) : 0;
}

// Writes one macro block at `at`; returns where the next block starts.
size_t WriteBlock(const MacroRecord& macro, bool withNames, std::span<uint8_t> area, size_t at) {
  const int events = ValidEventCount(macro);
  const size_t nameLength = NameLengthInArea(macro, withNames);
  // The clamped count is written, so a record claiming more than 2000 events writes 2000, as
  // MeasureMacroArea counted.
  WriteU16(area, at, static_cast<uint32_t>(events));
  area[at + 2] = macro.repeatCount;
  // MacroNameLength is at most 249, so it fits the byte.
  area[at + 3] = static_cast<uint8_t>(nameLength);
  at += kBlockHeaderSize;
  for (int i = 0; i < events; ++i) {
    const std::array<uint8_t, 4> encoded = EncodeMacroEvent(macro.events[i]);
    std::copy(encoded.begin(), encoded.end(), area.begin() + static_cast<ptrdiff_t>(at));
    at += kEncodedEventSize;
  }
  for (size_t i = 0; i < nameLength; ++i) {
    WriteU16(area, at, macro.name[i]);
    at += 2;
  }
  return at;
}

// One macro block of an area read from the keyboard into a zeroed record, read only within
// [0, end).
void ReadBlock(std::span<const uint8_t> area, size_t end, size_t at, int number,
               std::u16string_view newNamePrefix, MacroRecord& macro) {
  macro.macroId = static_cast<uint16_t>(number);
  size_t nameUnits = 0;
  size_t nameAt = end;
  // An offset past end, or fewer than 4 bytes before end, leaves the macro without events or
  // stored name. It still gets its id and a numbered name.
  if (at <= end && end - at >= kBlockHeaderSize) {
    const size_t declaredEvents = ReadU16(area, at);
    macro.repeatCount = area[at + 2];
    const size_t declaredName = area[at + 3];
    const size_t eventsAt = at + kBlockHeaderSize;
    // eventsAt <= end holds here because the header fits. Example: end 100, at 80 gives eventsAt
    // 84 and room for 4 events.
    const size_t eventsInside = (end - eventsAt) / kEncodedEventSize;
    const size_t events =
        std::min({declaredEvents, static_cast<size_t>(kMaxMacroEvents), eventsInside});
    for (size_t i = 0; i < events; ++i) {
      macro.events[i] = DecodeMacroEvent(area.subspan(eventsAt + i * kEncodedEventSize).first<4>());
    }
    macro.eventCount = static_cast<uint16_t>(events);
    // The name follows the declared events, not those read. Example: 10 declared events at 84 put
    // nameAt at 124, past end 100, so no name units are read.
    nameAt = eventsAt + declaredEvents * kEncodedEventSize;
    const size_t unitsInside = nameAt <= end ? (end - nameAt) / 2 : 0;
    nameUnits = std::min({declaredName, static_cast<size_t>(kMaxMacroNameLength), unitsInside});
  }
  for (size_t i = 0; i < nameUnits; ++i) macro.name[i] = ReadU16(area, nameAt + 2 * i);
  // A name that reads as empty (L = 0, cut away, or starting with a terminator) gets the
  // name of a new macro.
  if (MacroNameLength(macro) == 0) SetMacroName(macro, NumberedMacroName(newNamePrefix, number));
}

}  // namespace

MacroAreaSize MeasureMacroArea(const MacroList& list) {
  // The offset table takes 2 bytes per macro. Sums are 64-bit so they cannot wrap before the clamp
  // to uint32.
  uint64_t withoutNames = kMacroAreaHeaderSize + 2 * list.size();
  uint64_t names = 0;
  for (const MacroRecord& macro : list) {
    withoutNames += kBlockHeaderSize + kEncodedEventSize * ValidEventCount(macro);
    names += 2 * MacroNameLength(macro);
  }
  constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
  // Example: one macro of 3 events named "Ab" gives withoutNames 16 + 2 + 4 + 12 = 34 and
  // withNames 38.
  return {static_cast<uint32_t>(std::min(withoutNames + names, kMax)),
          static_cast<uint32_t>(std::min(withoutNames, kMax))};
}

int BuildMacroArea(const MacroList& list, std::span<uint8_t> area, bool withNames) {
  if (list.size() > kMaxMacros) return 0;
  const MacroAreaSize size = MeasureMacroArea(list);
  const uint32_t total = withNames ? size.withNames : size.withoutNames;
  // The header's size and the block offsets are 16-bit.
  if (total > 0xFFFF || area.size() != total) return 0;

  WriteU16(area, 0, kMacroAreaMagic);
  WriteU16(area, 2, total);
  WriteU16(area, 4, static_cast<uint32_t>(list.size()));
  WriteU16(area, 6, withNames ? 1 : 0);
  std::fill(area.begin() + 8, area.begin() + kMacroAreaHeaderSize, uint8_t{0});

  // The first block starts right after the offset table. Since total is at most 0xFFFF, every
  // block offset fits its 16-bit entry.
  size_t at = kMacroAreaHeaderSize + 2 * list.size();
  for (size_t i = 0; i < list.size(); ++i) {
    WriteU16(area, kMacroAreaHeaderSize + 2 * i, static_cast<uint32_t>(at));
    at = WriteBlock(list[i], withNames, area, at);
  }
  return 1;
}

std::array<uint8_t, 4> EncodeMacroEvent(const MacroEvent& event) {
  const DeviceCode code = MacroEventCode(event.keyId);
  // The delay is rounded down to 10 ms units and capped at 4095: 1234 ms gives 123, and 50000 ms
  // gives 4095.
  const uint32_t delayUnits = std::min(event.delayMs / 10, kMaxEncodedDelayUnits);
  uint32_t word = delayUnits | (static_cast<uint32_t>(code.deviceClass & 7) << 12);
  // Every action other than release, including values above 1, sets the press bit.
  if (event.action != static_cast<uint16_t>(MacroAction::kRelease)) word |= 0x8000;
  std::array<uint8_t, 4> encoded{0, 0, code.b1, code.b2};
  WriteU16LE(encoded.data(), static_cast<uint16_t>(word));
  return encoded;
}

MacroEvent DecodeMacroEvent(std::span<const uint8_t, 4> encoded) {
  const uint16_t word = ReadU16LE(encoded.data());
  MacroEvent event;
  // Decoded delays are multiples of 10 ms, so 1234 ms comes back as 1230.
  event.delayMs = (word & 0xFFFu) * 10;
  event.keyId = DecodeDeviceCode(static_cast<uint8_t>((word >> 12) & 7), encoded[2], encoded[3]);
  event.action =
      static_cast<uint16_t>((word & 0x8000) ? MacroAction::kPress : MacroAction::kRelease);
  return event;
}

MacroList DecodeMacroArea(std::span<const uint8_t> area, std::u16string_view newNamePrefix) {
  MacroList list;
  DecodeMacroArea(area, newNamePrefix, list);
  return list;
}

void DecodeMacroArea(std::span<const uint8_t> area, std::u16string_view newNamePrefix,
                     MacroList& list) {
  list.clear();  // keeps the capacity: a caller that decodes again and again reuses it
  // An image too short for the header, or without the magic, gives an empty list.
  if (area.size() < kMacroAreaHeaderSize || ReadU16(area, 0) != kMacroAreaMagic) return;
  // Nothing past the size the keyboard gave counts, nor anything past what was read.
  const size_t end = std::min<size_t>(area.size(), ReadU16(area, 2));
  // The offset table must lie inside end: with end 20, two entries fit, so a header claiming 5
  // macros yields 2.
  const size_t tableEntries = end > kMacroAreaHeaderSize ? (end - kMacroAreaHeaderSize) / 2 : 0;
  const size_t count = std::min(
      {static_cast<size_t>(ReadU16(area, 4)), static_cast<size_t>(kMaxMacros), tableEntries});
  list.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const size_t blockAt = ReadU16(area, kMacroAreaHeaderSize + 2 * i);
    // Macros are numbered from 1 in list order. The number is both the macroId and the number in a
    // default name.
    ReadBlock(area, end, blockAt, static_cast<int>(i + 1), newNamePrefix, list[i]);
  }
}

}  // namespace raderu
