/*
 * Checks a profile file in layers before loading it into a store: the kind of file and its size
 * first, then ValidateProfileFile, then the load itself under the store lock. Each refusal carries
 * a reason that fits after "file: ". When validation refuses for a reason other than reading or
 * memory, the header is read again and HeaderProblem names the first field at fault.
 */
#include "ctl/ProfileFileCheck.h"

#include <array>
#include <fstream>
#include <mutex>

#include "ctl/Describe.h"
#include "ctl/FileProblem.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileFileFormat.h"
#include "profiles/StoreLocks.h"

namespace raderu::ctl {
namespace {

// 1 << 32 bytes is 4 GiB; files this size or larger are refused.
constexpr uintmax_t kLargestFile = uintmax_t{1} << 32;

std::string Text(uint64_t number) {
  return std::to_string(number);
}

// What is wrong with a header that the validation refused, checked in the validation's
// order.
std::string HeaderProblem(const std::array<uint8_t, kFileHeaderSize>& bytes) {
  const ProfileFileHeader h = ReadFileHeader(bytes);
  // The fields are tested in the validation's order, so the first one that fails is the one named.
  if (h.magic != kProfileMagic) return "its magic number is " + Hex(h.magic, 4) + ", not 0x4446";
  if (h.headerSize != kFileHeaderSize) return "its header size is " + Text(h.headerSize);
  if (h.formatMajor != kProfileFormatMajor || h.formatMinor != kProfileFormatMinor) {
    return "its format is " + Text(h.formatMajor) + "." + Text(h.formatMinor) + ", not 3.1";
  }
  if (h.recordCount != kRecordCount) return "it has " + Text(h.recordCount) + " records, not 2048";
  if (h.macroCount > kMaxMacros) return "it claims " + Text(h.macroCount) + " macros (at most 100)";
  if (h.flag > kMaxProfileFlag) return "its flag byte is " + Text(h.flag) + " (0 or 1)";
  const uint64_t expected = ProfileFileSize(h.macroCount, h.stringBytes);
  if (h.totalSize != expected) {
    return "its total size " + Text(h.totalSize) + " does not match its " + Text(h.macroCount) +
           " macros and " + Text(h.stringBytes) + " bytes of texts (" + Text(expected) + ")";
  }
  if (h.checksum != FileHeaderChecksum(bytes)) {
    return "its checksum is " + Hex(h.checksum, 2) + "; the header sums to " +
           Hex(FileHeaderChecksum(bytes), 2);
  }
  // Reached when every field tested here passes but the validation still refused the header.
  return "its header is malformed";
}

bool ReadHeaderBytes(const std::filesystem::path& path,
                     std::array<uint8_t, kFileHeaderSize>& bytes) {
  std::ifstream in(path, std::ios::binary);
  // False when the file cannot be opened or is shorter than a header.
  return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), kFileHeaderSize));
}

FileCheck Refused(std::string reason) {
  return {false, std::move(reason)};
}

}  // namespace

FileCheck CheckAndLoadProfileFile(const std::filesystem::path& path, UserPrompts& prompts,
                                  ProfileStore& store) {
  if (auto problem = RegularFileProblem(path)) return Refused(*problem);
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Refused("it cannot be read");
  if (size < kHeaderBlockSize) {
    return Refused("it is " + Text(size) + " bytes long; a profile file has at least 32832");
  }
  if (size >= kLargestFile) return Refused("it is 4 GiB or larger");

  switch (ValidateProfileFile(path, prompts)) {
    case kProfileFileValid:
      break;
    case kProfileFileUnreadable:
      return Refused("it cannot be read");
    case kProfileFileNoMemory:
      return Refused("there is not enough memory to check it");
    default: {
      std::array<uint8_t, kFileHeaderSize> header{};
      if (!ReadHeaderBytes(path, header)) return Refused("it cannot be read");
      return Refused(HeaderProblem(header));
    }
  }

  // The store lock is held for the whole load into `store`.
  std::lock_guard lock(StoreLock());
  if (LoadProfileFile(path, store) != 1) {
    std::array<uint8_t, kFileHeaderSize> header{};
    // An unreadable header gives a total of 0, so the reason falls back to "cannot be read".
    const uint32_t total = ReadHeaderBytes(path, header) ? ReadFileHeader(header).totalSize : 0;
    if (size >= total) return Refused("it cannot be read");
    // For example, a header giving 40000 for a 35000-byte file yields "it is 35000 bytes long,
    // shorter than the 40000 its header gives".
    return Refused("it is " + Text(size) + " bytes long, shorter than the " + Text(total) +
                   " its header gives");
  }
  return {true, {}};
}

}  // namespace raderu::ctl
