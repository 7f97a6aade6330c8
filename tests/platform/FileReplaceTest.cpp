#include "platform/FileReplace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "../support/TargetKinds.h"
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

// Only a regular file is ever replaced; a link's file is replaced and the link stays.
class FileReplaceTarget : public ::testing::TestWithParam<test::TargetCase> {};

TEST_P(FileReplaceTarget, OnlyARegularFileOrTheFileALinkNamesIsReplaced) {
  const test::TargetCase& c = GetParam();
  test::TempDir dir;
  const auto target = dir / "backup.vkp";
  RADERU_MAKE_TARGET_OR_SKIP(target, c.kind);

  const uint8_t bytes[] = {'n', 'e', 'w'};
  const ReplaceResult result = ReplaceFile(target, bytes);

  EXPECT_EQ(result.Written(), c.written);
  std::string contents;
  EXPECT_EQ(test::DescribeTarget(target, &contents), test::KindAfterWrite(c.kind));
  if (c.written) {
    EXPECT_EQ(contents, "new");
  } else {
    EXPECT_TRUE(result.TargetRefused());
    EXPECT_EQ(ReplaceFailureText(result), c.refusal);
  }
  // Nothing else is left in the folder: no temporary file, no second file beside a link.
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, c.kind == test::TargetKind::kLinkToFile ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileReplaceTarget, ::testing::ValuesIn(test::kTargetCases),
                         test::TargetCaseName);

TEST(FileReplace, ALinkIsFollowedToTheEndAndALoopIsRefused) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "real");
  test::WriteFile(dir / "real" / "file", "old");
  // A relative link to a relative link in another folder.
  std::filesystem::create_symlink("real/second", dir / "first");
  std::filesystem::create_symlink("file", dir / "real" / "second");
  const uint8_t bytes[] = {'n', 'e', 'w'};
  ASSERT_TRUE(ReplaceFile(dir / "first", bytes).Written());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "first"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "real" / "second"));
  EXPECT_EQ(test::ReadFile(dir / "real" / "file"), "new");

  // A link to a name that does not exist yet: the file is made there, the link stays.
  std::filesystem::create_symlink("later", dir / "dangling");
  ASSERT_TRUE(ReplaceFile(dir / "dangling", bytes).Written());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling"));
  EXPECT_EQ(test::ReadFile(dir / "later"), "new");

  std::filesystem::create_symlink("loop-b", dir / "loop-a");
  std::filesystem::create_symlink("loop-a", dir / "loop-b");
  const ReplaceResult loop = ReplaceFile(dir / "loop-a", bytes);
  EXPECT_EQ(loop.failure, ReplaceFailure::kLinkLoop);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop-a"));

  // The permissions of the linked file carry over, not the link's.
  std::filesystem::permissions(dir / "real" / "file", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write);
  ASSERT_TRUE(ReplaceFile(dir / "first", bytes).Written());
  EXPECT_EQ(std::filesystem::status(dir / "real" / "file").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace raderu
