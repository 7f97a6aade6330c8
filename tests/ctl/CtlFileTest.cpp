// validate and dump run as processes: no keyboard involved.
#include <sys/stat.h>

#include "../profiles/ProfileFileBytes.h"
#include "CtlFixture.h"
#include "TestProfile.h"

namespace raderu::test {
namespace {

// Key ids used by the profiles below; CatalogueRow turns them into record numbers.
constexpr KeyId kA = 0x01E, kB = 0x030, kC = 0x02E;

class CtlFiles : public CtlTest {
 protected:
  std::filesystem::path File(std::string_view name) const { return home / name; }
  // Copies the bytes into a string as they are, so that WriteFile stores them unchanged.
  void WriteBytes(std::string_view name, const std::vector<uint8_t>& bytes) const {
    WriteFile(File(name), std::string(bytes.begin(), bytes.end()));
  }
};

TEST_F(CtlFiles, AValidFileIsValid) {
  TestProfile file;
  file.AddMacro(1, u"m", 1, {Press(kA, 0)});
  file.Save(File("ok.vkp"));
  ChildResult r = Run({"validate", File("ok.vkp").string()});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.out, File("ok.vkp").string() +
                       ": a valid profile file with 1 macros and 0 bytes of texts\n");
  EXPECT_EQ(r.errors, "");

  r = Run({"--json", "validate", File("ok.vkp").string()});
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_TRUE((*doc)["valid"].boolean);
  EXPECT_EQ((*doc)["macroCount"].number, 1);
}

// One way of damaging a valid profile: apply changes the bytes, and reason is the text expected
// after the path on standard error.
struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
  std::string reason;
  bool formatError;  // "PROFILE_FORMAT_ERROR" shown first, as the window shows it
};

TEST_F(CtlFiles, DamagedFilesAreRefusedWithTheirReason) {
  // Every case except the first calls FixChecksum after its change, so that only the intended
  // field is wrong. In the first case ++b[31] turns the checksum byte from 0x76 into 0x77.
  const Damage cases[] = {
      {"checksum off by one", [](auto& b) { ++b[31]; },
       "its checksum is 0x77; the header sums to 0x76", true},
      {"magic",
       [](auto& b) {
         // Zeroing byte 0 turns the magic 0x4446 into 0x4400, so the low byte sits first.
         b[0] = 0;
         FixChecksum(b);
       },
       "its magic number is 0x4400, not 0x4446", true},
      {"flag 2",
       [](auto& b) {
         b[30] = 2;
         FixChecksum(b);
       },
       "its flag byte is 2 (0 or 1)", true},
      {"101 macros",
       [](auto& b) {
         PutU16At(b, 14, 101);
         FixChecksum(b);
       },
       "it claims 101 macros (at most 100)", true},
      {"record count",
       [](auto& b) {
         PutU16At(b, 12, 2047);
         FixChecksum(b);
       },
       "it has 2047 records, not 2048", true},
      {"shorter than its header says",
       [](auto& b) {
         // The header now claims one macro and a length of 32832 + 16512 = 49344 bytes, but the
         // file stays 32832 bytes long. This is reported as a length problem without the
         // format-error line.
         PutU16At(b, 14, 1);
         PutU32At(b, 8, 32832 + 16512);
         FixChecksum(b);
       },
       "it is 32832 bytes long, shorter than the 49344 its header gives", false},
      {"too short", [](auto& b) { b.resize(100); },
       "it is 100 bytes long; a profile file has at least 32832", false},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = ProfileBytes();
    c.apply(bytes);
    // Each case overwrites the same bad.vkp, so the path in the expected messages stays the same.
    WriteBytes("bad.vkp", bytes);
    const std::string path = File("bad.vkp").string();
    const ChildResult r = Run({"validate", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // The format-error line comes from the fixture's language file, whose PROFILE_FORMAT_ERROR
    // text puts the path inside brackets.
    const std::string formatError =
        c.formatError ? "radeructl: [PROFILE_FORMAT_ERROR " + path + "]\n" : "";
    EXPECT_EQ(r.errors, formatError + "radeructl: " + path + ": " + c.reason + "\n");
  }
}

TEST_F(CtlFiles, ThingsThatAreNotFilesAreRefusedWithoutBlockingAndNamed) {
  // Opening a pipe for reading with no writer would wait forever, so this case shows that validate
  // does not hang.
  ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
  // create_symlink does not need the target to exist, so the two links can point at each other and
  // make a loop.
  std::filesystem::create_symlink(File("loop-b"), File("loop-a"));
  std::filesystem::create_symlink(File("loop-a"), File("loop-b"));
  const std::pair<std::string, std::string> cases[] = {
      {File("missing.vkp").string(), "there is no such file"},
      {File("pipe").string(), "it is a pipe"},
      {home.path().string(), "it is a folder"},
      {"/dev/null", "it is a device"},
      {File("loop-a").string(), "its symbolic links go round in a loop"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    const ChildResult r = Run({"--json", "validate", path});
    EXPECT_EQ(r.exitCode, 1);
    // Even with --json, the reason also goes to standard error.
    EXPECT_EQ(r.errors, "radeructl: " + path + ": " + reason + "\n");
    const auto doc = ParseJson(r.out);
    ASSERT_TRUE(doc) << r.out;
    EXPECT_FALSE((*doc)["valid"].boolean);
    EXPECT_EQ((*doc)["reason"].text, reason);
  }
}

// Texts come from the language file beside the program; without one (or with an empty one)
// radeructl says it in English, and control characters of a text cannot reach the terminal.
TEST_F(CtlFiles, NamesWithoutALanguageFileAreEnglishAndControlBytesAreEscaped) {
  TestProfile file;
  file.Set(0, kA, Assign(AssignmentType::kKey, kB));
  file.Save(File("d.vkp"));
  TempDir folder;
  // Made without the device library, because dump reads only the file and never the keyboard.
  MakeProgramFolder(folder.path(), false);
  const struct {
    const char* what;
    std::string language;  // empty: no file at all
    std::string shown;
  } cases[] = {
      {"no file", "", "key 0x030"},
      {"empty file", "\n", "key 0x030"},
      {"control bytes", "[TEXT]\nIDS_KEYBOARD_B=B\x1b]0;owned\x07\n", "B\\x1B]0;owned\\x07"},
  };
  std::string large = "[TEXT]\nIDS_KEYBOARD_B=B\n";
  // 5 << 20 is 5242880 bytes, padded with ';', which is more than the 4 MiB (4194304) limit.
  large.resize(size_t{5} << 20, ';');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The language file is removed before each case, so the "no file" case really has none; remove
    // gives no error when the file is already gone.
    std::filesystem::remove(folder / "Lang0409.ini");
    if (!c.language.empty()) WriteFile(folder / "Lang0409.ini", c.language);
    const ChildResult r = RunFrom(folder.path(), {"dump", File("d.vkp").string()});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_FALSE(Holds(r.out, "#Error")) << r.out;
    EXPECT_FALSE(Holds(r.out, "\x1b")) << "an escape byte reached the terminal";
    EXPECT_TRUE(Holds(r.out, c.shown)) << r.out;
  }

  // One too large to be read: English, and the reason on standard error.
  WriteFile(folder / "Lang0409.ini", large);
  const ChildResult r = RunFrom(folder.path(), {"dump", File("d.vkp").string()});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Holds(r.out, "key 0x030")) << r.out;
  EXPECT_TRUE(
      Holds(r.errors, "Lang0409.ini: it is 5242880 bytes long; such a file has at most 4 MiB"))
      << r.errors;
}

TEST_F(CtlFiles, DumpJsonHoldsTheHeaderRecordsMacrosAndTexts) {
  TestProfile file;
  file.Set(0, kA, Assign(AssignmentType::kKey, kB))
      .Set(1, kB, Assign(AssignmentType::kMacro, 5, 4))
      .Set(2, kC, Assign(AssignmentType::kTextBlock))
      .SetText(2, kC, u"line 1\nline \"2\" \U0001F600")
      .AddMacro(5, u"caf\u00e9", 3, {Press(kA, 20), Release(kA, 40)});
  // Record 0x200 + 10 of profile 0 is set directly, because Set takes only key ids.
  file.Record(0, 0x200 + 10) = Assign(AssignmentType::kDisabled, 0, 0x1302);  // G2 of bank B
  file.Save(File("d.vkp"));

  const ChildResult r = Run({"--json", "dump", File("d.vkp").string()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  const JsonValue& header = (*doc)["header"];
  EXPECT_EQ(header["magic"].number, 0x4446);
  EXPECT_EQ(header["macroCount"].number, 1);
  EXPECT_EQ(header["stringBytes"].number, 2 * (18 + 1));  // the smiley takes two units

  const JsonValue& records = (*doc)["records"];
  // Only the four records that were set are listed, and those of profile 0 come first.
  ASSERT_EQ(records.Size(), 4u);
  EXPECT_EQ(records[0]["profile"].number, 0);
  EXPECT_EQ(records[0]["record"].number, CatalogueRow(kA));
  EXPECT_EQ(records[0]["key"].text, "[A]");
  EXPECT_EQ(records[0]["typeName"].text, "key");
  EXPECT_EQ(records[0]["value"].number, kB);
  EXPECT_EQ(records[0]["description"].text, "[B]");
  EXPECT_EQ(records[1]["record"].number, 266);
  EXPECT_EQ(records[1]["key"].text, "G2 (bank B)");
  EXPECT_EQ(records[1]["aux"].number, 0x1302);
  EXPECT_EQ(records[2]["profile"].number, 1);
  EXPECT_EQ(records[2]["aux"].number, 4);
  EXPECT_EQ(records[2]["description"].text, "macro 5 \"caf\xc3\xa9\"");
  EXPECT_EQ(records[3]["typeName"].text, "text");

  const JsonValue& macro = (*doc)["macros"][0];
  EXPECT_EQ(macro["name"].text, "caf\xc3\xa9");
  EXPECT_EQ(macro["repeatCount"].number, 3);
  ASSERT_EQ(macro["events"].Size(), 2u);
  EXPECT_EQ(macro["events"][1]["delayMs"].number, 40);
  EXPECT_EQ(macro["events"][1]["key"].text, "[A]");
  EXPECT_EQ(macro["events"][1]["action"].text, "release");

  ASSERT_EQ((*doc)["texts"].Size(), 1u);
  EXPECT_EQ((*doc)["texts"][0]["profile"].number, 2);
  EXPECT_EQ((*doc)["texts"][0]["text"].text, "line 1\nline \"2\" \xf0\x9f\x98\x80");
}

TEST_F(CtlFiles, DumpTextEscapesWhatTheFileHolds) {
  TestProfile file;
  file.Set(0, kA, Assign(AssignmentType::kLaunch))
      .SetText(0, kA, u"\x1b]0;owned\x07")
      .AddMacro(1, u"a\nb", 1, {});
  file.Save(File("t.vkp"));
  const ChildResult r = Run({"dump", File("t.vkp").string()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_TRUE(Holds(r.out, "launch \"\\u001b]0;owned\\u0007\"")) << r.out;
  EXPECT_TRUE(Holds(r.out, "1. id 1 \"a\\nb\", repeat 1, 0 events\n")) << r.out;
  // Only the launch record has a type other than 0; the macro adds no record.
  EXPECT_TRUE(Holds(r.out, "Records whose type is not 0: 1\n")) << r.out;
}

}  // namespace
}  // namespace raderu::test
