/*
 * Tests how EnsureUserFolder prepares the per-user folder that holds the working file and the
 * user's lighting files. Each test builds a fresh TempDir and StoreEnvironment first, because the
 * environment sets the application paths that Paths() and WorkingFilePath() read afterwards. The
 * cases are a first creation, a second call on an existing folder, a plain file where the folder
 * belongs, a user with no home, the folder's permissions, and a folder owned by another user. That
 * last case runs only as root.
 */
#include "profiles/UserFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "StoreTestSupport.h"

namespace raderu {
namespace {

using namespace test;

TEST(UserFolderTest, CreatedWithTheUserLightingFilesOnce) {
  TempDir dir;
  StoreEnvironment environment(dir);
  const AppPaths& paths = Paths();
  // The working file lies in the per-user folder, and that folder does not exist until
  // EnsureUserFolder makes it.
  EXPECT_EQ(WorkingFilePath(), paths.userFolder / "$Profile0");
  ASSERT_FALSE(std::filesystem::exists(paths.userFolder));

  ASSERT_TRUE(EnsureUserFolder());
  // The skin folder holds only UserDengColor_3; the new folder receives copies of it named 0 to 2,
  // and a copy under the name 3 is not made.
  const std::string colours = ReadFile(paths.skinFolder / "UserDengColor_3.userd");
  for (const char* name :
       {"UserDengColor_0.userd", "UserDengColor_1.userd", "UserDengColor_2.userd"}) {
    EXPECT_EQ(ReadFile(paths.userFolder / name), colours) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(paths.userFolder / "UserDengColor_3.userd"));

  // An existing folder is left as it is: the user's lighting files are not overwritten.
  WriteFile(paths.userFolder / "UserDengColor_1.userd", "painted");
  std::filesystem::remove(paths.userFolder / "UserDengColor_2.userd");
  // On the second call the folder exists, so nothing is copied: the changed file keeps its text
  // and the removed one is not brought back.
  ASSERT_TRUE(EnsureUserFolder());
  EXPECT_EQ(ReadFile(paths.userFolder / "UserDengColor_1.userd"), "painted");
  EXPECT_FALSE(std::filesystem::exists(paths.userFolder / "UserDengColor_2.userd"));
}

TEST(UserFolderTest, AFileInTheWayIsNoFolder) {
  TempDir dir;
  StoreEnvironment environment(dir);
  // The parent is created so that the file can be written exactly where the folder would go.
  std::filesystem::create_directories(Paths().userFolder.parent_path());
  WriteFile(Paths().userFolder, "not a folder");
  EXPECT_FALSE(EnsureUserFolder());
}

// Ownership can only be given away by root; elsewhere these cases cannot be set up.
constexpr uid_t kSomeoneElse = 65534;
// Expands to an if statement that skips the rest of the test unless the effective user id is 0.
#define SKIP_UNLESS_ROOT() \
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user"

TEST(UserFolderTest, AFolderWithoutAHomeIsNoFolder) {
  TempDir dir;
  StoreEnvironment environment(dir);
  AppPaths paths = Paths();
  // An empty path gives the user no home, so no per-user folder can be formed.
  FormUserPaths(paths, std::filesystem::path());  // neither HOME nor a password entry
  SetAppPaths(paths);
  EXPECT_FALSE(EnsureUserFolder());
}

TEST(UserFolderTest, CreatedOwnerOnly) {
  TempDir dir;
  StoreEnvironment environment(dir);
  ASSERT_TRUE(EnsureUserFolder());
  // Only the permission bits are compared, masked with perms::all: the owner may read, write and
  // enter, and nobody else has any right.
  EXPECT_EQ(std::filesystem::status(Paths().userFolder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

TEST(UserFolderTest, AFolderOfSomeoneElseIsRefused) {
  SKIP_UNLESS_ROOT();
  TempDir dir;
  StoreEnvironment environment(dir);
  std::filesystem::create_directories(Paths().userFolder);
  // The folder is opened to everyone, so the refusal can come only from its owner and not from its
  // access rights.
  std::filesystem::permissions(Paths().userFolder, std::filesystem::perms::all);
  ASSERT_EQ(chown(Paths().userFolder.c_str(), kSomeoneElse, kSomeoneElse), 0);
  EXPECT_FALSE(EnsureUserFolder());

  // Nothing lands in it: the working file is not saved there.
  CDeviceLink noKeyboard;
  // No keyboard and the fake window in all three window roles are enough for SaveWorkingFile.
  ProfileStore store;
  StoreSnapshot snapshot;
  FakeWindow window;
  StoreContext context{store, snapshot, noKeyboard, window, window, window};
  // The planted text shows afterwards whether the save wrote anything into the refused folder.
  WriteFile(WorkingFilePath(), "planted");
  EXPECT_FALSE(SaveWorkingFile(context, true));
  EXPECT_EQ(ReadFile(WorkingFilePath()), "planted");
}

}  // namespace
}  // namespace raderu
