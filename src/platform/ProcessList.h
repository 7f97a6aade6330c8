#pragma once
// The system's process list (/proc here), and the search for a running instance in it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace raderu {

inline constexpr uint32_t kUnknownUser = 0xFFFFFFFF;

struct ProcessEntry {
  uint32_t pid = 0;
  std::string exeName;  // file name of the process's executable; empty when it cannot be read
  uint32_t uid = kUnknownUser;  // the user it runs as (effective); unknown when not readable
};

// Every process in the order the list gives them. A process whose executable cannot be read
// (another user's, a zombie) is listed with an empty name, one whose user cannot be read with
// kUnknownUser. Empty when the list cannot be read.
std::vector<ProcessEntry> ReadProcessList(const std::filesystem::path& procRoot = "/proc");

// The first process of user uid, from the list's second entry on, whose executable name
// equals name ignoring case; 0 when none does. Other users' copies of the program never count.
uint32_t FindInstanceProcess(const std::vector<ProcessEntry>& list, std::string_view name,
                             uint32_t uid);

// The same over the current process list, for this process's user.
uint32_t FindInstanceProcess(std::string_view name);

// The first copy of the program of user uid in the list that is not process `self`. Process
// numbers are handed out again once they wrap, so a later start may come before the running
// instance in the list: taking itself for the running instance, "/Kill" would end nothing.
uint32_t FindOtherInstanceProcess(std::vector<ProcessEntry> list, std::string_view name,
                                  uint32_t uid, uint32_t self);

// True when process pid is in the list, runs as uid and its executable is named name
// (ignoring case): a copy of the program of that user.
bool IsInstanceProcess(const std::vector<ProcessEntry>& list, uint32_t pid, std::string_view name,
                       uint32_t uid);

// ASCII letters compared ignoring case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace raderu
