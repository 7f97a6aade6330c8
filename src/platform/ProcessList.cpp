/*
 * Builds the process list by reading each numeric folder of the proc root: the exe link gives the
 * name and the status file gives the effective user. The searches then match entries by user and
 * by name ignoring case. An entry with an unknown user or an empty name never matches.
 */
#include "platform/ProcessList.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/PeerCredentials.h"

namespace raderu {
namespace {

// Only ASCII A-Z are folded; other bytes, UTF-8 included, must match exactly.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The executable's file name; the kernel marks a replaced or removed file " (deleted)".
std::string ExecutableName(const std::filesystem::path& processFolder) {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::read_symlink(processFolder / "exe", ec);
  if (ec) return {};
  std::string name = target.filename().string();
  constexpr std::string_view kDeleted = " (deleted)";
  // A name that is exactly " (deleted)" is kept as it is.
  if (name.size() > kDeleted.size() && name.ends_with(kDeleted)) {
    name.resize(name.size() - kDeleted.size());
  }
  return name;
}

// The effective user of the process: the second number of the "Uid:" line of its status.
uint32_t ProcessUser(const std::filesystem::path& processFolder) {
  std::ifstream status(processFolder / "status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("Uid:")) continue;
    std::istringstream fields(line.substr(4));
    uint64_t real = 0;
    uint64_t effective = 0;
    // For "Uid:\t1000\t1001\t1001\t1001" the effective user is 1001. A value at or above
    // kUnknownUser, or a line that cannot be parsed, gives kUnknownUser, and only the first Uid
    // line is looked at.
    if (fields >> real >> effective && effective < kUnknownUser) {
      return static_cast<uint32_t>(effective);
    }
    break;
  }
  return kUnknownUser;
}

bool Matches(const ProcessEntry& entry, std::string_view name, uint32_t uid) {
  // The uid test comes first because an unreadable entry also carries kUnknownUser and would
  // otherwise equal an unknown uid.
  return uid != kUnknownUser && entry.uid == uid && !entry.exeName.empty() &&
         EqualsIgnoringCase(entry.exeName, name);
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::vector<ProcessEntry> ReadProcessList(const std::filesystem::path& procRoot) {
  std::vector<ProcessEntry> list;
  std::error_code ec;
  std::filesystem::directory_iterator it(procRoot, ec);
  if (ec) return list;
  for (const std::filesystem::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    uint32_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The whole name must parse as a number that fits in 32 bits, so "self" and "12a" are skipped.
    if (error != std::errc() || end != name.data() + name.size()) continue;
    list.push_back({pid, ExecutableName(entry.path()), ProcessUser(entry.path())});
  }
  return list;
}

uint32_t FindInstanceProcess(const std::vector<ProcessEntry>& list, std::string_view name,
                             uint32_t uid) {
  for (size_t i = 1; i < list.size(); ++i) {
    if (Matches(list[i], name, uid)) return list[i].pid;
  }
  return 0;
}

uint32_t FindInstanceProcess(std::string_view name) {
  return FindInstanceProcess(ReadProcessList(), name, CurrentUserId());
}

uint32_t FindOtherInstanceProcess(std::vector<ProcessEntry> list, std::string_view name,
                                  uint32_t uid, uint32_t self) {
  // Every entry with pid self is dropped before the search, which still starts at the second
  // remaining entry.
  std::erase_if(list, [self](const ProcessEntry& e) { return e.pid == self; });
  return FindInstanceProcess(list, name, uid);
}

bool IsInstanceProcess(const std::vector<ProcessEntry>& list, uint32_t pid, std::string_view name,
                       uint32_t uid) {
  for (const ProcessEntry& entry : list) {
    // The first entry with that pid decides; later duplicates are not looked at.
    if (entry.pid == pid) return Matches(entry, name, uid);
  }
  return false;
}

}  // namespace raderu
