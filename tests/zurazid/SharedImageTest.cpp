// One virtual keyboard for every process that uses the same image: changes made by several
// processes at once are all kept, no reader ever sees a partial image, and a change is on
// disk by the time it is answered, even when the process is killed right after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "virtual/ImageFile.h"
#include "virtual/SharedImage.h"
#include "virtual/VirtualKeyboard.h"

// Every fsync of this test program's virtual keyboard code is counted here: the library's
// objects are linked into the test, so their calls reach this definition before the C
// library's.
std::atomic<int> gFsyncCalls{0};
extern "C" int fsync(int fd) {
  gFsyncCalls.fetch_add(1);
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace zurazid::vkb {
namespace {

// A counter kept in the first two bytes of the key colours.
uint16_t CounterOf(const KeyboardImage& image) {
  return static_cast<uint16_t>(image.keyColours[0] | image.keyColours[1] << 8);
}

// Runs `body` in a child process; its exit status is 0 when body returned true.
pid_t Spawn(const std::function<bool()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body() ? 0 : 1);
  return pid;
}

bool ExitedCleanly(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A change through a link to the image replaces the file the link names and keeps the link;
// a pipe put in the image's place is never replaced.
TEST(SharedImage, ASaveFollowsALinkAndNeverReplacesAPipe) {
  raderu::test::TempDir dir;
  std::filesystem::create_directory(dir / "real");
  const auto link = dir / "kb.img";
  std::filesystem::create_symlink("real/kb.img", link);
  const auto bump = [](KeyboardImage& k) {
    ++k.keyColours[0];
    return true;
  };
  {
    ImageLoad load;
    auto image = SharedImage::Open(link, load);
    ASSERT_TRUE(image);
    EXPECT_EQ(load, ImageLoad::kCreated);
    ASSERT_TRUE(image->Change(bump));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  KeyboardImage onDisk;
  ASSERT_EQ(LoadImageFile(dir / "real" / "kb.img", onDisk), ImageLoad::kLoaded);

  ImageLoad load;
  auto image = SharedImage::Open(link, load);
  ASSERT_TRUE(image);
  std::filesystem::remove(dir / "real" / "kb.img");
  ASSERT_EQ(::mkfifo((dir / "real" / "kb.img").c_str(), 0600), 0);
  EXPECT_FALSE(image->Change(bump));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "real" / "kb.img"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  for (const auto& entry : std::filesystem::directory_iterator(dir / "real")) {
    EXPECT_EQ(entry.path().filename(), "kb.img") << "left behind";
  }
}

// A save killed between its temporary file and the rename leaves the file; the next save
// removes those of processes that no longer run, and nothing else.
TEST(SharedImage, TemporariesOfKilledSavesAreRemovedByTheNextSave) {
  raderu::test::TempDir dir;
  const auto path = dir / "kb.img";
  ImageLoad load;
  auto image = SharedImage::Open(path, load);
  ASSERT_TRUE(image);
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const pid_t running = ::fork();
  if (running == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string dead = "kb.img.~" + std::to_string(ended) + "-7";
  const std::string live = "kb.img.~" + std::to_string(running) + "-0";
  const std::string other = "other.img.~" + std::to_string(ended) + "-0";
  for (const std::string& name : {dead, live, other}) raderu::test::WriteFile(dir / name, "half");

  ASSERT_TRUE(image->Change([](KeyboardImage& k) {
    ++k.keyColours[0];
    return true;
  }));
  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / dead)) << "left by a process that is gone";
  EXPECT_TRUE(std::filesystem::exists(dir / live)) << "a save that may still be running";
  EXPECT_TRUE(std::filesystem::exists(dir / other)) << "another image's";
}

// Each process alone, or each in a group of writes (whose changes after the first are
// written in place): no update is lost either way.
class SharedImageProcesses : public ::testing::TestWithParam<bool> {};

TEST_P(SharedImageProcesses, ChangesOfManyProcessesAtOnceAreAllKept) {
  const bool grouped = GetParam();
  raderu::test::TempDir dir;
  const auto path = dir / "kb.img";
  constexpr int kProcesses = 6, kChanges = 40;
  uint16_t start = 0;
  {
    ImageLoad load;
    auto image = SharedImage::Open(path, load);
    ASSERT_TRUE(image);
    image->Read([&](const KeyboardImage& k) { start = CounterOf(k); });
  }
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    children.push_back(Spawn([&] {
      ImageLoad load;
      auto image = SharedImage::Open(path, load);
      if (!image || (grouped && !image->BeginGroup())) return false;
      for (int i = 0; i < kChanges; ++i) {
        // A read-modify-write: a lost update shows in the final count.
        const bool saved = image->Change([](KeyboardImage& k) {
          const uint16_t next = static_cast<uint16_t>(CounterOf(k) + 1);
          k.keyColours[0] = static_cast<uint8_t>(next);
          k.keyColours[1] = static_cast<uint8_t>(next >> 8);
          return true;
        });
        if (!saved) return false;
        // Whoever reads the file meanwhile finds a whole image.
        KeyboardImage onDisk;
        if (LoadImageFile(path, onDisk) != ImageLoad::kLoaded) return false;
      }
      return !grouped || image->EndGroup();
    }));
  }
  for (pid_t child : children) EXPECT_TRUE(ExitedCleanly(child));

  KeyboardImage final;
  ASSERT_EQ(LoadImageFile(path, final), ImageLoad::kLoaded);
  EXPECT_EQ(CounterOf(final), start + kProcesses * kChanges);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "kb.img" || name == "kb.img.lock") << name << " left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(AloneAndGrouped, SharedImageProcesses, ::testing::Bool());

TEST(SharedImage, WritesOfManyKeyboardsOnOneImageAreAllKept) {
  raderu::test::TempDir dir;
  const auto path = dir / "kb.img";
  constexpr int kProcesses = 6, kChanges = 30;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    children.push_back(Spawn([&] {
      ImageLoad load;
      auto keyboard = VirtualKeyboard::Open(path, load);
      if (!keyboard) return false;
      for (int i = 0; i < kChanges; ++i) {
        const uint8_t mark = static_cast<uint8_t>(p + 1);
        const auto offset = static_cast<uint32_t>(p * kChanges + i);
        if (keyboard->WriteArea(ZURAZID_AREA_MACROS, offset, &mark, 1) != 1) return false;
      }
      return true;
    }));
  }
  for (pid_t child : children) EXPECT_TRUE(ExitedCleanly(child));
  KeyboardImage final;
  ASSERT_EQ(LoadImageFile(path, final), ImageLoad::kLoaded);
  for (int p = 0; p < kProcesses; ++p) {
    for (int i = 0; i < kChanges; ++i) {
      EXPECT_EQ(final.macros[static_cast<size_t>(p * kChanges + i)], p + 1)
          << "process " << p << ", change " << i;
    }
  }
}

// The other process of the next test. It is a program started afresh rather than a fork:
// this process runs the keyboard's delivery threads, and a fork taken while one of them holds
// an allocator lock would leave the child waiting for it forever.
constexpr const char* kChildImageVariable = "RADERU_TEST_SHARED_IMAGE_CHILD";

TEST(SharedImageChild, WritesTheByteTheOtherProcessLooksFor) {
  const char* image = std::getenv(kChildImageVariable);
  if (image == nullptr) GTEST_SKIP() << "run only as the other process of a SharedImage test";
  ImageLoad load;
  auto other = VirtualKeyboard::Open(image, load);
  ASSERT_TRUE(other);
  const uint8_t value = 0x5A;
  EXPECT_EQ(other->WriteArea(ZURAZID_AREA_KEY_MAPS, 500, &value, 1), 1);
}

pid_t StartChildProgram(const std::filesystem::path& image) {
  // Everything the child needs is made before the fork: between fork and exec only
  // async-signal-safe calls, which allocate nothing.
  std::vector<std::string> variables;
  for (char** v = environ; *v != nullptr; ++v) variables.emplace_back(*v);
  variables.push_back(std::string(kChildImageVariable) + "=" + image.string());
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string name = "zurazid_internal_tests";
  std::string filter = "--gtest_filter=SharedImageChild.WritesTheByteTheOtherProcessLooksFor";
  char* argv[] = {name.data(), filter.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execve("/proc/self/exe", argv, envp.data());
    ::_exit(127);
  }
  return pid;
}

TEST(SharedImage, AChangeMadeByAnotherProcessIsSeenByTheNextRequest) {
  raderu::test::TempDir dir;
  const auto path = dir / "kb.img";
  ImageLoad load;
  auto keyboard = VirtualKeyboard::Open(path, load);
  ASSERT_TRUE(keyboard);
  uint8_t byte = 0;
  ASSERT_EQ(keyboard->ReadArea(ZURAZID_AREA_KEY_MAPS, 500, &byte, 1), 1);  // cached now

  ASSERT_TRUE(ExitedCleanly(StartChildProgram(path)));

  ASSERT_EQ(keyboard->ReadArea(ZURAZID_AREA_KEY_MAPS, 500, &byte, 1), 1);
  EXPECT_EQ(byte, 0x5A);
  // And a change of this process is not lost over the other's.
  const uint8_t mine = 0x33;
  ASSERT_EQ(keyboard->WriteArea(ZURAZID_AREA_KEY_MAPS, 501, &mine, 1), 1);
  KeyboardImage onDisk;
  ASSERT_EQ(LoadImageFile(path, onDisk), ImageLoad::kLoaded);
  EXPECT_EQ(onDisk.keyMaps[500], 0x5A);
  EXPECT_EQ(onDisk.keyMaps[501], 0x33);
}

TEST(SharedImage, AnAnsweredChangeSurvivesAKillRightAfterTheAnswer) {
  raderu::test::TempDir dir;
  const auto path = dir / "kb.img";
  for (uint8_t round = 1; round <= 5; ++round) {
    int answered[2];
    ASSERT_EQ(::pipe(answered), 0);
    const pid_t child = Spawn([&] {
      ImageLoad load;
      auto keyboard = VirtualKeyboard::Open(path, load);
      if (!keyboard || keyboard->WriteArea(ZURAZID_AREA_SETTINGS, 0, &round, 1) != 1) return false;
      const char done = 1;
      (void)!::write(answered[1], &done, 1);
      ::pause();  // killed here
      return true;
    });
    char done = 0;
    ASSERT_EQ(::read(answered[0], &done, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(answered[0]);
    ::close(answered[1]);

    KeyboardImage onDisk;
    ASSERT_EQ(LoadImageFile(path, onDisk), ImageLoad::kLoaded) << "round " << int{round};
    EXPECT_EQ(onDisk.settings[0], round);
  }
}

// A group of writes is flushed to the disk once, at its end; every change of the group is in
// the image file (seen by other processes) as soon as it is answered. Outside a group each
// change is flushed on its own.
TEST(SharedImage, AGroupOfWritesIsFlushedOnceAtItsEnd) {
  raderu::test::TempDir dir;
  const auto path = dir / "kb.img";
  ImageLoad load;
  auto image = SharedImage::Open(path, load);
  ASSERT_TRUE(image);
  const auto count = [](uint8_t value) {
    return [value](KeyboardImage& changed) {
      changed.keyColours[0] = value;
      return true;
    };
  };

  ASSERT_TRUE(image->BeginGroup());
  const int before = gFsyncCalls.load();
  for (uint8_t value = 1; value <= 20; ++value) {
    ASSERT_TRUE(image->Change(count(value)));
    KeyboardImage onDisk;
    ASSERT_EQ(LoadImageFile(path, onDisk), ImageLoad::kLoaded);
    EXPECT_EQ(onDisk.keyColours[0], value);
  }
  EXPECT_EQ(gFsyncCalls.load(), before);
  ASSERT_TRUE(image->EndGroup());
  EXPECT_EQ(gFsyncCalls.load(), before + 1);
  ASSERT_TRUE(image->EndGroup());  // nothing left to flush
  EXPECT_EQ(gFsyncCalls.load(), before + 1);

  ASSERT_TRUE(image->Change(count(21)));
  ASSERT_TRUE(image->Change(count(22)));
  EXPECT_EQ(gFsyncCalls.load(), before + 3);

  // A group whose end never came is flushed when the next one starts, and when the image is
  // closed.
  ASSERT_TRUE(image->BeginGroup());
  ASSERT_TRUE(image->Change(count(23)));
  ASSERT_TRUE(image->BeginGroup());
  EXPECT_EQ(gFsyncCalls.load(), before + 4);
  ASSERT_TRUE(image->Change(count(24)));
  image.reset();
  EXPECT_EQ(gFsyncCalls.load(), before + 5);
}

// Inside a group, every answered change is in the image file at once (written in place
// after the group's first save), the file stays a whole image that other processes read,
// and a process killed in the middle of its group leaves every change it had answered.
TEST(SharedImage, AGroupCutShortByAKillLeavesEveryAnsweredChange) {
  raderu::test::TempDir dir;
  const auto path = dir / "kb.img";
  int answered[2];
  ASSERT_EQ(::pipe(answered), 0);
  constexpr int kChanges = 30;
  const pid_t child = Spawn([&] {
    ImageLoad load;
    auto image = SharedImage::Open(path, load);
    if (!image || !image->BeginGroup()) return false;
    for (int i = 0; i < kChanges; ++i) {
      // Bytes far apart in different areas: one change writes a range across them.
      const bool saved = image->Change([i](KeyboardImage& k) {
        k.macros[static_cast<size_t>(i * 97)] = static_cast<uint8_t>(i + 1);
        k.keyMaps[static_cast<size_t>(i)] = static_cast<uint8_t>(0x80 + i);
        return true;
      });
      if (!saved) return false;
      const char done = 1;
      (void)!::write(answered[1], &done, 1);
    }
    ::pause();  // killed here, its group never ended
    return true;
  });
  for (int i = 0; i < kChanges; ++i) {
    char done = 0;
    ASSERT_EQ(::read(answered[0], &done, 1), 1);
    KeyboardImage onDisk;
    ASSERT_EQ(LoadImageFile(path, onDisk), ImageLoad::kLoaded) << "after change " << i;
    EXPECT_EQ(onDisk.macros[static_cast<size_t>(i * 97)], i + 1);
    EXPECT_EQ(onDisk.keyMaps[static_cast<size_t>(i)], 0x80 + i);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(answered[0]);
  ::close(answered[1]);

  ImageLoad load;
  auto image = SharedImage::Open(path, load);
  ASSERT_TRUE(image);
  image->Read([&](const KeyboardImage& k) {
    for (int i = 0; i < kChanges; ++i) {
      EXPECT_EQ(k.macros[static_cast<size_t>(i * 97)], i + 1) << i;
      EXPECT_EQ(k.keyMaps[static_cast<size_t>(i)], 0x80 + i) << i;
    }
  });
}

// Two keyboards on one image, each in its own group, taking turns: each sees the other's
// changes, and neither's in-place writes undo the other's.
TEST(SharedImage, TwoGroupsTakingTurnsKeepEachOthersChanges) {
  raderu::test::TempDir dir;
  const auto path = dir / "kb.img";
  ImageLoad load;
  auto first = SharedImage::Open(path, load);
  auto second = SharedImage::Open(path, load);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(first->BeginGroup());
  ASSERT_TRUE(second->BeginGroup());
  for (int i = 0; i < 10; ++i) {
    SharedImage& writer = i % 2 == 0 ? *first : *second;
    ASSERT_TRUE(writer.Change([i](KeyboardImage& k) {
      k.settings[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
      return true;
    }));
  }
  ASSERT_TRUE(first->EndGroup());
  ASSERT_TRUE(second->EndGroup());
  for (SharedImage* reader : {first.get(), second.get()}) {
    reader->Read([](const KeyboardImage& k) {
      for (int i = 0; i < 10; ++i) EXPECT_EQ(k.settings[static_cast<size_t>(i)], i + 1) << i;
    });
  }
  KeyboardImage onDisk;
  ASSERT_EQ(LoadImageFile(path, onDisk), ImageLoad::kLoaded);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(onDisk.settings[static_cast<size_t>(i)], i + 1) << i;
}

}  // namespace
}  // namespace zurazid::vkb
