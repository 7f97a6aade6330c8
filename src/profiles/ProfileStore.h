#pragma once
// The profile store: the program's one in-memory copy of the key assignments of every
// onboard profile, the macro list and the texts of the assignments that carry one. The
// keyboard panel shows it, the key setting dialog and its macro panel edit it, the working
// file mirrors it and Apply writes it to the keyboard.
//
// Every read or change happens under StoreLock() (profiles/StoreLocks.h); the snapshot
// that a write to the keyboard is made from is guarded by SnapshotLock().
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/Macro.h"
#include "profiles/KeyAssignment.h"

namespace raderu {

inline constexpr size_t kFileHeaderSize = 32;
inline constexpr size_t kSectionHeaderSize = 32;
inline constexpr size_t kRecordSize = 16;
inline constexpr size_t kHeaderBlockSize =
    kFileHeaderSize + kSectionHeaderSize + kRecordCount * kRecordSize;  // 32832
inline constexpr size_t kMacroRecordSize = sizeof(MacroRecord);         // 16512
static_assert(kHeaderBlockSize == 32832 && kMacroRecordSize == 16512);

// The first 32832 bytes of a profile file: its two headers, kept as the bytes they are in
// the file, and the 2048 key-assignment records (4 blocks of 512, block = onboard profile).
struct HeaderBlock {
  std::array<uint8_t, kFileHeaderSize> fileHeader{};  // written anew before every save
  std::array<uint8_t, kSectionHeaderSize> sectionHeader{};
  std::array<KeyAssignment, kRecordCount> records{};
};

// One entry of the string table: the text of the record with the same index (a program
// path for type 3, a text block for type 6). byteLength = (characters + 1) x 2, 0 when the
// record has no text.
struct StoreText {
  std::u16string text;
  uint32_t byteLength = 0;
};

class ProfileStore {
 public:
  ProfileStore();
  ProfileStore(ProfileStore&&) noexcept = default;
  ProfileStore& operator=(ProfileStore&&) noexcept = default;

  // ---- Header block ----------------------------------------------------------------------
  // A store without a header block (freed, or not loaded yet) has no records at all.
  bool HasHeaderBlock() const { return headerBlock_ != nullptr; }
  HeaderBlock* Header() { return headerBlock_.get(); }
  const HeaderBlock* Header() const { return headerBlock_.get(); }
  void SetHeaderBlock(std::unique_ptr<HeaderBlock> block) { headerBlock_ = std::move(block); }
  // Hands the header block over; the store is left without one.
  std::unique_ptr<HeaderBlock> ReleaseHeaderBlock() { return std::move(headerBlock_); }
  // The 512 records of onboard profile 0–3; empty without a header block or for another
  // profile number.
  std::span<KeyAssignment> Block(int profile);
  std::span<const KeyAssignment> Block(int profile) const;

  // ---- Macro list --------------------------------------------------------------------------
  // The order is the order of the keyboard's macro area: a macro's index is its position in
  // the key maps. At most 100 macros.
  MacroList& Macros() { return macros_; }
  const MacroList& Macros() const { return macros_; }
  uint16_t Count() const { return static_cast<uint16_t>(macros_.size()); }

  // ---- String table ------------------------------------------------------------------------
  // Record indexes 0–2047 over all four blocks; any other index has no text and takes
  // none.
  const StoreText& Text(int record) const;
  bool HasText(int record) const { return Text(record).byteLength != 0; }
  // Gives record `record` its text (cut at a NUL), replacing the one it had.
  void SetText(int record, std::u16string_view text);
  // Frees the record's text, if any.
  void ReleaseText(int record);
  // Sum of every text's byteLength.
  uint32_t StringBytes() const { return stringBytes_; }

  // Frees every text, the macro list and the header block. The string table itself stays.
  void FreeStore();

  // Exchanges the whole contents with `other`.
  void Swap(ProfileStore& other) noexcept;

 private:
  std::unique_ptr<HeaderBlock> headerBlock_;
  MacroList macros_;
  std::vector<StoreText> texts_;  // kRecordCount entries, allocated once
  uint32_t stringBytes_ = 0;

  bool HasEntry(int record) const {
    return record >= 0 && static_cast<size_t>(record) < texts_.size();
  }
};

// The snapshot a write to the keyboard is made from: a copy of the store in which the texts
// are packed into one string area, as in a profile file. Guarded by SnapshotLock().
struct StoreSnapshot {
  std::unique_ptr<HeaderBlock> headerBlock;
  MacroList macros;  // the store's list at the time of the snapshot, in its order
  std::vector<uint8_t> stringArea;

  void Free();
};

}  // namespace raderu
