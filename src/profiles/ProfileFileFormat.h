#pragma once
// The profile file's bytes: the working file, backups (".vkp") and the profile manager's
// files all have this layout, a byte image of the profile store. With n macros and S bytes
// of texts a file is 32832 + 16512 n + S bytes long:
//
//   offset 0       32 bytes   file header (below)
//   offset 32      32 bytes   key-map section header (constants, never checked)
//   offset 64      32768      2048 key-assignment records of 16 bytes
//   offset 32832   16512 n    macro records, in list order
//   then           S          string area: the texts of the records of type 3 and 6 that
//                             have one, NUL-terminated UTF-16, packed in record order
//
// File header: u16 magic 0x4446, u16 32, u16 3, u16 1, u32 total size, u16 2048 records,
// u16 n (0–100), u32 S, 10 zero bytes, u8 flag (written 0, read 0 or 1), u8 checksum (the
// sum of bytes 0–30, low 8 bits). Everything little-endian, read and written byte by byte.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "profiles/ProfileStore.h"

namespace raderu {

inline constexpr uint16_t kProfileMagic = 0x4446;
inline constexpr uint16_t kProfileFormatMajor = 3;
inline constexpr uint16_t kProfileFormatMinor = 1;
inline constexpr uint8_t kMaxProfileFlag = 1;

struct ProfileFileHeader {
  uint16_t magic = 0;
  uint16_t headerSize = 0;
  uint16_t formatMajor = 0;
  uint16_t formatMinor = 0;
  uint32_t totalSize = 0;
  uint16_t recordCount = 0;
  uint16_t macroCount = 0;
  uint32_t stringBytes = 0;
  uint8_t flag = 0;
  uint8_t checksum = 0;
};

ProfileFileHeader ReadFileHeader(std::span<const uint8_t, kFileHeaderSize> bytes);
// The header of a file with `macroCount` macros and `stringBytes` bytes of texts: flag 0,
// with its checksum.
std::array<uint8_t, kFileHeaderSize> MakeFileHeader(uint16_t macroCount, uint32_t stringBytes);
// The sum of bytes 0–30, low 8 bits.
uint8_t FileHeaderChecksum(std::span<const uint8_t, kFileHeaderSize> bytes);
// 32832 + 16512 n + S.
uint64_t ProfileFileSize(uint64_t macroCount, uint64_t stringBytes);

std::array<uint8_t, kSectionHeaderSize> SectionHeaderConstants();

// A header block with both headers for no macros and no texts, every record reset
// (zero, with the G codes on the G-key records of block 0).
std::unique_ptr<HeaderBlock> EmptyHeaderBlock();

void ReadMacroRecord(std::span<const uint8_t, kMacroRecordSize> bytes, MacroRecord& macro);
void WriteMacroRecord(const MacroRecord& macro, std::span<uint8_t, kMacroRecordSize> bytes);

// The texts of the records of type 3 and 6 packed into a string area of StringBytes()
// bytes, in record order; each packed text's offset goes into its record's value (in the
// store itself), and a record of type 3 or 6 without a text gets the area's end, where no
// text starts. Needs a header block.
std::vector<uint8_t> PackTexts(ProfileStore& store);

// The whole file of a store that has a header block; its header is written with n = the
// macro count and S = the string table's total, and the offsets of the texts are stored
// in the records, as PackTexts does.
std::vector<uint8_t> EncodeProfileFile(ProfileStore& store);
// The same into `file` (replacing what it held, reusing its memory).
void EncodeProfileFile(ProfileStore& store, std::vector<uint8_t>& file);

// Fills an empty store from the bytes of a file (at least as many as its header's n and S
// ask for; more are ignored). False when they are too few or n is above 100. The headers
// are not checked otherwise: that is the validation's job. A text whose offset or
// terminator lies outside the string area, or that would make the texts together longer
// than the string area, is dropped: the record keeps its type and value.
bool DecodeProfileFile(std::span<const uint8_t> bytes, ProfileStore& into);

}  // namespace raderu
