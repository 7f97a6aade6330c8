/*
 * Reads, checks, loads and saves profile files on disk or in memory, using the byte layout code of
 * ProfileFileFormat. The two Validate functions judge a file by its header alone: CheckProfileFile
 * opens and sizes the file, then CheckHeader applies the size bounds and HeaderIsWellFormed, and
 * only a malformed header produces a prompt. Loading reads exactly the bytes the header asks for,
 * decodes them into a scratch store and swaps that with the caller's store only after a full
 * decode. Saving encodes the store and replaces the file, taking StoreLock() only when asked. Each
 * public function turns std::bad_alloc into a result code.
 */
#include "profiles/ProfileFile.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "platform/FileReplace.h"
#include "platform/LangText.h"
#include "platform/TextFormat.h"
#include "profiles/ProfileFileFormat.h"
#include "profiles/StoreLocks.h"

namespace raderu {
namespace {

// The bytes a file's header asks for: the header block, n macro records and S bytes of
// texts. Read no further than that, and only when the file is at least that long, so that
// neither n nor S can make the program allocate more than the file holds.
std::optional<std::vector<uint8_t>> ReadProfileBytes(const std::filesystem::path& path) {
  std::error_code ec;
  const uintmax_t fileSize = std::filesystem::file_size(path, ec);
  // A size error, or a file too short to hold the header block, ends here before any buffer is
  // made.
  if (ec || fileSize < kHeaderBlockSize) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(kHeaderBlockSize);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), kHeaderBlockSize)) return std::nullopt;

  const ProfileFileHeader header = ReadFileHeader(std::span(bytes).first<kFileHeaderSize>());
  // With n capped and the total compared with the real size, a header claiming 100 macros in a
  // file holding only the header block fails here rather than at the resize.
  if (header.macroCount > kMaxMacros) return std::nullopt;
  const uint64_t wanted = ProfileFileSize(header.macroCount, header.stringBytes);
  // A longer file is accepted: the bytes past the header's total are never read.
  if (wanted > fileSize) return std::nullopt;
  bytes.resize(wanted);
  // Never negative, because ProfileFileSize adds unsigned terms to kHeaderBlockSize.
  const auto rest = static_cast<std::streamsize>(wanted - kHeaderBlockSize);
  if (!in.read(reinterpret_cast<char*>(bytes.data() + kHeaderBlockSize), rest)) {
    return std::nullopt;
  }
  return bytes;
}

bool HeaderIsWellFormed(const std::array<uint8_t, kFileHeaderSize>& bytes) {
  const ProfileFileHeader h = ReadFileHeader(bytes);
  // Every field must match. The total size must equal the size computed from n and S, so a header
  // whose three size fields disagree fails even when the file is long enough.
  return h.magic == kProfileMagic && h.headerSize == kFileHeaderSize &&
         h.formatMajor == kProfileFormatMajor && h.formatMinor == kProfileFormatMinor &&
         h.totalSize >= kHeaderBlockSize && h.recordCount == kRecordCount &&
         h.macroCount <= kMaxMacros && h.flag <= kMaxProfileFlag &&
         h.totalSize == ProfileFileSize(h.macroCount, h.stringBytes) &&
         h.checksum == FileHeaderChecksum(bytes);
}

// The check of a header, given the file's size; `where` is shown in the message.
int CheckHeader(std::span<const uint8_t, kFileHeaderSize> header, uintmax_t size,
                std::u16string_view where, UserPrompts& prompts) {
  // For both callers `size` is the data's real length; too short or 4 GiB and more is refused
  // without a prompt.
  if (size >= (uintmax_t{1} << 32) || size < kHeaderBlockSize) return kProfileFileInvalid;
  std::array<uint8_t, kFileHeaderSize> bytes{};
  std::copy(header.begin(), header.end(), bytes.begin());
  if (HeaderIsWellFormed(bytes)) return kProfileFileValid;
  prompts.ShowPrompt(FormatText(LangText("PROFILE_FORMAT_ERROR"), {where}), u"", PromptKind::kOk,
                     false);
  return kProfileFileInvalid;
}

int CheckProfileFile(const std::filesystem::path& path, UserPrompts& prompts) {
  std::error_code ec;
  // exists() with an error code gives false on error too, so an unreachable path also counts as
  // invalid.
  if (!std::filesystem::exists(path, ec)) return kProfileFileInvalid;
  // A directory is reported as unreadable, not invalid.
  if (std::filesystem::is_directory(path, ec)) return kProfileFileUnreadable;
  // A pipe or device is no profile file, and opening one could wait forever.
  if (!std::filesystem::is_regular_file(path, ec)) return kProfileFileInvalid;
  std::ifstream in(path, std::ios::binary);
  if (!in) return kProfileFileUnreadable;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return kProfileFileUnreadable;
  if (size >= (uintmax_t{1} << 32) || size < kHeaderBlockSize) return kProfileFileInvalid;

  // Only the header is checked, so only the header is read.
  std::array<uint8_t, kFileHeaderSize> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), kFileHeaderSize)) {
    return kProfileFileUnreadable;
  }
  return CheckHeader(header, size, path.u16string(), prompts);
}

}  // namespace

int ValidateProfileFile(const std::filesystem::path& path, UserPrompts& prompts) {
  try {
    return CheckProfileFile(path, prompts);
  } catch (const std::bad_alloc&) {
    return kProfileFileNoMemory;
  }
}

int ValidateProfileBytes(std::span<const uint8_t> file, std::u16string_view where,
                         UserPrompts& prompts) {
  try {
    // Needed before first<kFileHeaderSize>(), which requires at least that many bytes.
    if (file.size() < kFileHeaderSize) return kProfileFileInvalid;
    return CheckHeader(file.first<kFileHeaderSize>(), file.size(), where, prompts);
  } catch (const std::bad_alloc&) {
    return kProfileFileNoMemory;
  }
}

int LoadProfileFile(const std::filesystem::path& path, ProfileStore& store) {
  try {
    const std::optional<std::vector<uint8_t>> bytes = ReadProfileBytes(path);
    // Unreadable and undecodable files both give 0, and the store is left unchanged.
    if (!bytes) return 0;
    return LoadProfileBytes(*bytes, store);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int LoadProfileBytes(std::span<const uint8_t> file, ProfileStore& store) {
  try {
    // A fresh scratch for each call; after the swap it takes the store's old contents away with
    // it.
    ProfileStore scratch;
    return LoadProfileBytes(file, store, scratch);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int LoadProfileBytes(std::span<const uint8_t> file, ProfileStore& store, ProfileStore& scratch) {
  try {
    if (file.size() < kHeaderBlockSize) return 0;
    const ProfileFileHeader header = ReadFileHeader(file.first<kFileHeaderSize>());
    if (header.macroCount > kMaxMacros) return 0;
    const uint64_t wanted = ProfileFileSize(header.macroCount, header.stringBytes);
    if (wanted > file.size()) return 0;
    // Only the first `wanted` bytes are passed on, so trailing bytes play no part in decoding.
    if (!DecodeProfileFile(file.first(static_cast<size_t>(wanted)), scratch)) return 0;
    // The swap happens only after a full decode, which is why a failed load leaves the store as it
    // was.
    store.Swap(scratch);
    return 1;
  } catch (const std::bad_alloc&) {
    // The scratch may be half-filled; freeing it leaves nothing stale for a caller that reuses it.
    scratch.FreeStore();
    return 0;
  }
}

bool SaveProfileFile(const std::filesystem::path& path, ProfileStore& store, bool takeLock,
                     ReplaceResult* written) {
  // Deferred, so the lock is held until return only when `takeLock` is set.
  std::unique_lock lock(StoreLock(), std::defer_lock);
  if (takeLock) lock.lock();
  // This result stands when encoding or replacing throws std::bad_alloc.
  ReplaceResult result{ReplaceFailure::kSystem, ENOMEM};
  if (store.HasHeaderBlock()) {
    try {
      const std::vector<uint8_t> bytes = EncodeProfileFile(store);
      result = ReplaceFile(path, bytes);
    } catch (const std::bad_alloc&) {
    }
  } else {
    // Without a header block there is nothing to encode; the failure kind stays kSystem.
    result.error = ENODATA;
  }
  if (written != nullptr) *written = result;
  return result.Written();
}

int CreateEmptyProfile(ProfileStore& store) {
  try {
    // Only the header block is replaced; any macros and texts the store holds are kept.
    store.SetHeaderBlock(EmptyHeaderBlock());
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CreateEmptyProfile(const std::filesystem::path& path) {
  try {
    ProfileStore empty;
    empty.SetHeaderBlock(EmptyHeaderBlock());
    return ReplaceFileContents(path, EncodeProfileFile(empty)) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace raderu
