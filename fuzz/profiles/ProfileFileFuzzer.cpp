// Feeds arbitrary files to the check made before a restore and to the profile-file reader,
// as a damaged or crafted backup would reach them. Whatever loads must keep the store's
// invariants and come back the same after a save and a second load. Everything happens on
// the bytes in memory (the file functions only read and write around these).
//
// An input of 32832 bytes or more is the file itself. A shorter one describes a file:
// 32 bytes of file header, a count k, k record patches of 8 bytes (u16 record index, u16
// type, u32 value) applied to all-zero records, then the bytes that follow the records
// (macro records and string area).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/UserPrompts.h"
#include "profiles/KeyAssignment.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileFileFormat.h"

namespace {

using namespace raderu;

void Check(bool condition) {
  if (!condition) std::abort();
}

class SilentPrompts : public UserPrompts {
 public:
  PromptAnswer ShowPrompt(std::u16string_view, std::u16string_view, PromptKind, bool) override {
    return PromptAnswer::kOk;
  }
};

// The file an input describes, into `file` (reused from run to run).
void FileOf(const uint8_t* data, size_t size, std::vector<uint8_t>& file) {
  if (size >= kHeaderBlockSize) {
    file.assign(data, data + size);
    return;
  }
  file.assign(kHeaderBlockSize, 0);
  const size_t header = std::min(size, kFileHeaderSize);
  std::memcpy(file.data(), data, header);
  size_t at = header;
  const size_t patches = at < size ? data[at++] : 0;
  for (size_t i = 0; i < patches && at + 8 <= size; ++i, at += 8) {
    const size_t record = (data[at] | (data[at + 1] << 8)) % kRecordCount;
    std::memcpy(&file[kFileHeaderSize + kSectionHeaderSize + record * kRecordSize], data + at + 2,
                2);
    std::memcpy(&file[kFileHeaderSize + kSectionHeaderSize + record * kRecordSize + 4],
                data + at + 4, 4);
  }
  file.insert(file.end(), data + std::min(at, size), data + size);
}

// A launch or a text block: the only records that may carry a text.
bool MayCarryText(const KeyAssignment& record) {
  return record.type == static_cast<uint16_t>(AssignmentType::kLaunch) ||
         record.type == static_cast<uint16_t>(AssignmentType::kTextBlock);
}

void CheckInvariants(const ProfileStore& store, uint32_t headerStringBytes) {
  Check(store.HasHeaderBlock());
  Check(store.Count() <= kMaxMacros);
  // The texts of the records that may carry one make up every string byte the store
  // counts: no other record has a text.
  uint64_t total = 0;
  const KeyAssignment* records = store.Header()->records.data();
  for (int r = 0; r < kRecordCount; ++r) {
    if (!MayCarryText(records[r])) continue;
    const StoreText& t = store.Text(r);
    if (t.byteLength == 0) continue;
    Check(t.byteLength == (t.text.size() + 1) * 2);
    Check(t.text.find(u'\0') == std::u16string::npos);
    total += t.byteLength;
  }
  Check(total == store.StringBytes());
  Check(total <= headerStringBytes);
}

void CheckSame(const ProfileStore& a, const ProfileStore& b) {
  // Byte for byte: the records have no padding, and a call per field of 2048 records would
  // cost as much as the load itself.
  static_assert(sizeof(KeyAssignment) == 16);
  Check(std::memcmp(a.Header()->records.data(), b.Header()->records.data(),
                    sizeof(a.Header()->records)) == 0);
  Check(a.Count() == b.Count());
  for (size_t m = 0; m < a.Macros().size(); ++m) {
    Check(std::memcmp(&a.Macros()[m], &b.Macros()[m], sizeof(MacroRecord)) == 0);
  }
  // Only the records that may carry a text have one (CheckInvariants holds `a` to it): equal
  // texts there and equal totals leave no text anywhere else in `b` either.
  Check(a.StringBytes() == b.StringBytes());
  const KeyAssignment* records = a.Header()->records.data();
  for (int r = 0; r < kRecordCount; ++r) {
    if (MayCarryText(records[r])) Check(a.Text(r).text == b.Text(r).text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> file, saved;
  FileOf(data, size, file);
  SilentPrompts prompts;

  const int valid = ValidateProfileBytes(file, u"input.vkp", prompts);
  Check(valid == 1 || valid == 0);
  const ProfileFileHeader header = ReadFileHeader(std::span(file).first<kFileHeaderSize>());
  // The stores keep their tables from run to run, as a program that loads again and again
  // would; what a run loads it frees again, so that every run frees as much as it takes
  // and LeakSanitizer looks only at runs that do not.
  static ProfileStore store, again, scratch;
  struct EmptyAtTheEnd {
    ~EmptyAtTheEnd() {
      for (ProfileStore* s : {&store, &again, &scratch}) s->FreeStore();
    }
  } emptyAtTheEnd;
  const HeaderBlock* before = store.Header();
  const int loaded = LoadProfileBytes(file, store, scratch);
  if (valid == 1 && file.size() >= header.totalSize) Check(loaded == 1);
  if (loaded != 1) {
    Check(store.Header() == before);  // a failed load leaves the store as it was
    return 0;
  }
  CheckInvariants(store, header.stringBytes);

  EncodeProfileFile(store, saved);
  Check(ValidateProfileBytes(saved, u"saved.vkp", prompts) == 1);
  Check(LoadProfileBytes(saved, again, scratch) == 1);
  CheckSame(store, again);
  return 0;
}
