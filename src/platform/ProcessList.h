#pragma once
// The system's process list (/proc here), and the search for a running instance in it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace raderu {

struct ProcessEntry {
  uint32_t pid = 0;
  std::string exeName;  // file name of the process's executable; empty when it cannot be read
};

// Every process in the order the list gives them. A process whose executable cannot be read
// (another user's, a zombie) is listed with an empty name. Empty when the list cannot be read.
std::vector<ProcessEntry> ReadProcessList(const std::filesystem::path& procRoot = "/proc");

// The first process, from the list's second entry on, whose executable name equals name
// ignoring case; 0 when none does.
uint32_t FindInstanceProcess(const std::vector<ProcessEntry>& list, std::string_view name);

// The same over the current process list.
uint32_t FindInstanceProcess(std::string_view name);

// ASCII letters compared ignoring case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace raderu
