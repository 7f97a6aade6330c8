/*
 * Converts between profile file bytes and a ProfileStore, with every multi-byte field
 * little-endian. A file is a header block (file header, section header, then kRecordCount fixed
 * records), then n macro records, then an area of S bytes of NUL-terminated UTF-16 texts. Launch
 * and text-block records hold a byte offset into that area in `value`. Encoding runs PackTexts
 * first, which lays the texts out in record order and rewrites those offsets, then builds the file
 * header with n, S and the checksum, and copies everything out. Decoding reuses the store's block,
 * reads the records and macros, then finds each record's text with a table of next-NUL positions.
 */
#include "profiles/ProfileFileFormat.h"

#include <algorithm>
#include <limits>

#include "platform/LittleEndian.h"

namespace raderu {
namespace {

// The records follow the two headers directly.
constexpr size_t kRecordsOffset = kFileHeaderSize + kSectionHeaderSize;
// Within a macro record the event table follows the name and the fields at bytes 500 to 511.
constexpr size_t kEventsOffset = 512;
constexpr size_t kEventSize = 8;
constexpr uint32_t kNoNul = std::numeric_limits<uint32_t>::max();

// The records from their file bytes at `p`, kRecordSize bytes each.
void ReadRecords(const uint8_t* p, KeyAssignment* records, size_t count) {
  // Each record's fields fill its first 16 bytes; `p` steps a whole kRecordSize each time.
  for (size_t i = 0; i < count; ++i, p += kRecordSize) {
    KeyAssignment& r = records[i];
    r.type = ReadU16LE(p);
    r.aux = ReadU16LE(p + 2);
    r.value = ReadU32LE(p + 4);
    r.mark = ReadU32LE(p + 8);
    r.reserved = ReadU32LE(p + 12);
  }
}

void WriteRecords(const KeyAssignment* records, size_t count, uint8_t* p) {
  for (size_t i = 0; i < count; ++i, p += kRecordSize) {
    const KeyAssignment& r = records[i];
    WriteU16LE(p, r.type);
    WriteU16LE(p + 2, r.aux);
    WriteU32LE(p + 4, r.value);
    WriteU32LE(p + 8, r.mark);
    WriteU32LE(p + 12, r.reserved);
  }
}

// Only these two types carry a text; for them `value` is a byte offset into the string area.
bool CarriesText(const KeyAssignment& r) {
  return r.type == static_cast<uint16_t>(AssignmentType::kLaunch) ||
         r.type == static_cast<uint16_t>(AssignmentType::kTextBlock);
}

// The index of the first record at or after `from` that may carry a text; kRecordCount
// when none does. Out of line, so that the walk over all 2048 records is one function of its
// own (the fuzz build keeps it out of its coverage feedback: it decides nothing about the
// input's structure).
[[gnu::noinline]] int NextRecordWithText(const KeyAssignment* records, int from) {
  while (from < kRecordCount && !CarriesText(records[from])) ++from;
  return from;
}

// For every UTF-16 unit of the area, the index of the first NUL unit at or after it, so
// that finding each text's end costs nothing however the offsets overlap.
std::vector<uint32_t> NextNulIndex(std::span<const uint8_t> area) {
  // An odd trailing byte of the area is ignored.
  const size_t units = area.size() / 2;
  std::vector<uint32_t> next(units);
  uint32_t nul = kNoNul;
  // Walking backwards lets each unit take the nearest NUL seen so far: the units A,0,B,C,0 give
  // 1,1,4,4,4, while A,0,B gives 1,1,kNoNul.
  for (size_t i = units; i-- > 0;) {
    if (ReadU16LE(&area[2 * i]) == 0) nul = static_cast<uint32_t>(i);
    next[i] = nul;
  }
  return next;
}

void DecodeTexts(std::span<const uint8_t> area, ProfileStore& store) {
  const std::vector<uint32_t> nextNul = NextNulIndex(area);
  const KeyAssignment* records = store.Header()->records.data();
  for (int i = NextRecordWithText(records, 0); i < kRecordCount;
       i = NextRecordWithText(records, i + 1)) {
    const KeyAssignment& r = records[i];
    // The offset is rounded down to a whole unit: a value of 7 starts at unit 3.
    const size_t first = (r.value & ~1u) / 2;
    // An offset past the area, or a text with no NUL after it, leaves the record without a text.
    if (first >= nextNul.size() || nextNul[first] == kNoNul) continue;
    // The NUL is not counted: a text at unit 2 with its NUL at unit 4 has a length of 2 and takes
    // 6 bytes.
    const size_t length = nextNul[first] - first;
    // Offsets of a well-formed file never overlap, so its texts add up to S exactly.
    if (store.StringBytes() + (length + 1) * 2 > area.size()) continue;
    std::u16string text(length, u'\0');
    for (size_t c = 0; c < length; ++c) text[c] = ReadU16LE(&area[2 * (first + c)]);
    store.SetText(i, text);
  }
}

}  // namespace

ProfileFileHeader ReadFileHeader(std::span<const uint8_t, kFileHeaderSize> bytes) {
  const uint8_t* p = bytes.data();
  ProfileFileHeader h;
  h.magic = ReadU16LE(p);
  h.headerSize = ReadU16LE(p + 2);
  h.formatMajor = ReadU16LE(p + 4);
  h.formatMinor = ReadU16LE(p + 6);
  h.totalSize = ReadU32LE(p + 8);
  h.recordCount = ReadU16LE(p + 12);
  h.macroCount = ReadU16LE(p + 14);
  h.stringBytes = ReadU32LE(p + 16);
  // Bytes 20 to 29 are not read.
  h.flag = p[30];
  h.checksum = p[31];
  return h;
}

uint8_t FileHeaderChecksum(std::span<const uint8_t, kFileHeaderSize> bytes) {
  uint32_t sum = 0;
  // The low 8 bits of the sum of the first 31 bytes: a sum of 0x1F3 gives 0xF3, which byte 31 must
  // hold.
  for (size_t i = 0; i < 31; ++i) sum += bytes[i];
  return static_cast<uint8_t>(sum);
}

// 64-bit arithmetic, so no uint16 n and uint32 S can overflow it.
uint64_t ProfileFileSize(uint64_t macroCount, uint64_t stringBytes) {
  return kHeaderBlockSize + kMacroRecordSize * macroCount + stringBytes;
}

std::array<uint8_t, kFileHeaderSize> MakeFileHeader(uint16_t macroCount, uint32_t stringBytes) {
  // Zero-initialized, so the flag at byte 30 and bytes 20 to 29 stay 0.
  std::array<uint8_t, kFileHeaderSize> h{};
  WriteU16LE(&h[0], kProfileMagic);
  WriteU16LE(&h[2], static_cast<uint16_t>(kFileHeaderSize));
  WriteU16LE(&h[4], kProfileFormatMajor);
  WriteU16LE(&h[6], kProfileFormatMinor);
  WriteU32LE(&h[8], static_cast<uint32_t>(ProfileFileSize(macroCount, stringBytes)));
  WriteU16LE(&h[12], static_cast<uint16_t>(kRecordCount));
  WriteU16LE(&h[14], macroCount);
  WriteU32LE(&h[16], stringBytes);
  // Computed last, after every byte it covers has been written.
  h[31] = FileHeaderChecksum(h);
  return h;
}

std::array<uint8_t, kSectionHeaderSize> SectionHeaderConstants() {
  std::array<uint8_t, kSectionHeaderSize> s{};
  WriteU32LE(&s[0], 0x0020484B);
  // The section's size field covers the section header itself plus all records.
  WriteU32LE(&s[4], static_cast<uint32_t>(kSectionHeaderSize + kRecordCount * kRecordSize));
  WriteU16LE(&s[8], kAssignmentBlockCount);
  WriteU16LE(&s[10], kRecordsPerBlock);
  WriteU16LE(&s[16], 0x0C45);  // the keyboard's USB vendor and product identifiers
  WriteU16LE(&s[18], 0x8520);
  WriteU32LE(&s[20], 0x000E1C4F);
  return s;
}

std::unique_ptr<HeaderBlock> EmptyHeaderBlock() {
  auto block = std::make_unique<HeaderBlock>();
  block->fileHeader = MakeFileHeader(0, 0);
  block->sectionHeader = SectionHeaderConstants();
  ResetAllBlocks(block->records);
  return block;
}

void ReadMacroRecord(std::span<const uint8_t, kMacroRecordSize> bytes, MacroRecord& macro) {
  const uint8_t* p = bytes.data();
  for (int i = 0; i < kMacroNameUnits; ++i) macro.name[i] = ReadU16LE(p + 2 * i);
  macro.repeatCount = p[500];
  macro.reserved1 = p[501];
  macro.isUnapplied = ReadU16LE(p + 502);
  macro.reserved2 = ReadU16LE(p + 504);
  macro.macroId = ReadU16LE(p + 506);
  macro.eventCount = ReadU16LE(p + 508);
  macro.reserved3 = ReadU16LE(p + 510);
  // All kMaxMacroEvents slots are read, whatever eventCount says.
  for (int i = 0; i < kMaxMacroEvents; ++i) {
    const uint8_t* e = p + kEventsOffset + kEventSize * static_cast<size_t>(i);
    macro.events[i] = {ReadU32LE(e), ReadU16LE(e + 4), ReadU16LE(e + 6)};
  }
}

void WriteMacroRecord(const MacroRecord& macro, std::span<uint8_t, kMacroRecordSize> bytes) {
  uint8_t* p = bytes.data();
  for (int i = 0; i < kMacroNameUnits; ++i) WriteU16LE(p + 2 * i, macro.name[i]);
  p[500] = macro.repeatCount;
  p[501] = macro.reserved1;
  WriteU16LE(p + 502, macro.isUnapplied);
  WriteU16LE(p + 504, macro.reserved2);
  WriteU16LE(p + 506, macro.macroId);
  WriteU16LE(p + 508, macro.eventCount);
  WriteU16LE(p + 510, macro.reserved3);
  for (int i = 0; i < kMaxMacroEvents; ++i) {
    uint8_t* e = p + kEventsOffset + kEventSize * static_cast<size_t>(i);
    WriteU32LE(e, macro.events[i].delayMs);
    WriteU16LE(e + 4, macro.events[i].keyId);
    WriteU16LE(e + 6, macro.events[i].action);
  }
}

std::vector<uint8_t> PackTexts(ProfileStore& store) {
  // The area is sized to the store's string total and starts zeroed.
  const uint32_t total = store.StringBytes();
  std::vector<uint8_t> area(total);
  KeyAssignment* records = store.Header()->records.data();
  uint32_t offset = 0;
  for (int i = NextRecordWithText(records, 0); i < kRecordCount;
       i = NextRecordWithText(records, i + 1)) {
    const StoreText& entry = store.Text(i);
    KeyAssignment& r = records[i];
    // A text that would run past the area is not written. Its record is pointed at the end
    // instead, like an empty one.
    if (entry.byteLength == 0 || entry.byteLength > total - offset) {
      // Pointing at the end of the area, a record without a text can never be read back
      // with another record's text.
      r.value = total;
      continue;
    }
    // The unit after each text is left zero from the area's initialization; it reads back as the
    // NUL when byteLength counts it.
    for (size_t c = 0; c < entry.text.size(); ++c) WriteU16LE(&area[offset + 2 * c], entry.text[c]);
    // The store's own record is rewritten, so encoding changes the store's offsets.
    r.value = offset;
    offset += entry.byteLength;
  }
  return area;
}

std::vector<uint8_t> EncodeProfileFile(ProfileStore& store) {
  std::vector<uint8_t> file;
  EncodeProfileFile(store, file);
  return file;
}

void EncodeProfileFile(ProfileStore& store, std::vector<uint8_t>& file) {
  HeaderBlock& block = *store.Header();
  const uint16_t n = store.Count();
  // PackTexts must run before WriteRecords below, because it sets the offsets those records carry.
  const std::vector<uint8_t> strings = PackTexts(store);
  // The new header is stored back into the block, so the store's header matches the written file.
  block.fileHeader = MakeFileHeader(n, store.StringBytes());

  file.assign(ProfileFileSize(n, strings.size()), 0);
  std::copy(block.fileHeader.begin(), block.fileHeader.end(), file.begin());
  std::copy(block.sectionHeader.begin(), block.sectionHeader.end(), file.begin() + kFileHeaderSize);
  WriteRecords(block.records.data(), block.records.size(), file.data() + kRecordsOffset);
  uint8_t* at = file.data() + kHeaderBlockSize;
  for (const MacroRecord& macro : store.Macros()) {
    WriteMacroRecord(macro, std::span<uint8_t, kMacroRecordSize>(at, kMacroRecordSize));
    at += kMacroRecordSize;
  }
  // The string area follows the last macro record.
  std::copy(strings.begin(), strings.end(), at);
}

bool DecodeProfileFile(std::span<const uint8_t> bytes, ProfileStore& into) {
  if (bytes.size() < kHeaderBlockSize) return false;
  const ProfileFileHeader header = ReadFileHeader(bytes.first<kFileHeaderSize>());
  if (header.macroCount > kMaxMacros) return false;
  // With these checks, every subspan taken below lies inside `bytes`.
  if (bytes.size() < ProfileFileSize(header.macroCount, header.stringBytes)) return false;

  // Every byte of the block is written below: a block the store had is reused.
  std::unique_ptr<HeaderBlock> block = into.ReleaseHeaderBlock();
  if (!block) block = std::make_unique<HeaderBlock>();
  std::copy_n(bytes.begin(), kFileHeaderSize, block->fileHeader.begin());
  std::copy_n(bytes.begin() + kFileHeaderSize, kSectionHeaderSize, block->sectionHeader.begin());
  ReadRecords(bytes.data() + kRecordsOffset, block->records.data(), block->records.size());
  // The old block has already been taken out, so freeing the store drops only the old macros and
  // texts.
  into.FreeStore();
  into.SetHeaderBlock(std::move(block));

  MacroList& macros = into.Macros();
  // Resized to n; each macro is then overwritten in full from its record.
  macros.resize(header.macroCount);
  for (size_t m = 0; m < macros.size(); ++m) {
    ReadMacroRecord(
        bytes.subspan(kHeaderBlockSize + kMacroRecordSize * m).first<kMacroRecordSize>(),
        macros[m]);
  }
  // The string area starts after the n macro records and is S bytes long. DecodeTexts reads the
  // offsets from the records just stored.
  DecodeTexts(bytes.subspan(ProfileFileSize(header.macroCount, 0), header.stringBytes), into);
  return true;
}

}  // namespace raderu
