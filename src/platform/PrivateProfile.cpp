#include "platform/PrivateProfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/FileReplace.h"
#include "platform/FileStamp.h"
#include "platform/IniDocument.h"
#include "platform/IniEdit.h"

namespace raderu {
namespace {

// A parsed file is reused while the file keeps its identity, size and times (FileStamp); a
// racy entry is used once and then read anew.
struct CachedFile {
  FileStamp stamp;
  bool racy = false;
  std::shared_ptr<const IniIndex> index;
};

std::mutex gCacheMutex;
std::unordered_map<std::string, CachedFile> gCache;
std::mutex gWriteMutex;  // one writer at a time: a write is read-modify-replace

// Nothing when the file cannot be read or is larger than kLargestIniFile (also when it
// grows past it while being read).
std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& file) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) {
    if (bytes.size() + n > kLargestIniFile) return std::nullopt;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (std::ferror(f.get())) return std::nullopt;
  return bytes;
}

// The parsed index of the file, or null when it does not exist or cannot be read.
std::shared_ptr<const IniIndex> IndexOf(const std::filesystem::path& file) {
  const auto stamp = StampOf(file);
  if (!stamp || static_cast<uintmax_t>(stamp->size) > kLargestIniFile) return nullptr;
  const std::string key = file.string();
  {
    std::lock_guard lock(gCacheMutex);
    auto it = gCache.find(key);
    if (it != gCache.end() && it->second.stamp == *stamp && !it->second.racy) {
      return it->second.index;
    }
  }
  const auto bytes = ReadAll(file);
  if (!bytes) return nullptr;
  auto index = std::make_shared<const IniIndex>(IniDocument::Decode(*bytes));
  const bool racy = IsRacy(*stamp);
  std::lock_guard lock(gCacheMutex);
  gCache[key] = CachedFile{*stamp, racy, index};
  return index;
}

void Forget(const std::filesystem::path& file) {
  std::lock_guard lock(gCacheMutex);
  gCache.erase(file.string());
}

}  // namespace

uint32_t ReadIniString(const std::filesystem::path& file, std::u16string_view section,
                       std::u16string_view key, std::u16string_view defaultText, char16_t* buffer,
                       uint32_t size) {
  if (size == 0 || buffer == nullptr) return 0;
  const std::shared_ptr<const IniIndex> index = IndexOf(file);
  const std::u16string_view result = LookupIniValue(index.get(), section, key, defaultText);
  const size_t n = std::min<size_t>(result.size(), size - 1);
  result.copy(buffer, n);
  buffer[n] = u'\0';
  return static_cast<uint32_t>(n);
}

std::u16string ReadIniValue(const std::filesystem::path& file, std::u16string_view section,
                            std::u16string_view key, std::u16string_view defaultText,
                            uint32_t maxChars) {
  std::u16string buffer(static_cast<size_t>(maxChars) + 1, u'\0');
  const uint32_t n = ReadIniString(file, section, key, defaultText, buffer.data(), maxChars + 1);
  buffer.resize(n);
  return buffer;
}

namespace {

// Reads the file (or starts a new one), applies the edits and replaces the file when
// anything changed.
template <typename Edit>
bool EditIniFile(const std::filesystem::path& file, Edit edit) {
  std::lock_guard writeLock(gWriteMutex);
  IniDocument doc;
  struct stat st {};
  const bool exists = ::stat(file.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return false;
    const auto bytes = ReadAll(file);
    if (!bytes) return false;
    doc = IniDocument::Decode(*bytes);
  } else {
    std::error_code ec;
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) return false;
  }
  const std::vector<std::u16string> before = doc.lines;
  edit(doc);
  if (doc.lines == before && exists) return true;  // nothing to delete: leave the file alone
  if (doc.lines.empty() && !exists) return true;
  // Settings files are written key by key (a colour layout is a hundred writes): the
  // rename keeps the old or the new file whole, without waiting for the disk each time.
  const std::vector<uint8_t> bytes = doc.Encode();
  const bool ok = ReplaceFileContents(file, bytes, FileDurability::kUnsynced);
  Forget(file);
  return ok;
}

}  // namespace

bool WriteIniString(const std::filesystem::path& file, std::u16string_view section,
                    std::optional<std::u16string_view> key,
                    std::optional<std::u16string_view> value) {
  return EditIniFile(file, [&](IniDocument& doc) { ApplyIniWrite(doc, section, key, value); });
}

bool WriteIniStrings(const std::filesystem::path& file, std::u16string_view section,
                     const std::vector<IniEntry>& entries) {
  return EditIniFile(file, [&](IniDocument& doc) {
    for (const IniEntry& entry : entries) {
      ApplyIniWrite(doc, section, std::u16string_view(entry.key), std::u16string_view(entry.value));
    }
  });
}

}  // namespace raderu
