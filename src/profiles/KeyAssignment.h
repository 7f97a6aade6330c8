#pragma once
// What a key does in one onboard profile: the 16-byte record the profile store and the
// profile files keep for every key, and how the records are indexed and reset.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace raderu {

enum class AssignmentType : uint16_t {
  kDefault = 0,           // the key's own function
  kDisabled = 1,          // the key does nothing
  kKey = 2,               // value: the KeyId sent instead (key, modifier, mouse button, wheel)
  kLaunch = 3,            // PC side; value: offset of the program path in a packed string area
  kMacro = 4,             // value: macroId; aux: repeat count
  kStopMacro = 5,         // stop the macro that is playing
  kTextBlock = 6,         // PC side; value: offset of the text in a packed string area
  kMedia = 7,             // value: media index 0–17
  kKeyboardFunction = 8,  // value: function index 0–10
};

// Little-endian, stored exactly so in the store and in profile files.
struct KeyAssignment {
  uint16_t type = 0;  // an AssignmentType; files may hold other values
  uint16_t aux = 0;   // G code of a G-key record; repeat count of a macro; otherwise 0
  uint32_t value = 0;
  uint32_t mark = 0;  // colour-view mark of a keyboard-panel button
  uint32_t reserved = 0;
  bool operator==(const KeyAssignment&) const = default;
};
static_assert(sizeof(KeyAssignment) == 16);
static_assert(offsetof(KeyAssignment, type) == 0 && offsetof(KeyAssignment, aux) == 2 &&
              offsetof(KeyAssignment, value) == 4 && offsetof(KeyAssignment, mark) == 8 &&
              offsetof(KeyAssignment, reserved) == 12);
static_assert(std::endian::native == std::endian::little,
              "records are kept in memory in their file layout");

// Four blocks of 512 records; block p is onboard profile p (0–2), block 3 is kept as it is.
// Records 0–255 belong to the catalogue rows, 256 + c to G key c (0–8 bank A, 9–17 bank B).
inline constexpr int kAssignmentBlockCount = 4;
inline constexpr int kRecordsPerBlock = 512;
inline constexpr int kRecordCount = kAssignmentBlockCount * kRecordsPerBlock;
inline constexpr int kGKeyRecordBase = 256;
inline constexpr int kGKeyRecordCount = 18;

using AssignmentBlock = std::span<KeyAssignment, kRecordsPerBlock>;
using ConstAssignmentBlock = std::span<const KeyAssignment, kRecordsPerBlock>;
using AllAssignments = std::span<KeyAssignment, kRecordCount>;

// The constant G code of G-key record c: 0x0301 + c for bank A, 0x1301 + (c − 9) for bank B;
// 0 for c outside 0–17.
uint16_t GCodeOf(int c);
// The G code of a record index 256–273; 0 for every other index.
uint16_t GCodeOfRecord(int recordIndex);

// Every record zero, then the 18 G-key records of block 0 get their G codes.
void ResetAllBlocks(AllAssignments records);
// The 512 records of one block zero, then its 18 G-key records get their G codes.
void ResetBlock(AssignmentBlock block);

}  // namespace raderu
