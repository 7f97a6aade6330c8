#include "profiles/UserFolder.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"

namespace raderu {
namespace {

using namespace test;

TEST(UserFolderTest, CreatedWithTheUserLightingFilesOnce) {
  TempDir dir;
  StoreEnvironment environment(dir);
  const AppPaths& paths = Paths();
  EXPECT_EQ(WorkingFilePath(), paths.userFolder / "$Profile0");
  ASSERT_FALSE(std::filesystem::exists(paths.userFolder));

  ASSERT_TRUE(EnsureUserFolder());
  const std::string colours = ReadFile(paths.skinFolder / "UserDengColor_3.userd");
  for (const char* name :
       {"UserDengColor_0.userd", "UserDengColor_1.userd", "UserDengColor_2.userd"}) {
    EXPECT_EQ(ReadFile(paths.userFolder / name), colours) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(paths.userFolder / "UserDengColor_3.userd"));

  // An existing folder is left as it is: the user's lighting files are not overwritten.
  WriteFile(paths.userFolder / "UserDengColor_1.userd", "painted");
  std::filesystem::remove(paths.userFolder / "UserDengColor_2.userd");
  ASSERT_TRUE(EnsureUserFolder());
  EXPECT_EQ(ReadFile(paths.userFolder / "UserDengColor_1.userd"), "painted");
  EXPECT_FALSE(std::filesystem::exists(paths.userFolder / "UserDengColor_2.userd"));
}

TEST(UserFolderTest, AFileInTheWayIsNoFolder) {
  TempDir dir;
  StoreEnvironment environment(dir);
  std::filesystem::create_directories(Paths().userFolder.parent_path());
  WriteFile(Paths().userFolder, "not a folder");
  EXPECT_FALSE(EnsureUserFolder());
}

}  // namespace
}  // namespace raderu
