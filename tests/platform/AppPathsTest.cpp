/*
 * Checks how application paths are formed. Fixed paths come from the executable's folder, and user
 * paths sit under a data home taken from XDG_DATA_HOME, HOME or the password database. ScopedEnv
 * is tested to put variables back as they were. Another test checks that a reference got from
 * Paths() keeps its values while SetAppPaths installs new paths on another thread.
 */
#include "platform/AppPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <pwd.h>
#include <unistd.h>

#include "../support/ScopedEnv.h"
#include "platform/UserHome.h"

namespace raderu {
namespace {

using test::ScopedEnv;

TEST(AppPaths, EveryPathHangsOffTheExecutableFolder) {
  // Every fixed path hangs off the parent folder of the given executable path.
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
  // FormUserPaths adds the Dedaziz folder under the given data home and places the settings file
  // and colour prefix inside it.
  FormUserPaths(p, "/home/u/.local/share");
  EXPECT_EQ(p.userFolder, "/home/u/.local/share/Dedaziz");
  EXPECT_EQ(p.userSettingsFile, "/home/u/.local/share/Dedaziz/wskb.ini");
  EXPECT_EQ(p.userColourPrefix, "/home/u/.local/share/Dedaziz/UserDengColor_");
}

TEST(ScopedEnv, PutsBackWhatWasThere) {
  // Starts from the variable being absent, so the final check sees that state put back.
  unsetenv("RADERU_TEST_VARIABLE");
  {
    const ScopedEnv set("RADERU_TEST_VARIABLE", "one");
    EXPECT_STREQ(getenv("RADERU_TEST_VARIABLE"), "one");
    {
      // A null value removes the variable for the scope, and the outer value returns afterwards.
      const ScopedEnv removed("RADERU_TEST_VARIABLE", nullptr);
      EXPECT_EQ(getenv("RADERU_TEST_VARIABLE"), nullptr);
    }
    EXPECT_STREQ(getenv("RADERU_TEST_VARIABLE"), "one");
  }
  EXPECT_EQ(getenv("RADERU_TEST_VARIABLE"), nullptr);
}

// Without HOME the home comes from the password database, never from a shared folder.
TEST(AppPaths, WithoutHomeTheDataHomeIsInTheUsersHomeFromThePasswordDatabase) {
  const ScopedEnv home("HOME", nullptr);
  const ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  const passwd* entry = getpwuid(geteuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(UserHomeFolder(), entry->pw_dir);
  // With neither variable set, the data home is .local/share under the password database's home.
  EXPECT_EQ(DefaultDataHome(), std::filesystem::path(entry->pw_dir) / ".local" / "share");
  EXPECT_FALSE(DefaultDataHome().string().starts_with("/tmp"));
  // A relative HOME is ignored in the same way as a missing one.
  const ScopedEnv relative("HOME", "somewhere");
  EXPECT_EQ(DefaultDataHome(), std::filesystem::path(entry->pw_dir) / ".local" / "share");
}

TEST(AppPaths, DataHomeFollowsXdgOnlyWhenAbsolute) {
  const ScopedEnv savedHome("HOME", "/home/u");
  // Saves the current XDG_DATA_HOME and removes it; on scope exit the saved value is restored,
  // which undoes the setenv and unsetenv calls below.
  const ScopedEnv savedXdg("XDG_DATA_HOME", nullptr);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(DefaultDataHome(), "/data");
  setenv("XDG_DATA_HOME", "relative", 1);
  // A relative XDG_DATA_HOME is ignored, and HOME/.local/share is used instead.
  EXPECT_EQ(DefaultDataHome(), "/home/u/.local/share");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataHome(), "/home/u/.local/share");
}

TEST(AppPaths, StartFormsTheUserPathsToo) {
  setenv("XDG_DATA_HOME", "/data", 1);
  // FormStartPaths reads XDG_DATA_HOME while it runs, so the user folder is /data/Dedaziz.
  const AppPaths p = FormStartPaths();
  unsetenv("XDG_DATA_HOME");
  EXPECT_FALSE(p.exeFolder.empty());
  EXPECT_EQ(p.userFolder, "/data/Dedaziz");
}

// A thread that holds the paths keeps reading the same values, whatever is set later.
TEST(AppPaths, AReferenceHandedOutNeverChanges) {
  SetAppPaths(FormAppPaths("/opt/first/Raderu"));
  // Keeps a reference to the paths installed now, while the main thread installs 50 new sets. The
  // test passes only if SetAppPaths leaves an object handed out earlier unchanged.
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
  // Paths() returns the last set installed, which is i = 49 of the loop.
  EXPECT_EQ(Paths().exeFolder, "/opt/second49");
}

}  // namespace
}  // namespace raderu
