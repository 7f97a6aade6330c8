#include "app/AppPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace raderu {
namespace {

TEST(AppPaths, EveryPathHangsOffTheExecutableFolder) {
  AppPaths p = FormAppPaths("/opt/raderu/Raderu");
  EXPECT_EQ(p.exeFolder, "/opt/raderu");
  EXPECT_EQ(p.exeName, "Raderu");
  EXPECT_EQ(p.helpFolder, "/opt/raderu/Help");
  EXPECT_EQ(p.mainSkinFile, "/opt/raderu/Skins/Main.ini");
  EXPECT_EQ(p.skinFolder, "/opt/raderu/Skins");
  EXPECT_EQ(p.colourTemplatePrefix, "/opt/raderu/Skins/UserDengColor_");
  EXPECT_EQ(p.compositeSkinFile, "/opt/raderu/Skins/Composite.ini");
  EXPECT_EQ(p.packageFolder, "/opt/raderu/Package");
  EXPECT_EQ(p.deviceLibraryPath, "/opt/raderu/libZurazid.so");
  FormUserPaths(p, "/home/u/.local/share");
  EXPECT_EQ(p.userFolder, "/home/u/.local/share/Dedaziz");
  EXPECT_EQ(p.userSettingsFile, "/home/u/.local/share/Dedaziz/wskb.ini");
  EXPECT_EQ(p.userColourPrefix, "/home/u/.local/share/Dedaziz/UserDengColor_");
}

TEST(AppPaths, DataHomeFollowsXdgOnlyWhenAbsolute) {
  setenv("HOME", "/home/u", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(DefaultDataHome(), "/data");
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(DefaultDataHome(), "/home/u/.local/share");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataHome(), "/home/u/.local/share");
}

TEST(AppPaths, StartFormsTheUserPathsToo) {
  setenv("XDG_DATA_HOME", "/data", 1);
  const AppPaths p = FormStartPaths();
  unsetenv("XDG_DATA_HOME");
  EXPECT_FALSE(p.exeFolder.empty());
  EXPECT_EQ(p.userFolder, "/data/Dedaziz");
}

// A thread that holds the paths keeps reading the same values, whatever is set later.
TEST(AppPaths, AReferenceHandedOutNeverChanges) {
  SetAppPaths(FormAppPaths("/opt/first/Raderu"));
  const AppPaths& held = Paths();
  std::atomic<bool> changed{false};
  std::thread reader([&] {
    for (int i = 0; i < 2000; ++i) {
      if (held.exeFolder != "/opt/first" || held.mainSkinFile != "/opt/first/Skins/Main.ini") {
        changed = true;
      }
    }
  });
  for (int i = 0; i < 50; ++i)
    SetAppPaths(FormAppPaths("/opt/second" + std::to_string(i) + "/Raderu"));
  reader.join();
  EXPECT_FALSE(changed.load());
  EXPECT_EQ(held.exeFolder, "/opt/first");
  EXPECT_EQ(Paths().exeFolder, "/opt/second49");
}

}  // namespace
}  // namespace raderu
