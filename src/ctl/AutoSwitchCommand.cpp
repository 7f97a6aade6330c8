// auto-switch: the rules by which the Raderu window switches the onboard profile for the
// application in front. They live in the program's settings; the window reads a change at
// once. Profiles are typed and printed 1-3, as the window's buttons are numbered.
#include "ctl/Commands.h"
#include "ctl/ExitCodes.h"
#include "ctl/Json.h"

#ifdef RADERU_CTL_QT_SETTINGS
#include "platform/desktop/FocusDesktopProbe.h"
#include "platform/qt/AutoSwitchStore.h"
#endif

namespace raderu::ctl {
namespace {

#ifdef RADERU_CTL_QT_SETTINGS
std::string ProfileWord(std::optional<int> profile) {
  return profile ? "profile " + std::to_string(*profile + 1) : "leave the profile as it is";
}

// A display that does not answer in this time counts as none: radeructl never hangs on it.
constexpr int kDesktopAnswerMs = 1000;

// What this session offers, for the list: what the desktop answered, and which session it is
// when it offers nothing.
std::string DesktopText(FocusDesktop offered) {
  switch (offered) {
    case FocusDesktop::kX11:
      return "this desktop: X11, supported";
    case FocusDesktop::kWaylandForeignToplevel:
      return "this desktop: Wayland (foreign-toplevel), supported";
    case FocusDesktop::kNone:
      break;
  }
  switch (CurrentAutoSwitchDesktop()) {
    case AutoSwitchDesktop::kWayland:
      return "this desktop: Wayland without the foreign-toplevel protocol, not available on this "
             "desktop";
    case AutoSwitchDesktop::kX11:
      return "this desktop: X11 without a window manager that names the active window, not "
             "available on this desktop";
    case AutoSwitchDesktop::kNoDesktop:
      break;
  }
  return "this desktop: no graphical session here, not available";
}

int List(const AutoSwitchSettings& settings, Console& console) {
  const FocusDesktop offered = ProbeFocusDesktop(kDesktopAnswerMs);
  const bool supported = offered != FocusDesktop::kNone;
  if (console.Json()) {
    JsonWriter json;
    json.BeginObject()
        .BoolField("available", supported)
        .BoolField("supported", supported)
        .Utf8Field("kind", FocusDesktopName(offered))
        .BoolField("enabled", settings.enabled)
        .Key("fallback");
    if (settings.fallback) {
      json.Number(*settings.fallback + 1);
    } else {
      json.Null();
    }
    json.Key("rules").BeginArray();
    for (const AutoSwitchRule& rule : settings.rules) {
      json.BeginObject().Utf8Field("app", rule.app).Field("profile", rule.profile + 1).EndObject();
    }
    console.Print(json.EndArray().EndObject().Document());
    return kExitOk;
  }
  std::string text = std::string("auto-switch: ") + (settings.enabled ? "on" : "off") + "\n";
  text += DesktopText(offered) + "\n";
  text += "other applications: " + ProfileWord(settings.fallback) + "\n";
  for (const AutoSwitchRule& rule : settings.rules) {
    text += rule.app + ": " + ProfileWord(rule.profile) + "\n";
  }
  console.Print(text);
  return kExitOk;
}

// The change to the rules; kDone when there is one to keep.
AutoSwitchEdit Change(const CommandLine& line, AutoSwitchSettings& settings) {
  if (line.action == "add") return AddAutoSwitchRule(settings, line.app, *line.number);
  if (line.action == "remove") return RemoveAutoSwitchRule(settings, line.app);
  if (line.action == "fallback") settings.fallback = line.number;
  if (line.action == "on" || line.action == "off") settings.enabled = line.action == "on";
  return AutoSwitchEdit::kDone;
}

std::string Refusal(AutoSwitchEdit edit, const CommandLine& line) {
  switch (edit) {
    case AutoSwitchEdit::kBadName:
      return "\"" + line.app + "\" is no application name (at most " +
             std::to_string(kLongestAutoSwitchApp) + " characters, no control characters)";
    case AutoSwitchEdit::kFull:
      return "there are " + std::to_string(kMostAutoSwitchRules) + " rules already";
    case AutoSwitchEdit::kNotFound:
      return "there is no rule for \"" + line.app + "\"";
    default:
      return "the profile is not one of 1-3";
  }
}
#endif

}  // namespace

int RunAutoSwitch(const CommandLine& line, Console& console) {
#ifdef RADERU_CTL_QT_SETTINGS
  AutoSwitchSettings settings = LoadAutoSwitch();
  if (line.action == "list") return List(settings, console);
  if (const AutoSwitchEdit edit = Change(line, settings); edit != AutoSwitchEdit::kDone) {
    console.Message(Refusal(edit, line));
    return kExitRefused;
  }
  std::optional<std::string> problem;
  if (!SaveAutoSwitch(settings, &problem)) {
    console.Message("the settings file " + AutoSwitchFile().string() + " cannot be written" +
                    (problem ? " (" + *problem + ")" : std::string()));
    return kExitRefused;
  }
  return kExitOk;
#else
  (void)line;
  console.Message("this radeructl was built without the program's settings: no auto-switch");
  return kExitRefused;
#endif
}

}  // namespace raderu::ctl
