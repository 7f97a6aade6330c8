#include "platform/ProcessStamp.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace raderu {
namespace {

std::string BootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(in, id);
  return id;
}

// Field 22 of /proc/<pid>/stat, the start time; empty when it cannot be read or the process
// has ended. The process's
// name (field 2, in parentheses) may hold spaces and parentheses itself: the fields are
// counted from the last ')'.
std::string StartTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return {};
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int number = 3; number <= 22; ++number) {
    if (!(fields >> field)) return {};
    if (number == 3 && field == "Z") return {};  // ended, only not yet waited for
  }
  return field;
}

}  // namespace

std::string ProcessStamp(pid_t pid) {
  const std::string boot = BootId();
  const std::string start = StartTicks(pid);
  if (boot.empty() || start.empty()) return {};
  return boot + " " + std::to_string(pid) + " " + start;
}

std::string OwnProcessStamp() {
  return ProcessStamp(::getpid());
}

pid_t ProcessOfStamp(std::string_view stamp) {
  const size_t first = stamp.find(' ');
  if (first == std::string_view::npos) return 0;
  const size_t second = stamp.find(' ', first + 1);
  if (second == std::string_view::npos) return 0;
  pid_t pid = 0;
  const char* begin = stamp.data() + first + 1;
  const char* end = stamp.data() + second;
  const auto [at, error] = std::from_chars(begin, end, pid);
  return error == std::errc() && at == end && pid > 0 ? pid : 0;
}

bool ProcessStampRunning(std::string_view stamp) {
  const pid_t pid = ProcessOfStamp(stamp);
  return pid != 0 && ProcessStamp(pid) == stamp;
}

}  // namespace raderu
