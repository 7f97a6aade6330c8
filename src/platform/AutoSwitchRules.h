#pragma once
// Switching the onboard profile by the application in front: which application gets which of
// the keyboard's three profiles, what the others get, and whether it is on at all. Kept in the
// program's settings key as flat name/value texts (EncodeAutoSwitch / DecodeAutoSwitch), so
// that the window and radeructl read and write the same values.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace raderu {

struct AutoSwitchRule {
  std::string app;  // an X11 WM_CLASS class or instance name, or a Wayland app id
  int profile = 0;  // 0-2, the profile buttons 1-3
};

struct AutoSwitchSettings {
  bool enabled = false;
  // The profile for applications without a rule; nothing leaves the profile as it is.
  std::optional<int> fallback;
  std::vector<AutoSwitchRule> rules;  // no two with the same name (ignoring case)
};

// Longest application name kept, and most rules: a settings file edited by hand cannot make
// the program hold more.
inline constexpr std::size_t kLongestAutoSwitchApp = 255;
inline constexpr std::size_t kMostAutoSwitchRules = 256;

// ASCII case folding: WM_CLASS names and app ids are ASCII in practice, and folding
// only ASCII keeps the match the same whatever the locale.
bool SameAutoSwitchApp(std::string_view a, std::string_view b);

// The rule naming one of `appIds` (the first id with a rule wins), or nothing.
const AutoSwitchRule* FindAutoSwitchRule(const AutoSwitchSettings& settings,
                                         const std::vector<std::string>& appIds);
// The profile the application with these ids should have: its rule's, else the fallback;
// nothing when the profile is to be left as it is.
std::optional<int> AutoSwitchProfileFor(const AutoSwitchSettings& settings,
                                        const std::vector<std::string>& appIds);

enum class AutoSwitchEdit { kDone, kBadName, kBadProfile, kFull, kNotFound };
// Adds a rule, or changes the profile of the rule of the same name (the name keeps the
// spelling it was first given). Names are trimmed of blanks.
AutoSwitchEdit AddAutoSwitchRule(AutoSwitchSettings& settings, std::string_view app, int profile);
AutoSwitchEdit RemoveAutoSwitchRule(AutoSwitchSettings& settings, std::string_view app);

// The values as they are kept: "Enabled" (0/1), "Fallback" (0 none, 1-3 a profile), "Rules"
// (their number) and "App<n>" / "Profile<n>" (n from 1; profile 1-3) for each rule.
using AutoSwitchValues = std::map<std::string, std::string>;
AutoSwitchValues EncodeAutoSwitch(const AutoSwitchSettings& settings);
// Reads what EncodeAutoSwitch wrote. A value that is missing or out of range is the default
// (off, no fallback); a rule with an empty, too long or repeated name or a profile out of
// 1-3 is left out; at most kMostAutoSwitchRules rules are read.
AutoSwitchSettings DecodeAutoSwitch(const AutoSwitchValues& values);

// Whether this session can tell the application in front, from its environment: an X11
// session (DISPLAY without WAYLAND_DISPLAY) can; a Wayland session cannot yet, nor a console.
enum class AutoSwitchDesktop { kX11, kWayland, kNoDesktop };
AutoSwitchDesktop AutoSwitchDesktopOf(const char* display, const char* waylandDisplay);
AutoSwitchDesktop CurrentAutoSwitchDesktop();

}  // namespace raderu
