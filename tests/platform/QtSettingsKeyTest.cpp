#include "platform/qt/QtSettingsKey.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <tuple>

#include "platform/PrivateProfile.h"
#include "platform/UserHome.h"
#include "platform/qt/QtPath.h"

#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"

namespace raderu {
namespace {

TEST(QtSettingsKey, DwordsRoundTripAndForeignValuesAreNotDwords) {
  test::TempDir dir;
  const test::ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  {
    QtSettingsKey key;
    EXPECT_FALSE(key.ReadDword(u"dwLanguageId").has_value());
    ASSERT_TRUE(key.WriteDword(u"dwLanguageId", 0x0804));
  }
  QtSettingsKey reopened;
  EXPECT_EQ(reopened.ReadDword(u"dwLanguageId"), 0x0804u);
  EXPECT_TRUE(std::filesystem::exists(dir / "Dedaziz.conf"));

  QSettings(QSettings::NativeFormat, QSettings::UserScope, "Dedaziz")
      .setValue("dwLanguageId", "abc");
  EXPECT_FALSE(reopened.ReadDword(u"dwLanguageId").has_value());

  auto area = OpenApplicationSettings();
  area->setValue("PROFILES/Flip", "1");
  area->sync();
  EXPECT_TRUE(std::filesystem::exists(dir / "Raderu_Zuvide" / "Dedaziz.conf"));
}

// Runs `body` in a child process and waits at most 20 s for it; its exit code, or -1 when it
// had to be killed (it hung) or did not end normally.
int RunBounded(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    ::poll(nullptr, 0, 20);  // the child's end is polled for: no signal to wait on here
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

enum class BadSettings { kPipe, kOversized, kFolder };

struct BadSettingsCase {
  BadSettings kind;
  const char* name;
  const char* problem;
};

class QtSettingsFile : public ::testing::TestWithParam<BadSettingsCase> {};

// Makes `file` the bad kind; the size and change time of an oversized one are returned to
// show it was not rewritten.
void MakeBadSettings(const std::filesystem::path& file, BadSettings kind) {
  std::filesystem::create_directories(file.parent_path());
  switch (kind) {
    case BadSettings::kPipe:
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case BadSettings::kOversized: {
      std::string text = "[General]\ndwLanguageId=2052\n[PROFILES]\nFlip=1\n";
      text.resize(kLargestIniFile + 1, '#');
      test::WriteFile(file, text);
      break;
    }
    case BadSettings::kFolder:
      std::filesystem::create_directory(file);
      break;
  }
}

// Both settings files: neither is opened (no hang on a pipe), neither is read (the
// defaults), neither is written, and the key says why.
TEST_P(QtSettingsFile, ASettingsFileThatIsNotARegularFileOrTooLargeIsNeitherReadNorWritten) {
  const BadSettingsCase& c = GetParam();
  test::TempDir dir;
  const test::ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  const std::filesystem::path program = dir / "Dedaziz.conf";
  const std::filesystem::path application = dir / "Raderu_Zuvide" / "Dedaziz.conf";
  MakeBadSettings(program, c.kind);
  MakeBadSettings(application, c.kind);
  const auto stampOf = [](const std::filesystem::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return std::make_tuple(st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  };
  const auto programBefore = stampOf(program);
  const auto applicationBefore = stampOf(application);

  const int result = RunBounded([&] {
    // From inside the folder: a file made relative to the working folder shows too.
    if (::chdir(dir.path().c_str()) != 0) return 9;
    QtSettingsKey key;
    if (!key.Problem() || key.Problem()->find(c.problem) == std::string::npos) return 1;
    if (key.ReadDword(u"dwLanguageId").has_value()) return 2;
    if (key.WriteDword(u"dwLanguageId", 0x0409)) return 3;
    auto area = OpenApplicationSettings();
    if (area->value(QStringLiteral("PROFILES/Flip")).isValid()) return 4;
    area->setValue(QStringLiteral("PROFILES/Flip"), QStringLiteral("0"));
    area->sync();
    return 0;
  });
  EXPECT_EQ(result, 0) << "-1: hung";
  EXPECT_EQ(stampOf(program), programBefore);
  EXPECT_EQ(stampOf(application), applicationBefore);
  size_t entries = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    EXPECT_TRUE(entry.path() == program || entry.path() == application ||
                entry.path() == application.parent_path())
        << entry.path() << " was made";
    ++entries;
  }
  EXPECT_EQ(entries, 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QtSettingsFile,
    ::testing::Values(BadSettingsCase{BadSettings::kPipe, "pipe", "it is a pipe"},
                      BadSettingsCase{BadSettings::kOversized, "oversized",
                                      "bytes long; a settings file has at most 4 MiB"},
                      BadSettingsCase{BadSettings::kFolder, "folder", "it is a folder"}),
    [](const ::testing::TestParamInfo<BadSettingsCase>& info) { return info.param.name; });

// A settings file swapped for a pipe, or grown past the bound, while the program holds its
// key open: the next read neither waits on the pipe nor reads the large file, and no write
// replaces either.
class QtSettingsFileLater : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(QtSettingsFileLater, AFileThatTurnsBadAfterTheStartIsNeitherReadNorWritten) {
  const BadSettingsCase& c = GetParam();
  test::TempDir dir;
  const test::ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  const std::filesystem::path program = dir / "Dedaziz.conf";

  const int result = RunBounded([&] {
    QtSettingsKey key;
    if (key.Problem() || !key.WriteDword(u"dwLanguageId", 0x0409)) return 1;
    std::filesystem::remove(program);
    if (c.kind == BadSettings::kOversized) {
      // Another language in it: a read of the large file would show it.
      std::string large = "[General]\ndwLanguageId=2052\n";
      large.resize((size_t{4} << 20) + 1, '#');
      test::WriteFile(program, large);
    } else {
      MakeBadSettings(program, c.kind);
    }
    const std::optional<uint32_t> read = key.ReadDword(u"dwLanguageId");
    if (read.has_value() && *read == 2052) return 2;
    if (key.WriteDword(u"dwLanguageId", 0x0404)) return 3;
    return 0;
  });
  EXPECT_EQ(result, 0) << "-1: hung";
  switch (c.kind) {
    case BadSettings::kPipe:
      EXPECT_TRUE(std::filesystem::is_fifo(program));
      break;
    case BadSettings::kOversized:
      EXPECT_EQ(std::filesystem::file_size(program), (uintmax_t{4} << 20) + 1);
      break;
    case BadSettings::kFolder:
      EXPECT_TRUE(std::filesystem::is_directory(program));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QtSettingsFileLater,
    ::testing::Values(BadSettingsCase{BadSettings::kPipe, "pipe", "it is a pipe"},
                      BadSettingsCase{BadSettings::kOversized, "oversized",
                                      "bytes long; a settings file has at most 4 MiB"},
                      BadSettingsCase{BadSettings::kFolder, "folder", "it is a folder"}),
    [](const ::testing::TestParamInfo<BadSettingsCase>& info) { return info.param.name; });

// Without HOME the settings live in the password database's home, as the per-user folder
// does, never under the file system's root.
TEST(QtSettingsKey, WithoutHomeTheSettingsAreInThePasswordDatabasesHome) {
  const test::ScopedEnv home("HOME", nullptr);
  const test::ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  const std::filesystem::path expected = UserHomeFolder() / ".config";
  ASSERT_FALSE(UserHomeFolder().empty());
  EXPECT_EQ(QtSettingsKey().StorageFile(), expected / "Dedaziz.conf");
  EXPECT_EQ(FromQPath(OpenApplicationSettings()->fileName()),
            expected / "Raderu_Zuvide" / "Dedaziz.conf");

  const test::ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
  EXPECT_EQ(QtSettingsKey().StorageFile(), expected / "Dedaziz.conf");
}

}  // namespace
}  // namespace raderu
