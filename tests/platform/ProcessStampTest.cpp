// Process stamps tell a process that still runs from one that ended, even before its parent
// has waited for it, and from a later process of the same number.
#include "platform/ProcessStamp.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

namespace raderu {
namespace {

// True once /proc shows `pid` ended but not yet waited for.
bool IsZombie(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t close = line.rfind(')');
  return close != std::string::npos && line.compare(close, 4, ") Z ") == 0;
}

TEST(ProcessStamp, AStampNamesItsProcessOnlyWhileItRuns) {
  const std::string own = OwnProcessStamp();
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(ProcessStampRunning(own));
  EXPECT_EQ(ProcessOfStamp(own), ::getpid());
  // The same number started at another time: a number used again.
  EXPECT_FALSE(ProcessStampRunning(own.substr(0, own.rfind(' ')) + " 0"));
  EXPECT_FALSE(ProcessStampRunning(""));
  EXPECT_FALSE(ProcessStampRunning("not a stamp"));
  EXPECT_EQ(ProcessOfStamp("boot x 5"), 0);

  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    char byte;
    ::close(gate[1]);
    ::_exit(::read(gate[0], &byte, 1) == 0 ? 0 : 1);  // ends when the pipe closes
  }
  ::close(gate[0]);
  const std::string stamp = ProcessStamp(child);
  ASSERT_FALSE(stamp.empty());
  EXPECT_TRUE(ProcessStampRunning(stamp));

  ::close(gate[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!IsZombie(child) && std::chrono::steady_clock::now() < deadline) {
    ::usleep(1000);  // the child's end, which no signal here reports, is polled for
  }
  ASSERT_TRUE(IsZombie(child));
  EXPECT_FALSE(ProcessStampRunning(stamp)) << "ended, only not yet waited for";
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(ProcessStampRunning(stamp));
  EXPECT_TRUE(ProcessStamp(child).empty());
}

}  // namespace
}  // namespace raderu
