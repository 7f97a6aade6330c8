// status, backup, restore, profile and keymap: the keyboard's profiles, key maps and macros,
// through the same pipelines as the window.
#include <array>
#include <optional>
#include <vector>

#include "ctl/Commands.h"
#include "ctl/Describe.h"
#include "ctl/ExitCodes.h"
#include "ctl/Json.h"
#include "ctl/ProfileFileCheck.h"
#include "lighting/LightingSettings.h"
#include "macros/MacroArea.h"
#include "platform/TextCodec.h"
#include "profiles/CurrentProfile.h"
#include "profiles/KeyMap.h"
#include "profiles/KeyboardMacros.h"
#include "profiles/ProfileBackup.h"
#include "profiles/ProfileFromKeyboard.h"
#include "profiles/RestoreMarker.h"
#include "profiles/StoreOperations.h"

namespace raderu::ctl {
namespace {

std::string Text(int64_t number) {
  return std::to_string(number);
}

std::string ProfileText(int profile) {
  const std::u16string name = ProfileName(profile);
  // For example, profile 1 named "Work" gives "1 (Work)"; an empty name gives just "1".
  return Text(profile) + (name.empty() ? "" : " (" + Utf16ToUtf8(name) + ")");
}

// ---- status ---------------------------------------------------------------------------

struct StatusFacts {
  // Stays kUnknownProfile unless ReadStatus fills it. Printers show any negative value as unknown.
  int currentProfile = kUnknownProfile;
  uint32_t macroSpace = 0;
  EffectIndexTable effects;
  bool userEffect = false;
};

// One device-state read supplies the macro space and the effect list. The current profile is a
// separate read whose failure does not fail this function; it only leaves a negative value.
bool ReadStatus(CDeviceLink& link, StatusFacts& facts) {
  std::array<uint8_t, kDeviceStateSize> state{};
  if (!Succeeded(link.ReadDeviceState(state))) return false;
  facts.currentProfile = GetCurrentProfile(link);
  facts.macroSpace = MacroSpaceOf(state);
  EffectList list{};
  // The effect list is copied from its fixed place in the state bytes, then indexed for display.
  std::copy_n(state.begin() + kEffectListOffset, kEffectListSize, list.begin());
  facts.effects.Build(list);
  // True when any listed entry equals kUserEffect.
  for (uint8_t effect : list) facts.userEffect = facts.userEffect || effect == kUserEffect;
  return true;
}

std::string KeyboardText(SessionState state) {
  switch (state) {
    case SessionState::kReady:
      return "present";
    case SessionState::kNoKeyboard:
      return "not present";
    case SessionState::kLibraryNotLoaded:
      break;
  }
  // kLibraryNotLoaded breaks out of the switch to reach this text, as does any value the switch
  // does not name.
  return "unknown (the device library cannot be used)";
}

// facts is null when the session is not ready; only the keyboard line is written then.
void PrintStatusText(Console& console, SessionState state, const StatusFacts* facts) {
  std::string out = "keyboard: " + KeyboardText(state) + "\n";
  if (facts != nullptr) {
    out +=
        "current profile: " +
        (facts->currentProfile < 0 ? std::string("unknown") : ProfileText(facts->currentProfile)) +
        "\nmacro space: " + Text(facts->macroSpace) + " bytes\neffects:";
    for (int position = 0; position < facts->effects.Count(); ++position) {
      const int effect = facts->effects.EffectAt(position);
      out += (position == 0 ? " " : ", ") + Text(effect) + " " + Utf16ToUtf8(EffectName(effect));
    }
    out += std::string("\nuser effect: ") + (facts->userEffect ? "supported" : "not supported");
    out += "\n";
  }
  console.Print(out);
}

void PrintStatusJson(Console& console, SessionState state, const StatusFacts* facts,
                     LinkLoadResult load) {
  JsonWriter json;
  json.BeginObject()
      .BoolField("keyboard", state == SessionState::kReady)
      .Utf8Field("library", LinkLoadResultText(load));
  if (facts != nullptr) {
    json.Key("currentProfile");
    // A negative current profile becomes null rather than a number.
    if (facts->currentProfile < 0) {
      json.Null();
    } else {
      json.Number(facts->currentProfile);
    }
    json.Field("macroSpace", facts->macroSpace).Key("effects").BeginArray();
    for (int position = 0; position < facts->effects.Count(); ++position) {
      const int effect = facts->effects.EffectAt(position);
      json.BeginObject().Field("effect", effect).Field("name", EffectName(effect)).EndObject();
    }
    json.EndArray().BoolField("userEffect", facts->userEffect);
  }
  console.Print(json.EndObject().Document());
}

// ---- keymap ---------------------------------------------------------------------------

struct Position {
  int position;
  KeyId key;
  KeyMapEntry entry;
  bool isDefault;
  KeyAssignment assignment;  // type 0 where the entry is the default one
};

// Walks every entry index. A position whose default key is 0 is skipped. An entry equal to the
// default one keeps an empty assignment; only a changed entry is decoded.
std::vector<Position> Positions(const KeyMapBlock& map, const KeyMapBlock& defaultMap) {
  std::vector<Position> positions;
  for (int i = 0; i < kKeyMapEntryCount; ++i) {
    const KeyId key = PositionKey(defaultMap, i);
    if (key == 0) continue;
    const KeyMapEntry& entry = map.entries[static_cast<size_t>(i)];
    const bool isDefault = entry == defaultMap.entries[static_cast<size_t>(i)];
    positions.push_back(
        {i, key, entry, isDefault, isDefault ? KeyAssignment{} : DecodeEntry(entry)});
  }
  return positions;
}

std::string EntryText(const KeyMapEntry& e) {
  std::array<char, 12> text{};
  // Each byte is two hex digits, e.g. class 0x02, b1 0x04, b2 0 give "02 04 00".
  std::snprintf(text.data(), text.size(), "%02X %02X %02X", e.entryClass, e.b1, e.b2);
  return text.data();
}

void PrintKeymapText(Console& console, int profile, const std::vector<Position>& positions,
                     const MacroList& macros) {
  std::string out = "Key map of profile " + ProfileText(profile) + "\n";
  for (const Position& p : positions) {
    out += "  position " + Text(p.position) + ", " + Utf16ToUtf8(KeyDisplayName(p.key)) +
           ", entry " + EntryText(p.entry) + ": " +
           Utf16ToUtf8(DescribeAssignment(p.assignment, macros, {})) + "\n";
  }
  console.Print(out);
}

void PrintKeymapJson(Console& console, int profile, const std::vector<Position>& positions,
                     const MacroList& macros) {
  JsonWriter json;
  json.BeginObject().Field("profile", profile).Key("positions").BeginArray();
  for (const Position& p : positions) {
    json.BeginObject()
        .Field("position", p.position)
        .Field("keyId", p.key)
        .Field("key", KeyDisplayName(p.key))
        .Key("entry")
        .BeginArray()
        .Number(p.entry.entryClass)
        .Number(p.entry.b1)
        .Number(p.entry.b2)
        .EndArray()
        .BoolField("default", p.isDefault)
        .Field("type", p.assignment.type)
        .Utf8Field("typeName", AssignmentTypeName(p.assignment.type))
        .Field("value", p.assignment.value)
        .Field("description", DescribeAssignment(p.assignment, macros, {}))
        .EndObject();
  }
  console.Print(json.EndArray().EndObject().Document());
}

// A file the command is to write: refused before the keyboard is read when it can never be
// written there. A name taken by anything but a regular file (or a link to one) is left
// alone.
bool CheckTarget(const std::filesystem::path& path, Console& console) {
  std::filesystem::path file;
  const ReplaceResult target = ResolveReplaceTarget(path, file);
  if (!target.Written()) {
    console.Message(path.string() + ": " + ReplaceFailureText(target) + "; nothing was written");
    return false;
  }
  std::error_code ec;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, ec)) {
    console.Message(path.string() + ": there is no folder " + folder.string());
    return false;
  }
  return true;
}

}  // namespace

// Status is printed whether or not a keyboard is ready. A session that is not ready still ends
// with ReportNotReady's message and exit code.
int RunStatus(Console& console, KeyboardSession& session, SessionState state) {
  StatusFacts facts;
  const bool ready = state == SessionState::kReady;
  // Only a ready session reads the device state, and only its failure stops before printing.
  if (ready && !ReadStatus(session.Link(), facts)) {
    console.Message("the keyboard's device state cannot be read");
    return kExitRefused;
  }
  if (console.Json()) {
    PrintStatusJson(console, state, ready ? &facts : nullptr, session.LoadResult());
  } else {
    PrintStatusText(console, state, ready ? &facts : nullptr);
  }
  return ready ? kExitOk : session.ReportNotReady(state);
}

int RunBackup(const CommandLine& line, Console& console, KeyboardSession& session) {
  // The target is checked first, and || stops there, so a path that cannot be written reads
  // nothing from the keyboard.
  if (!CheckTarget(line.file, console) || !session.ReadAttachState()) return kExitRefused;
  if (GetCurrentProfile(session.Link()) < 0) {
    console.Message("the keyboard's current profile cannot be read");
    return kExitRefused;
  }
  ReplaceResult written;
  // Any result but 1 is a failure. If written says the replace itself would have succeeded, the
  // keyboard read is what failed.
  if (BuildProfileFileFromKeyboard(line.file, session.Link(), &written) != 1) {
    if (written.Written()) {
      console.Message(line.file + ": not written (the keyboard could not be read); a file " +
                      "that was there is left as it was");
    } else {
      console.Message(line.file + ": not written (" + ReplaceFailureText(written) +
                      "); a file that was there is left as it was");
    }
    return kExitRefused;
  }
  return kExitOk;
}

int RunRestore(const CommandLine& line, Console& console, KeyboardSession& session) {
  const std::u16string rejected =
      MessageText("MAIN_PROMPT_INPORT", "The profile file could not be restored.");
  std::string file = line.file;
  // --resume ignores the file given and takes the one recorded by an unfinished restore.
  if (line.resume) {
    const std::optional<UnfinishedRestore> restore = FindUnfinishedRestore();
    if (!restore) {
      console.Message("no restore was cut short; there is nothing to run again");
      return kExitRefused;
    }
    // Another process still holds the restore, so running it here would run it twice.
    if (restore->underWay) {
      console.Message("the restore of " + restore->file.string() +
                      " is still under way in process " + std::to_string(restore->process) +
                      "; it is not run twice at once");
      return kExitRefused;
    }
    file = restore->file.string();
    console.Message("running the restore of " + file + " (started " +
                    Utf16ToUtf8(restore->started) + ") again");
  }
  ProfileStore candidate;
  // The file is loaded into a separate store used only for these checks; the session's store is
  // not touched here.
  const FileCheck check = CheckAndLoadProfileFile(file, session.Ui(), candidate);
  if (!check.valid) {
    console.Message(file + ": " + check.reason);
    console.Message(rejected);
    return kExitRefused;
  }
  // The attach reads come after the file check, so a bad file is refused without asking the
  // keyboard.
  if (!session.ReadAttachState()) return kExitRefused;
  // The check WriteToKeyboard makes, made before the working file is saved, so that a
  // file the keyboard cannot take changes nothing at all.
  const MacroAreaSize size = MeasureMacroArea(candidate.Macros());
  const uint32_t space = session.Link().Values().macroSpace;
  // Only the size without names is compared. For example, macros needing 600 bytes against a space
  // of 512 are refused before anything is written.
  if (space < size.withoutNames) {
    console.Message(
        MessageText("EXTRA_MACRO_TOO_LONG", "The macros need more room than the keyboard has."));
    console.Message("the macros need " + Text(size.withoutNames) + " bytes; the keyboard has " +
                    Text(space));
    return kExitRefused;
  }
  // Results other than the two named are refused with no further message here.
  switch (RestoreProfileFile(session.Context(), file)) {
    case kRestoreDone:
      return kExitOk;
    case kRestoreNotWritten:
      console.Message("the keyboard did not take everything; run the restore again");
      return kExitRefused;
    default:
      return kExitRefused;
  }
}

int RunProfile(const CommandLine& line, Console& console, KeyboardSession& session) {
  if (line.number) {
    // Anything but kSwitchDone counts as refused.
    if (SwitchProfile(session.Context(), *line.number) != kSwitchDone) {
      console.Message("the keyboard did not take profile " + Text(*line.number));
      return kExitRefused;
    }
    return kExitOk;
  }
  const int current = GetCurrentProfile(session.Link());
  if (current < 0) {
    console.Message("the keyboard's current profile cannot be read");
    return kExitRefused;
  }
  if (console.Json()) {
    JsonWriter json;
    // The name is written as given, and may be empty.
    json.BeginObject().Field("currentProfile", current).Field("name", ProfileName(current));
    console.Print(json.EndObject().Document());
  } else {
    console.Print("current profile: " + ProfileText(current) + "\n");
  }
  return kExitOk;
}

int RunKeymap(const CommandLine& line, Console& console, KeyboardSession& session) {
  const int profile = session.ProfileOrCurrent(line.profile);
  // ReadAttachState comes first; per its header it reads the default key map that the entries are
  // compared against.
  if (profile < 0 || !session.ReadAttachState()) return kExitRefused;
  std::array<uint8_t, kKeyMapSize> bytes{};
  if (!Succeeded(session.Link().ReadKeyMap(profile, bytes))) {
    console.Message("the key map of profile " + Text(profile) + " cannot be read");
    return kExitRefused;
  }
  // The macros are read so that a description can name the macro an entry points to.
  const std::optional<MacroList> macros = ReadKeyboardMacros(session.Link());
  if (!macros) {
    console.Message("the keyboard's macro area cannot be read");
    return kExitRefused;
  }
  const std::vector<Position> positions =
      Positions(KeyMapFromBytes(bytes), KeyboardDefaultKeyMap());
  if (console.Json()) {
    PrintKeymapJson(console, profile, positions, *macros);
  } else {
    PrintKeymapText(console, profile, positions, *macros);
  }
  return kExitOk;
}

}  // namespace raderu::ctl
