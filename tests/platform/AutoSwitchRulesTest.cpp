/*
 * Checks the auto-switch rules as plain data. It covers choosing a profile from window ids,
 * editing the rule list, encoding to and decoding from a string map, and telling the desktop kind
 * from two session values. Rules are matched on the whole name without regard to case, and ids are
 * tried in order. When no rule matches, the optional fallback profile applies; with no fallback,
 * the profile is left alone.
 */
#include "platform/AutoSwitchRules.h"

#include <gtest/gtest.h>

namespace raderu {
namespace {

// Two rules: Firefox maps to profile 1 and steam_app_570 to profile 2. Each case sets the fallback
// itself.
AutoSwitchSettings TwoRules() {
  AutoSwitchSettings settings;
  settings.enabled = true;
  settings.rules = {{"Firefox", 1}, {"steam_app_570", 2}};
  return settings;
}

TEST(AutoSwitchRules, ProfileForAnApplication) {
  struct Case {
    const char* what;
    std::vector<std::string> ids;
    std::optional<int> fallback;
    std::optional<int> expected;
  };
  // Each case gives the window ids in order, the fallback, and the expected profile or none. A
  // match must cover the whole name, letter case aside, and an empty id matches no rule.
  const Case cases[] = {
      {"class name, other case", {"navigator", "FIREFOX"}, std::nullopt, 1},
      {"instance name", {"steam_APP_570", "Steam"}, std::nullopt, 2},
      {"first id with a rule wins", {"steam_app_570", "firefox"}, std::nullopt, 2},
      {"no rule: the fallback", {"xterm", "XTerm"}, 0, 0},
      {"no rule, no fallback: left alone", {"xterm", "XTerm"}, std::nullopt, std::nullopt},
      {"a prefix is not the name", {"firefo"}, 0, 0},
      {"no ids: the fallback", {}, 2, 2},
      {"empty id matches nothing", {""}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    AutoSwitchSettings settings = TwoRules();
    settings.fallback = c.fallback;
    EXPECT_EQ(AutoSwitchProfileFor(settings, c.ids), c.expected) << c.what;
  }
}

TEST(AutoSwitchRules, AddChangesTheRuleOfTheSameNameAndRefusesBadInput) {
  AutoSwitchSettings settings = TwoRules();
  // The name is trimmed and compared without case, so it changes the Firefox rule instead of
  // adding a new one.
  EXPECT_EQ(AddAutoSwitchRule(settings, "  FIREFOX ", 0), AutoSwitchEdit::kDone);
  ASSERT_EQ(settings.rules.size(), 2u);
  EXPECT_EQ(settings.rules[0].app, "Firefox");  // the first spelling stays
  EXPECT_EQ(settings.rules[0].profile, 0);

  // Profiles 3 and −1 are refused, while 0 to 2 are accepted in these tests.
  EXPECT_EQ(AddAutoSwitchRule(settings, "kate", 3), AutoSwitchEdit::kBadProfile);
  EXPECT_EQ(AddAutoSwitchRule(settings, "kate", -1), AutoSwitchEdit::kBadProfile);
  // A name that is all blanks, holds a line break, or runs past kLongestAutoSwitchApp is refused.
  // No refused edit changes the list.
  EXPECT_EQ(AddAutoSwitchRule(settings, "   ", 0), AutoSwitchEdit::kBadName);
  EXPECT_EQ(AddAutoSwitchRule(settings, "a\nb", 0), AutoSwitchEdit::kBadName);
  EXPECT_EQ(AddAutoSwitchRule(settings, std::string(kLongestAutoSwitchApp + 1, 'a'), 0),
            AutoSwitchEdit::kBadName);
  EXPECT_EQ(settings.rules.size(), 2u);

  // Removal also ignores case, so the second try finds nothing left to remove.
  EXPECT_EQ(RemoveAutoSwitchRule(settings, "Steam_App_570"), AutoSwitchEdit::kDone);
  EXPECT_EQ(RemoveAutoSwitchRule(settings, "steam_app_570"), AutoSwitchEdit::kNotFound);
  ASSERT_EQ(settings.rules.size(), 1u);
  EXPECT_EQ(settings.rules[0].app, "Firefox");
}

TEST(AutoSwitchRules, RulesAreBounded) {
  AutoSwitchSettings settings;
  for (std::size_t i = 0; i < kMostAutoSwitchRules; ++i) {
    ASSERT_EQ(AddAutoSwitchRule(settings, "app" + std::to_string(i), 0), AutoSwitchEdit::kDone);
  }
  EXPECT_EQ(AddAutoSwitchRule(settings, "one-more", 0), AutoSwitchEdit::kFull);
  // At the bound a new name gets kFull, but a name that is already there (APP7 matches app7) is
  // still changed.
  EXPECT_EQ(AddAutoSwitchRule(settings, "APP7", 2), AutoSwitchEdit::kDone);  // a change still is
}

TEST(AutoSwitchRules, EncodeDecodeRoundTrip) {
  AutoSwitchSettings settings = TwoRules();
  settings.fallback = 2;
  // Stored numbers are one higher than in memory: fallback 2 is stored as "3", and profile 2 as
  // "3". App and Profile keys count from 1.
  const AutoSwitchValues values = EncodeAutoSwitch(settings);
  EXPECT_EQ(values.at("Enabled"), "1");
  EXPECT_EQ(values.at("Fallback"), "3");
  EXPECT_EQ(values.at("Rules"), "2");
  EXPECT_EQ(values.at("App2"), "steam_app_570");
  EXPECT_EQ(values.at("Profile2"), "3");

  const AutoSwitchSettings back = DecodeAutoSwitch(values);
  EXPECT_TRUE(back.enabled);
  EXPECT_EQ(back.fallback, 2);
  ASSERT_EQ(back.rules.size(), 2u);
  EXPECT_EQ(back.rules[1].app, "steam_app_570");
  EXPECT_EQ(back.rules[1].profile, 2);

  // Default settings round-trip as switched off, with no fallback and no rules.
  const AutoSwitchSettings off = DecodeAutoSwitch(EncodeAutoSwitch(AutoSwitchSettings{}));
  EXPECT_FALSE(off.enabled);
  EXPECT_FALSE(off.fallback.has_value());
  EXPECT_TRUE(off.rules.empty());
}

TEST(AutoSwitchRules, DecodeKeepsWhatIsUsableOfHandEditedValues) {
  struct Case {
    const char* what;
    AutoSwitchValues values;
    bool enabled;
    std::optional<int> fallback;
    std::vector<std::string> apps;
  };
  // Decoding trims blanks, accepts only "1" as enabled and rejects text that is not wholly a
  // number. It reads the fallback only as stored 1 to 3, so " 2 " becomes 1, while "4" and "0"
  // give none.
  const Case cases[] = {
      {"nothing kept: the defaults", {}, false, std::nullopt, {}},
      {"blanks around numbers", {{"Enabled", " 1 "}, {"Fallback", "2 "}}, true, 1, {}},
      {"enabled is 1 only", {{"Enabled", "2"}}, false, std::nullopt, {}},
      {"text is no number", {{"Enabled", "yes"}, {"Fallback", "1x"}}, false, std::nullopt, {}},
      {"fallback out of range", {{"Fallback", "4"}}, false, std::nullopt, {}},
      {"fallback 0: none", {{"Fallback", "0"}}, false, std::nullopt, {}},
      {"rules beyond the count are not read",
       {{"Rules", "1"}, {"App1", "a"}, {"Profile1", "1"}, {"App2", "b"}, {"Profile2", "1"}},
       false,
       std::nullopt,
       {"a"}},
      {"a missing or bad rule is left out, the others stay",
       {{"Rules", "4"},
        {"App1", "a"},
        {"Profile1", "0"},
        {"Profile2", "2"},
        {"App3", "c"},
        {"Profile3", "3"},
        {"App4", "d"},
        {"Profile4", "x"}},
       false,
       std::nullopt,
       {"c"}},
      {"a repeated name keeps the first",
       {{"Rules", "2"}, {"App1", "Kate"}, {"Profile1", "1"}, {"App2", "kate"}, {"Profile2", "2"}},
       false,
       std::nullopt,
       {"Kate"}},
      {"a negative count reads nothing",
       {{"Rules", "-5"}, {"App1", "a"}, {"Profile1", "1"}},
       false,
       std::nullopt,
       {}},
      {"a huge count is bounded",
       {{"Rules", "99999999999999999999"}, {"App1", "a"}, {"Profile1", "1"}},
       false,
       std::nullopt,
       {}},
      {"a name of blanks is left out",
       {{"Rules", "1"}, {"App1", "   "}, {"Profile1", "1"}},
       false,
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    const AutoSwitchSettings settings = DecodeAutoSwitch(c.values);
    EXPECT_EQ(settings.enabled, c.enabled) << c.what;
    EXPECT_EQ(settings.fallback, c.fallback) << c.what;
    std::vector<std::string> apps;
    for (const AutoSwitchRule& rule : settings.rules) apps.push_back(rule.app);
    EXPECT_EQ(apps, c.apps) << c.what;
  }
}

TEST(AutoSwitchRules, TheDesktopFromTheSessionsVariables) {
  struct Case {
    const char* display;
    const char* wayland;
    AutoSwitchDesktop expected;
  };
  // A non-empty wayland value means Wayland even when a display is also set. Empty strings count
  // the same as unset.
  const Case cases[] = {
      {":0", nullptr, AutoSwitchDesktop::kX11},
      {":0", "", AutoSwitchDesktop::kX11},
      {":0", "wayland-0", AutoSwitchDesktop::kWayland},  // XWayland beside a Wayland session
      {nullptr, "wayland-0", AutoSwitchDesktop::kWayland},
      {nullptr, nullptr, AutoSwitchDesktop::kNoDesktop},
      {"", nullptr, AutoSwitchDesktop::kNoDesktop},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AutoSwitchDesktopOf(c.display, c.wayland), c.expected)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
  }
}

}  // namespace
}  // namespace raderu
