/*
 * Keeps the auto-switch rules in memory, matches application ids against them without regard to
 * ASCII case, edits them within fixed limits, and turns them to and from flat name/value texts.
 * Profiles are held as 0-2 in memory and written as 1-3, with a written 0 meaning no fallback.
 * Decoding applies the same name, profile, duplicate and count checks as adding, so a hand-edited
 * file is read into a list that AddAutoSwitchRule could also have built.
 */
#include "platform/AutoSwitchRules.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace raderu {
namespace {

char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Strips only spaces and tabs from both ends. For example, "  Foo\t" gives "Foo", and empty or
// all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The length is counted in bytes after trimming, so a 255-byte name passes and a 256-byte one
// fails.
bool UsableName(std::string_view app) {
  if (app.empty() || app.size() > kLongestAutoSwitchApp) return false;
  // Control characters would break the settings line and never name an application.
  return std::none_of(app.begin(), app.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A missing key, a blank value or any trailing characters give nothing. For example, " 12 " gives
// 12, while "12x" and "" give nothing. A leading minus parses, so range checks stay with the
// callers.
std::optional<long> ParseNumber(const AutoSwitchValues& values, const std::string& name) {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  const std::string_view text = TrimBlanks(it->second);
  long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return number;
}

std::vector<AutoSwitchRule>::iterator FindRule(AutoSwitchSettings& settings, std::string_view app) {
  return std::find_if(
      settings.rules.begin(), settings.rules.end(),
      [app](const AutoSwitchRule& rule) { return SameAutoSwitchApp(rule.app, app); });
}

// "App<n>", "Profile<n>".
std::string NumberedName(std::string_view name, std::size_t n) {
  std::string text(name);
  text.append(std::to_string(n));
  return text;
}

}  // namespace

// Sizes are compared first, so names of different byte length never match. Only A-Z fold, so
// "Firefox" matches "firefox", but bytes above 0x7F must be equal.
bool SameAutoSwitchApp(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAscii(x) == FoldAscii(y);
         });
}

const AutoSwitchRule* FindAutoSwitchRule(const AutoSwitchSettings& settings,
                                         const std::vector<std::string>& appIds) {
  // The ids drive the outer loop. With ids {"a","b"} and rules for both, the rule for "a" wins
  // whatever the order of the rules.
  for (const std::string& id : appIds) {
    for (const AutoSwitchRule& rule : settings.rules) {
      if (!id.empty() && SameAutoSwitchApp(rule.app, id)) return &rule;
    }
  }
  return nullptr;
}

std::optional<int> AutoSwitchProfileFor(const AutoSwitchSettings& settings,
                                        const std::vector<std::string>& appIds) {
  if (const AutoSwitchRule* rule = FindAutoSwitchRule(settings, appIds)) return rule->profile;
  return settings.fallback;
}

AutoSwitchEdit AddAutoSwitchRule(AutoSwitchSettings& settings, std::string_view app, int profile) {
  app = TrimBlanks(app);
  if (!UsableName(app)) return AutoSwitchEdit::kBadName;
  // The profile is checked after the name, so a bad name with a bad profile reports kBadName.
  if (profile < 0 || profile > 2) return AutoSwitchEdit::kBadProfile;
  // An existing rule is updated even when the list is full, and it keeps the spelling stored
  // first.
  if (auto it = FindRule(settings, app); it != settings.rules.end()) {
    it->profile = profile;
    return AutoSwitchEdit::kDone;
  }
  if (settings.rules.size() >= kMostAutoSwitchRules) return AutoSwitchEdit::kFull;
  settings.rules.push_back({std::string(app), profile});
  return AutoSwitchEdit::kDone;
}

AutoSwitchEdit RemoveAutoSwitchRule(AutoSwitchSettings& settings, std::string_view app) {
  const auto it = FindRule(settings, TrimBlanks(app));
  if (it == settings.rules.end()) return AutoSwitchEdit::kNotFound;
  settings.rules.erase(it);
  return AutoSwitchEdit::kDone;
}

AutoSwitchValues EncodeAutoSwitch(const AutoSwitchSettings& settings) {
  AutoSwitchValues values;
  values["Enabled"] = std::to_string(settings.enabled ? 1 : 0);
  // No fallback writes 0, profile 0 writes "1", and profile 2 writes "3".
  values["Fallback"] = std::to_string(settings.fallback ? *settings.fallback + 1 : 0);
  values["Rules"] = std::to_string(settings.rules.size());
  for (std::size_t i = 0; i < settings.rules.size(); ++i) {
    values[NumberedName("App", i + 1)] = settings.rules[i].app;
    values[NumberedName("Profile", i + 1)] = std::to_string(settings.rules[i].profile + 1);
  }
  return values;
}

AutoSwitchSettings DecodeAutoSwitch(const AutoSwitchValues& values) {
  AutoSwitchSettings settings;
  // A missing or unparsable value compares unequal to 1, so only exactly 1 turns the switching on;
  // for example, "2" leaves it off.
  settings.enabled = ParseNumber(values, "Enabled") == 1;
  // An empty optional fails both comparisons, so a missing Fallback stays none. For example, "2"
  // becomes profile 1.
  if (const auto fallback = ParseNumber(values, "Fallback"); fallback >= 1 && fallback <= 3) {
    settings.fallback = static_cast<int>(*fallback - 1);
  }
  // The count is clamped before the loop: "-5" or a missing count reads no rules, and "100000"
  // reads slots 1 to 256.
  const long count = std::clamp<long>(ParseNumber(values, "Rules").value_or(0), 0,
                                      static_cast<long>(kMostAutoSwitchRules));
  for (long i = 1; i <= count; ++i) {
    const auto app = values.find(NumberedName("App", static_cast<std::size_t>(i)));
    const auto profile = ParseNumber(values, NumberedName("Profile", static_cast<std::size_t>(i)));
    if (app == values.end() || !profile || *profile < 1 || *profile > 3) continue;
    const std::string_view name = TrimBlanks(app->second);
    // A repeated name keeps the earlier slot. For example, App1 "Foo" and App3 "foo" leave only
    // "Foo".
    if (!UsableName(name) || FindRule(settings, name) != settings.rules.end()) continue;
    settings.rules.push_back({std::string(name), static_cast<int>(*profile - 1)});
  }
  return settings;
}

AutoSwitchDesktop AutoSwitchDesktopOf(const char* display, const char* waylandDisplay) {
  // WAYLAND_DISPLAY is checked first, so a session setting both counts as Wayland. An empty
  // variable counts as unset.
  if (waylandDisplay != nullptr && *waylandDisplay != '\0') return AutoSwitchDesktop::kWayland;
  if (display != nullptr && *display != '\0') return AutoSwitchDesktop::kX11;
  return AutoSwitchDesktop::kNoDesktop;
}

AutoSwitchDesktop CurrentAutoSwitchDesktop() {
  return AutoSwitchDesktopOf(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}

}  // namespace raderu
