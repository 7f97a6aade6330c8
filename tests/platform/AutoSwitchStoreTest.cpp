/*
 * Checks that AutoSwitchStore keeps auto-switch settings in Dedaziz.conf under XDG_CONFIG_HOME,
 * the same file that QtSettingsKey uses for the language id. Each save replaces the whole rule
 * list but leaves the language value in place. A file that is not a regular file is neither
 * written nor blocked on.
 */
#include "platform/qt/AutoSwitchStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/qt/QtSettingsKey.h"

#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"

namespace raderu {
namespace {

TEST(AutoSwitchStore, KeptBesideTheLanguageChoiceAndReplacedWhole) {
  test::TempDir dir;
  // Points the config home at the temporary folder, so the store's file is created there.
  const test::ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  EXPECT_FALSE(LoadAutoSwitch().enabled);  // nothing kept yet
  QtSettingsKey key;
  // Written first, so the final check can show that saving rules keeps it.
  ASSERT_TRUE(key.WriteDword(u"dwLanguageId", 0x0407));

  AutoSwitchSettings settings;
  settings.enabled = true;
  settings.fallback = 0;
  // A name holding '=', ';' and quotes must load back unchanged.
  settings.rules = {{"Gimp", 2}, {"org.kde.kate", 1}, {"name with = and ; \"quotes\"", 0}};
  ASSERT_TRUE(SaveAutoSwitch(settings));
  EXPECT_EQ(AutoSwitchFile(), dir / "Dedaziz.conf");

  AutoSwitchSettings back = LoadAutoSwitch();
  EXPECT_TRUE(back.enabled);
  EXPECT_EQ(back.fallback, 0);
  ASSERT_EQ(back.rules.size(), 3u);
  EXPECT_EQ(back.rules[0].app, "Gimp");
  EXPECT_EQ(back.rules[2].app, "name with = and ; \"quotes\"");
  EXPECT_EQ(back.rules[2].profile, 0);

  // A removed rule does not come back from what was kept before.
  back.rules.erase(back.rules.begin());
  back.fallback.reset();
  ASSERT_TRUE(SaveAutoSwitch(back));
  const AutoSwitchSettings again = LoadAutoSwitch();
  ASSERT_EQ(again.rules.size(), 2u);
  EXPECT_EQ(again.rules[0].app, "org.kde.kate");
  // After saving, the dropped first rule and the cleared fallback stay gone on reload.
  EXPECT_FALSE(again.fallback.has_value());
  EXPECT_EQ(QtSettingsKey().ReadDword(u"dwLanguageId"), 0x0407u);  // the language stays
}

TEST(AutoSwitchStore, ASettingsFileThatIsNotUsedIsNotWritten) {
  test::TempDir dir;
  const test::ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  // Puts a FIFO where the settings file would be. Opening a FIFO to read it blocks until a writer
  // appears, which is why the load below must not wait.
  ASSERT_EQ(::mkfifo((dir / "Dedaziz.conf").c_str(), 0600), 0);
  AutoSwitchSettings settings;
  settings.enabled = true;
  std::optional<std::string> problem;
  EXPECT_FALSE(SaveAutoSwitch(settings, &problem));
  // Saving fails and reports the reason through the optional out-parameter.
  EXPECT_EQ(problem, "it is a pipe");
  EXPECT_FALSE(LoadAutoSwitch().enabled);  // read without waiting on the pipe
}

}  // namespace
}  // namespace raderu
