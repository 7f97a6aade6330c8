#pragma once
// The keyboard's macro area: every macro of the list in one image, written to and read from
// the keyboard's macro memory.
//
// Layout (little-endian): u16 0x55AA, u16 total size, u16 macro count n, u16 names flag,
// 8 zero bytes, n u16 block offsets, then the blocks in list order. A block: u16 event
// count e, u8 repeat count, u8 name length L, e encoded events of 4 bytes, L UTF-16 units of
// name. An encoded event: u16 (bits 0–11 delay in 10 ms, bits 12–14 device class, bit 15
// set for a press), then the two code bytes.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "macros/Macro.h"

namespace raderu {

inline constexpr uint16_t kMacroAreaMagic = 0x55AA;
inline constexpr size_t kMacroAreaHeaderSize = 16;
inline constexpr uint32_t kMaxEncodedDelayUnits = 0xFFF;  // 40950 ms

struct MacroAreaSize {
  uint32_t withNames = 0;
  uint32_t withoutNames = 0;
};

// The area sizes of a list: 16 + 2n + Σ(4 + 4e), plus Σ 2L with names.
MacroAreaSize MeasureMacroArea(const MacroList& list);

// Fills `area`, whose size must be the measured size for `withNames`, with the macro area of
// the list. Returns 1, or 0 without writing when the size differs, the area would not fit
// the 16-bit sizes and offsets of its header, or the list holds more than 100 macros.
int BuildMacroArea(const MacroList& list, std::span<uint8_t> area, bool withNames);

// The event word and code bytes of one macro event. A pause longer than the field holds
// becomes the longest one (4095 units).
std::array<uint8_t, 4> EncodeMacroEvent(const MacroEvent& event);
MacroEvent DecodeMacroEvent(std::span<const uint8_t, 4> encoded);

// The macros of an area read from the keyboard. An area that does not start with 0x55AA is
// an empty list. The area is outside input: everything is read within `area` (and within the
// size its header gives); the list is cut to 100 macros, a macro to 2000 events and to the
// events and name units that lie inside the area, and a block that lies outside becomes a
// macro without events, so that every macro keeps the position the key maps refer to.
// Macros without a name are named `newNamePrefix` followed by their number (1, 2, …).
MacroList DecodeMacroArea(std::span<const uint8_t> area, std::u16string_view newNamePrefix);
// The same into `list` (replacing what it held, reusing its memory).
void DecodeMacroArea(std::span<const uint8_t> area, std::u16string_view newNamePrefix,
                     MacroList& list);
// The same with the language text of "MACRO_NEW_PREFIX" (macros/MacroNames.cpp).
MacroList DecodeMacroArea(std::span<const uint8_t> area);

}  // namespace raderu
