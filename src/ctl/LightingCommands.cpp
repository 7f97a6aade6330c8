// lighting, rate and colours: the lighting panel's writes, made by the same Lighting model
// after the same read-back.
#include <algorithm>
#include <array>
#include <fstream>

#include "ctl/Commands.h"
#include "ctl/Describe.h"
#include "ctl/ExitCodes.h"
#include "ctl/FileProblem.h"
#include "ctl/Json.h"
#include "lighting/Lighting.h"
#include "platform/TextCodec.h"
#include "profiles/UserFolder.h"

namespace raderu::ctl {
namespace {

// Indexed by grid colour 0-3; GridText writes any other value in hex.
constexpr std::array<std::string_view, kGridColourCount> kGridNames = {"red", "yellow", "green",
                                                                       "blue"};

std::string Text(int64_t number) {
  return std::to_string(number);
}

// The edited profile's lighting read back, as the panel has it before a change.
bool LoadLighting(Lighting& lighting, int profile, Console& console) {
  lighting.SetEditedProfile(profile);
  // Any non-zero result counts as a failed read.
  if (lighting.LoadLightingFromDevice() != 0) {
    console.Message("the keyboard's lighting cannot be read");
    return false;
  }
  return true;
}

bool InEffectList(const Lighting& lighting, uint32_t effect) {
  const EffectList& list = lighting.State().effectList;
  // Effect 0 is refused even if the keyboard's list holds it.
  return effect != 0 && std::find(list.begin(), list.end(), effect) != list.end();
}

std::string DirectionText(uint8_t direction) {
  if (direction == kDirectionLeft) return "left";
  if (direction == kDirectionRight) return "right";
  return Hex(direction, 2);
}

std::string GridText(uint8_t grid) {
  return grid < kGridNames.size() ? std::string(kGridNames[grid]) : Hex(grid, 2);
}

uint32_t ColourOf(uint8_t red, uint8_t green, uint8_t blue) {
  // Red goes in the low byte, e.g. red 0x12, green 0x34, blue 0x56 give 0x563412.
  return red | uint32_t{green} << 8 | uint32_t{blue} << 16;
}

void PrintLighting(Console& console, int profile, const LightingSettings& b) {
  const uint32_t colour = ColourOf(b.red, b.green, b.blue);
  const uint32_t linked = ColourOf(b.linkedRed, b.linkedGreen, b.linkedBlue);
  if (console.Json()) {
    JsonWriter json;
    json.BeginObject()
        .Field("profile", profile)
        .Field("effect", b.effect)
        .Field("effectName", EffectName(b.effect))
        .Field("brightness", b.brightness)
        .Field("speed", b.speed)
        .Utf8Field("direction", DirectionText(b.direction))
        .BoolField("multicolour", b.multicolour != 0)
        .Utf8Field("colour", ColourHex(colour))
        .Utf8Field("linkedColour", ColourHex(linked))
        .Field("reportRate", b.reportRate)
        .Field("grid", b.gridColour)
        .EndObject();
    console.Print(json.Document());
    return;
  }
  // The text form also names the grid colour, while the JSON form gives only its number.
  console.Print("profile: " + Text(profile) + "\neffect: " + Text(b.effect) + " (" +
                Utf16ToUtf8(EffectName(b.effect)) + ")\nbrightness: " + Text(b.brightness) +
                "\nspeed: " + Text(b.speed) + "\ndirection: " + DirectionText(b.direction) +
                "\nmulticolour: " + (b.multicolour != 0 ? "on" : "off") +
                "\ncolour: " + ColourHex(colour) + "\nlinked colour: " + ColourHex(linked) +
                "\nreport rate: " + Text(b.reportRate) + "\ngrid colour: " + Text(b.gridColour) +
                " (" + GridText(b.gridColour) + ")\n");
}

// The lighting side of the panel's restore defaults: effect 1 selected, the user effect's
// file back to the template (sent), then the default block.
void RestoreDefaults(Lighting& lighting) {
  // Effect 1 is selected before the user file is reset, matching the panel's order.
  lighting.SelectEffect(1);
  // The user effect's file lives in the per-user folder; without a folder of our own it is
  // left alone.
  if (lighting.SupportsUserEffect() && EnsureUserFolder()) lighting.ResetUserFile();
  lighting.RestoreLightingDefaults();
}

void Apply(Lighting& lighting, const LightingChange& change) {
  // Only effect, brightness, speed and grid take this int; direction and colour use change.value
  // itself.
  const auto value = static_cast<int>(change.value);
  switch (change.option) {
    case LightingOption::kEffect:
      lighting.SelectEffect(value);
      break;
    case LightingOption::kBrightness:
      lighting.SetBrightness(value);
      break;
    case LightingOption::kSpeed:
      lighting.SetSpeed(value);
      break;
    case LightingOption::kDirection:
      lighting.SetDirection(static_cast<uint8_t>(change.value));
      break;
    case LightingOption::kColour:
      lighting.SetEffectColour(change.value);
      break;
    case LightingOption::kMulticolour:
      lighting.SetMulticolour(change.value != 0);
      break;
    case LightingOption::kGrid:
      lighting.SetGridColour(value);
      break;
    case LightingOption::kDefaults:
      RestoreDefaults(lighting);
      break;
  }
}

bool IsReadableFile(const std::filesystem::path& path, Console& console) {
  // IniFileProblem gives a reason when the path cannot be used as a settings file; that reason is
  // written after the path.
  if (auto problem = IniFileProblem(path)) {
    console.Message(path.string() + ": " + *problem);
    return false;
  }
  return true;
}

// A change counts as done only when the keyboard took every write of it.
int WriteOutcome(const Lighting& lighting, Console& console) {
  // WriteFailed is asked once, after all the writes of the command.
  if (!lighting.WriteFailed()) return kExitOk;
  console.Message("the keyboard did not take the change");
  return kExitRefused;
}

}  // namespace

// Reads the profile's lighting first, so that each change starts from the keyboard's values. With
// no changes it prints them and stops.
int RunLighting(const CommandLine& line, Console& console, KeyboardSession& session) {
  const int profile = session.ProfileOrCurrent(line.profile);
  if (profile < 0) return kExitRefused;
  Lighting lighting(session.Link());
  if (!LoadLighting(lighting, profile, console)) return kExitRefused;
  if (line.changes.empty()) {
    // Image is indexed by profile number.
    PrintLighting(console, profile, lighting.Image()[static_cast<size_t>(profile)]);
    return kExitOk;
  }
  // The effect list box offers only the effects the keyboard lists.
  for (const LightingChange& change : line.changes) {
    // Every effect named is checked before any change is applied, so one unlisted effect leaves
    // the keyboard untouched.
    if (change.option == LightingOption::kEffect && !InEffectList(lighting, change.value)) {
      console.Message("the keyboard does not list effect " + Text(change.value));
      return kExitRefused;
    }
  }
  // Changes are applied in command-line order, so a later change to the same option overrides an
  // earlier one.
  for (const LightingChange& change : line.changes) Apply(lighting, change);
  return WriteOutcome(lighting, console);
}

int RunRate(const CommandLine& line, Console& console, KeyboardSession& session) {
  const int profile = session.ProfileOrCurrent(line.profile);
  if (profile < 0) return kExitRefused;
  Lighting lighting(session.Link());
  if (!LoadLighting(lighting, profile, console)) return kExitRefused;
  if (line.number) {
    // Setting a rate needs the lighting read back first, like any other lighting change.
    lighting.SetReportRate(*line.number);
    return WriteOutcome(lighting, console);
  }
  // The rate comes from the loaded state, not from the Image block that RunLighting prints.
  const int rate = lighting.State().reportRate;
  if (console.Json()) {
    JsonWriter json;
    json.BeginObject().Field("profile", profile).Field("reportRate", rate).EndObject();
    console.Print(json.Document());
  } else {
    console.Print("report rate of profile " + Text(profile) + ": " + Text(rate) + "\n");
  }
  return kExitOk;
}

// The file is checked before the keyboard is touched, so a wrong file reads nothing from it.
int RunColours(const CommandLine& line, Console& console, KeyboardSession& session) {
  if (!IsReadableFile(line.file, console)) return kExitRefused;
  const KeyColorFile file(line.file);
  // The argument of value_or is evaluated first, so the file's layout is read even when --layout
  // is given.
  const int layout = line.layout.value_or(file.ReadLayoutIndex());
  // For example, layout 2 needs section [Mode2] in the file.
  if (!file.HasKeyEntries(layout)) {
    console.Message(line.file + ": it holds no key colours for layout " + Text(layout) +
                    " (section [Mode" + Text(layout) + "]); is it a user-colour file?");
    return kExitRefused;
  }
  const int profile = session.ProfileOrCurrent(line.profile);
  if (profile < 0) return kExitRefused;
  Lighting lighting(session.Link());
  if (!LoadLighting(lighting, profile, console)) return kExitRefused;
  // Key colours go through the user effect, so a keyboard without it is refused after the
  // read-back.
  if (!lighting.SupportsUserEffect()) {
    console.Message("the keyboard has no user effect (effect 20), so it takes no key colours");
    return kExitRefused;
  }
  lighting.SendLayoutFromFile(file, layout);
  return WriteOutcome(lighting, console);
}

}  // namespace raderu::ctl
