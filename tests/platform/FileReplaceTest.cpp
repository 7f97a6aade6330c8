#include "platform/FileReplace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "../support/TempDir.h"

namespace raderu {
namespace {

// A process that has ended (its number is free until it is reused, which the test does not
// wait for) and one that runs until the test ends it.
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST(FileReplace, TemporariesOfAKilledSaveAreRemovedByTheNextSave) {
  test::TempDir dir;
  const auto target = dir / "$Profile0";
  const pid_t ended = EndedProcess();
  const pid_t running = ::fork();
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string dead = "$Profile0.~" + std::to_string(ended) + "-3";
  const std::string live = "$Profile0.~" + std::to_string(running) + "-0";
  const std::string otherFile = "wskb.ini.~" + std::to_string(ended) + "-0";
  const std::string notOurs = "$Profile0.~" + std::to_string(ended) + "-x";
  const std::string link = "$Profile0.~" + std::to_string(ended) + "-4";
  for (const std::string& name : {dead, live, otherFile, notOurs}) {
    test::WriteFile(dir / name, "half a save");
  }
  std::filesystem::create_symlink(dir / otherFile, dir / link);

  const uint8_t bytes[] = {1, 2, 3};
  ASSERT_TRUE(ReplaceFileContents(target, bytes));
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);

  EXPECT_FALSE(std::filesystem::exists(dir / dead)) << "left by a process that is gone";
  EXPECT_TRUE(std::filesystem::exists(dir / live)) << "a save that may still be running";
  EXPECT_TRUE(std::filesystem::exists(dir / otherFile)) << "another file's";
  EXPECT_TRUE(std::filesystem::exists(dir / notOurs)) << "not our pattern";
  EXPECT_TRUE(std::filesystem::is_symlink(dir / link)) << "not a regular file";
  EXPECT_EQ(std::filesystem::file_size(target), 3u);
}

}  // namespace
}  // namespace raderu
