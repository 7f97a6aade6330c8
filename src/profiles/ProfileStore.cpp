/*
 * Keeps the store's three parts: the header block of 2048 records, the macro list and a text table
 * with one entry per record. stringBytes_ always equals the sum of every entry's byteLength,
 * because SetText and ReleaseText adjust it together with the entry. That is what lets FreeStore
 * skip the scan when the sum is zero.
 */
#include "profiles/ProfileStore.h"

namespace raderu {

// The table is sized once to kRecordCount, and HasEntry bounds every index by it.
ProfileStore::ProfileStore() : texts_(kRecordCount) {}

std::span<KeyAssignment> ProfileStore::Block(int profile) {
  if (!headerBlock_ || profile < 0 || profile >= kAssignmentBlockCount) return {};
  // Profile 2, for example, is records 1024–1535.
  return std::span(headerBlock_->records)
      .subspan(static_cast<size_t>(profile) * kRecordsPerBlock, kRecordsPerBlock);
}

std::span<const KeyAssignment> ProfileStore::Block(int profile) const {
  if (!headerBlock_ || profile < 0 || profile >= kAssignmentBlockCount) return {};
  return std::span(headerBlock_->records)
      .subspan(static_cast<size_t>(profile) * kRecordsPerBlock, kRecordsPerBlock);
}

const StoreText& ProfileStore::Text(int record) const {
  // An index outside the table gets a shared empty entry whose byteLength is 0, so HasText is
  // false for it.
  static const StoreText none;
  return HasEntry(record) ? texts_[static_cast<size_t>(record)] : none;
}

void ProfileStore::SetText(int record, std::u16string_view text) {
  if (!HasEntry(record)) return;
  // The old length leaves stringBytes_ before the new one is added.
  ReleaseText(record);
  // With no NUL, find returns npos and substr keeps the whole text.
  text = text.substr(0, text.find(u'\0'));
  StoreText& entry = texts_[static_cast<size_t>(record)];
  entry.text.assign(text);
  // "abc" counts (3 + 1) x 2 = 8 bytes, terminator included; an empty text still counts 2.
  entry.byteLength = static_cast<uint32_t>((text.size() + 1) * 2);
  stringBytes_ += entry.byteLength;
}

void ProfileStore::ReleaseText(int record) {
  if (!HasEntry(record)) return;
  StoreText& entry = texts_[static_cast<size_t>(record)];
  // An entry without a text subtracts 0.
  stringBytes_ -= entry.byteLength;
  entry = StoreText{};
}

void ProfileStore::FreeStore() {
  // Only SetText fills an entry, and it counts at least two bytes for it: a store without
  // string bytes has no entry to clear (and the 2048 need not be looked at).
  if (stringBytes_ != 0) {
    for (StoreText& entry : texts_) {
      if (entry.byteLength != 0 || !entry.text.empty()) entry = StoreText{};
    }
  }
  stringBytes_ = 0;
  macros_ = MacroList{};
  headerBlock_.reset();
}

void ProfileStore::Swap(ProfileStore& other) noexcept {
  std::swap(headerBlock_, other.headerBlock_);
  std::swap(macros_, other.macros_);
  std::swap(texts_, other.texts_);
  std::swap(stringBytes_, other.stringBytes_);
}

void StoreSnapshot::Free() {
  headerBlock.reset();
  macros = MacroList{};
  stringArea = std::vector<uint8_t>{};
}

}  // namespace raderu
