// validate and dump: commands that read a profile file and never touch the keyboard.
#include <unordered_map>

#include "ctl/Commands.h"
#include "ctl/ConsoleUi.h"
#include "ctl/Describe.h"
#include "ctl/ExitCodes.h"
#include "ctl/Json.h"
#include "ctl/ProfileFileCheck.h"
#include "keycodes/KeyNames.h"
#include "platform/TextCodec.h"
#include "profiles/ProfileFileFormat.h"

namespace raderu::ctl {
namespace {

// The names of the keys in macro events, each looked up once per dump: a file holds up to
// 200,000 events but only a few hundred different keys.
class EventKeyNames {
 public:
  // On a miss, the display name is computed once and stored. The returned reference points into
  // the map, and it stays valid as later calls add keys, because rehashing an unordered_map keeps
  // references to its elements.
  const std::u16string& Of(KeyId key) {
    auto it = names_.find(key);
    if (it == names_.end()) it = names_.emplace(key, KeyDisplayName(key)).first;
    return it->second;
  }

 private:
  std::unordered_map<KeyId, std::u16string> names_;
};

// Every number printed in text output passes through int64_t, so narrower signed and unsigned
// fields all print as plain decimal. For example, a repeat count of 3 becomes "3".
std::string Text(int64_t number) {
  return std::to_string(number);
}

// Both validate and dump call this only after CheckFile has returned true for the same store.
ProfileFileHeader HeaderOf(const ProfileStore& store) {
  return ReadFileHeader(store.Header()->fileHeader);
}

// Checks the file; on failure writes the reason (and for --json the document saying so).
bool CheckFile(const CommandLine& line, Console& console, ProfileStore& store) {
  ConsoleUi ui(console);
  const FileCheck check = CheckAndLoadProfileFile(line.file, ui, store);
  if (check.valid) return true;
  // In JSON mode, standard output still receives a complete document with valid set to false, so a
  // script reading standard output sees the failure. The plain reason goes through Message in both
  // modes.
  if (console.Json()) {
    JsonWriter json;
    json.BeginObject()
        .Utf8Field("file", line.file)
        .BoolField("valid", false)
        .Utf8Field("reason", check.reason)
        .EndObject();
    console.Print(json.Document());
  }
  console.Message(line.file + ": " + check.reason);
  return false;
}

// ---- dump -----------------------------------------------------------------------------

struct RecordRef {
  // The index of the assignment block, from 0 up to kAssignmentBlockCount.
  int profile;
  int record;  // within the block
  // Flattens the pair into one index across all blocks: profile 1, record 3 becomes
  // kRecordsPerBlock + 3. ForEachText splits such an index back with / and %, so the two forms
  // have to stay in step.
  int Global() const { return profile * kRecordsPerBlock + record; }
};

template <typename F>
void ForEachAssignedRecord(const ProfileStore& store, F&& f) {
  // Walks the blocks in profile order and each block's records in index order, so text lines and
  // JSON arrays come out sorted by profile and then record. A record whose type is 0 is skipped.
  for (int profile = 0; profile < kAssignmentBlockCount; ++profile) {
    const auto block = store.Block(profile);
    for (int record = 0; record < kRecordsPerBlock; ++record) {
      if (block[static_cast<size_t>(record)].type != 0) f(RecordRef{profile, record});
    }
  }
}

template <typename F>
void ForEachText(const ProfileStore& store, F&& f) {
  // Runs over every global index and keeps those for which HasText is true, whatever the type of
  // the record at that position.
  for (int global = 0; global < kRecordCount; ++global) {
    if (store.HasText(global)) f(RecordRef{global / kRecordsPerBlock, global % kRecordsPerBlock});
  }
}

const KeyAssignment& RecordOf(const ProfileStore& store, RecordRef ref) {
  return store.Block(ref.profile)[static_cast<size_t>(ref.record)];
}

std::u16string DescribeRecord(const ProfileStore& store, RecordRef ref) {
  return DescribeAssignment(RecordOf(store, ref), store.Macros(), store.Text(ref.Global()).text);
}

void DumpText(const CommandLine& line, const ProfileStore& store, Console& console) {
  const ProfileFileHeader h = HeaderOf(store);
  std::string out = "File " + line.file + "\n";
  out += "Header: magic " + Hex(h.magic, 4) + ", header size " + Text(h.headerSize) + ", format " +
         Text(h.formatMajor) + "." + Text(h.formatMinor) + ", total size " + Text(h.totalSize) +
         ", records " + Text(h.recordCount) + ", macros " + Text(h.macroCount) + ", text bytes " +
         Text(h.stringBytes) + ", flag " + Text(h.flag) + ", checksum " + Hex(h.checksum, 2) + "\n";

  std::string records;
  // The count is gathered while the lines are built, because the count line has to come before the
  // records it counts. The lines go into their own string and are appended after it.
  int recordCount = 0;
  ForEachAssignedRecord(store, [&](RecordRef ref) {
    const KeyAssignment& a = RecordOf(store, ref);
    // An empty name from RecordKeyName is shown as "(no key)".
    const std::u16string key = RecordKeyName(ref.record);
    ++recordCount;
    records += "  profile " + Text(ref.profile) + ", record " + Text(ref.record) + ", " +
               (key.empty() ? std::string("(no key)") : Utf16ToUtf8(key)) + ": type " +
               Text(a.type) + " (" + std::string(AssignmentTypeName(a.type)) + "), value " +
               Text(a.value) + ", aux " + Text(a.aux) + " -> " +
               Utf16ToUtf8(DescribeRecord(store, ref)) + "\n";
  });
  out += "Records whose type is not 0: " + Text(recordCount) + "\n" + records;

  out += "Macros: " + Text(store.Count()) + "\n";
  // One cache serves the whole dump, so a key that appears in many macros is named only once.
  EventKeyNames keyNames;
  for (size_t m = 0; m < store.Macros().size(); ++m) {
    const MacroRecord& macro = store.Macros()[m];
    // Only the first ValidEventCount events of the macro are printed; later entries of its events
    // array are left out.
    const int events = ValidEventCount(macro);
    // Text output numbers the macros from 1 while m starts at 0. The id printed after the number
    // is the macro's own macroId.
    out += "  " + Text(static_cast<int64_t>(m) + 1) + ". id " + Text(macro.macroId) + " " +
           QuotedText(MacroName(macro)) + ", repeat " + Text(macro.repeatCount) + ", " +
           Text(events) + (events == 1 ? " event\n" : " events\n");
    for (int e = 0; e < events; ++e) {
      const MacroEvent& event = macro.events[e];
      // The key id is printed as three hex digits after the key's display name.
      out += "      " + Text(event.delayMs) + " ms, " + Utf16ToUtf8(keyNames.Of(event.keyId)) +
             " (" + Hex(event.keyId, 3) + "), " + std::string(MacroActionName(event.action)) + "\n";
    }
  }

  std::string texts;
  int textCount = 0;
  // Uses the same pattern as the records: a count first, then the collected lines.
  ForEachText(store, [&](RecordRef ref) {
    ++textCount;
    texts += "  profile " + Text(ref.profile) + ", record " + Text(ref.record) + ": " +
             QuotedText(store.Text(ref.Global()).text) + "\n";
  });
  out += "Texts: " + Text(textCount) + "\n" + texts;
  console.Print(out);
}

void DumpHeaderJson(const ProfileStore& store, JsonWriter& json) {
  const ProfileFileHeader h = HeaderOf(store);
  json.Key("header")
      .BeginObject()
      .Field("magic", h.magic)
      .Field("headerSize", h.headerSize)
      .Field("formatMajor", h.formatMajor)
      .Field("formatMinor", h.formatMinor)
      .Field("totalSize", h.totalSize)
      .Field("recordCount", h.recordCount)
      .Field("macroCount", h.macroCount)
      .Field("stringBytes", h.stringBytes)
      .Field("flag", h.flag)
      .Field("checksum", h.checksum)
      .EndObject();
}

void DumpMacrosJson(const ProfileStore& store, JsonWriter& json) {
  json.Key("macros").BeginArray();
  EventKeyNames keyNames;
  for (const MacroRecord& macro : store.Macros()) {
    json.BeginObject()
        .Field("id", macro.macroId)
        .Field("name", MacroName(macro))
        .Field("repeatCount", macro.repeatCount)
        .Key("events")
        .BeginArray();
    for (int e = 0; e < ValidEventCount(macro); ++e) {
      const MacroEvent& event = macro.events[e];
      json.BeginObject()
          .Field("delayMs", event.delayMs)
          .Field("keyId", event.keyId)
          .Field("key", keyNames.Of(event.keyId))
          .Utf8Field("action", MacroActionName(event.action))
          .EndObject();
    }
    json.EndArray().EndObject();
  }
  json.EndArray();
}

void DumpJson(const CommandLine& line, const ProfileStore& store, Console& console) {
  JsonWriter json;
  // valid is always true here, because DumpJson runs only after CheckFile succeeded; the document
  // for an invalid file comes from CheckFile.
  json.BeginObject().Utf8Field("file", line.file).BoolField("valid", true);
  DumpHeaderJson(store, json);
  json.Key("records").BeginArray();
  ForEachAssignedRecord(store, [&](RecordRef ref) {
    const KeyAssignment& a = RecordOf(store, ref);
    json.BeginObject().Field("profile", ref.profile).Field("record", ref.record);
    // A RecordKey of 0 means the record index stands for no key. Then keyId and key are written as
    // JSON null rather than left out, so every record object carries the same fields.
    if (const KeyId key = RecordKey(ref.record); key != 0) {
      json.Field("keyId", key).Field("key", RecordKeyName(ref.record));
    } else {
      json.Key("keyId").Null().Key("key").Null();
    }
    json.Field("type", a.type)
        .Utf8Field("typeName", AssignmentTypeName(a.type))
        .Field("value", a.value)
        .Field("aux", a.aux)
        .Field("description", DescribeRecord(store, ref))
        .EndObject();
  });
  json.EndArray();
  DumpMacrosJson(store, json);
  json.Key("texts").BeginArray();
  ForEachText(store, [&](RecordRef ref) {
    json.BeginObject()
        .Field("profile", ref.profile)
        .Field("record", ref.record)
        .Field("text", store.Text(ref.Global()).text)
        .EndObject();
  });
  // Closes the texts array and then the top object opened at the start.
  json.EndArray().EndObject();
  console.Print(json.Document());
}

}  // namespace

// Prints only the header's macro count and text byte count. When the check fails, CheckFile has
// already printed the reason, and the result is kExitRefused.
int RunValidate(const CommandLine& line, Console& console) {
  ProfileStore store;
  if (!CheckFile(line, console, store)) return kExitRefused;
  const ProfileFileHeader h = HeaderOf(store);
  if (console.Json()) {
    JsonWriter json;
    json.BeginObject()
        .Utf8Field("file", line.file)
        .BoolField("valid", true)
        .Field("macroCount", h.macroCount)
        .Field("stringBytes", h.stringBytes)
        .EndObject();
    console.Print(json.Document());
  } else {
    console.Print(line.file + ": a valid profile file with " + Text(h.macroCount) + " macros and " +
                  Text(h.stringBytes) + " bytes of texts\n");
  }
  return kExitOk;
}

int RunDump(const CommandLine& line, Console& console) {
  ProfileStore store;
  if (!CheckFile(line, console, store)) return kExitRefused;
  // The same store is checked once and then printed in one of the two formats.
  if (console.Json()) {
    DumpJson(line, store, console);
  } else {
    DumpText(line, store, console);
  }
  return kExitOk;
}

}  // namespace raderu::ctl
