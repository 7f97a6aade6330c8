#pragma once
// A process named so that it is told apart from any later process given the same number
// (after the numbers went round, or after the machine restarted): the boot it runs in, its
// number and when it started. A trace that a process leaves while it works (the restore
// marker) carries its stamp, so that another process can tell work under way from work cut
// short.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace raderu {

// "<boot id> <pid> <start>", the start in clock ticks after the boot as the process list
// gives it; empty when the process is not running or the list cannot be read.
std::string ProcessStamp(pid_t pid);
std::string OwnProcessStamp();

// True when `stamp` names a process of this boot that is still running (the same number,
// started at the same tick). False for an empty or malformed stamp.
bool ProcessStampRunning(std::string_view stamp);

// The process number in a stamp; 0 when there is none.
pid_t ProcessOfStamp(std::string_view stamp);

}  // namespace raderu
