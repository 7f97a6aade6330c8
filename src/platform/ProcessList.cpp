#include "platform/ProcessList.h"

#include <charconv>
#include <system_error>

namespace raderu {
namespace {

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
  if (name.size() > kDeleted.size() && name.ends_with(kDeleted)) {
    name.resize(name.size() - kDeleted.size());
  }
  return name;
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
    if (error != std::errc() || end != name.data() + name.size()) continue;
    list.push_back({pid, ExecutableName(entry.path())});
  }
  return list;
}

uint32_t FindInstanceProcess(const std::vector<ProcessEntry>& list, std::string_view name) {
  for (size_t i = 1; i < list.size(); ++i) {
    if (!list[i].exeName.empty() && EqualsIgnoringCase(list[i].exeName, name)) return list[i].pid;
  }
  return 0;
}

uint32_t FindInstanceProcess(std::string_view name) {
  return FindInstanceProcess(ReadProcessList(), name);
}

}  // namespace raderu
