// diagnose and the report trace, with radeructl run as a process against a virtual keyboard.
#include <fstream>

#include "CtlFixture.h"

namespace raderu::test {
namespace {

// Reads the file line by line without the newlines; a file that cannot be opened gives an empty
// vector, because the first getline already fails.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Reads the whole file in binary mode so that two reads compare byte for byte; a missing file
// gives an empty vector.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The report lines of a trace: written (>) or received (<) on the control unit.
std::vector<std::string> ControlLines(const std::vector<std::string>& lines, char direction) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    // A trace line has the direction at index 11 and the unit name "control " at index 13, so the
    // report bytes start at index 21 and each takes three characters (" 06"); lines of 20
    // characters or fewer hold no bytes and are skipped.
    if (line.size() > 20 && line[11] == direction && line.substr(13, 8) == "control ") {
      out.push_back(line);
    }
  }
  return out;
}

TEST_F(CtlTest, DiagnoseReportsEveryStepAsTextAndAsJson) {
  // Holds only looks for a substring, so the "skipped (" lines are checked only up to their
  // reason's opening bracket.
  const ChildResult text = RunVirtual({"diagnose"});
  EXPECT_EQ(text.exitCode, 0) << text.errors;
  EXPECT_EQ(text.errors, "");
  for (const char* line :
       {"1. Device library: passed\n", "2. HID interfaces: skipped (",
        "3. Keyboard and its state: passed\n", "4. Round trips (20 status reads): passed\n",
        "5. How the keyboard answers: passed\n", "6. Write test: skipped (read-only",
        "   backend: virtual\n", "   command echoed (byte 3): 28 of 28 answers\n",
        "Result: every step passed.\n"}) {
    EXPECT_TRUE(Holds(text.out, line)) << line << "\n" << text.out;
  }

  const ChildResult json = RunVirtual({"--json", "diagnose"});
  EXPECT_EQ(json.exitCode, 0) << json.errors;
  // The steps array counts from 0, so steps[4] is step 5, whose 28 echoed answers are the same
  // ones the text run reports.
  const auto doc = ParseJson(json.out);
  ASSERT_TRUE(doc) << json.out;
  EXPECT_TRUE((*doc)["passed"].boolean);
  EXPECT_EQ((*doc)["failedStep"].kind, JsonValue::Kind::kNull);
  EXPECT_EQ((*doc)["steps"][4]["facts"]["lengthEchoed"].number, 28);
  EXPECT_EQ((*doc)["steps"][0]["facts"]["image"].text, Image().string());
}

TEST_F(CtlTest, DiagnoseWriteTestLeavesTheImageAndTracesEveryReport) {
  ASSERT_EQ(RunVirtual({"status"}).exitCode, 0);  // the image exists from here on
  // Without the earlier status run there would be no image yet, and this would read an empty
  // vector.
  const std::vector<uint8_t> before = FileBytes(Image());
  // The trace file is filled beforehand so that the header on its first line shows --trace starts
  // the file over instead of adding to it.
  const auto trace = home / "trace.txt";
  { std::ofstream(trace) << "an older trace\n"; }

  const ChildResult r =
      RunVirtual({"--json", "diagnose", "--write-test", "--trace", trace.string()});
  EXPECT_EQ(r.exitCode, 0) << r.errors << r.out;
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_EQ((*doc)["steps"][5]["result"].text, "passed");
  EXPECT_EQ(FileBytes(Image()), before) << "the write test leaves the image byte-identical";

  const std::vector<std::string> lines = Lines(trace);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("# Raderu report trace of radeructl", 0), 0u) << "a fresh file";
  const std::vector<std::string> written = ControlLines(lines, '>');
  const std::vector<std::string> received = ControlLines(lines, '<');
  EXPECT_EQ(written.size(), 28u + 9u);
  // Every written report has one received line, so the two counts match.
  EXPECT_EQ(received.size(), written.size());
  // 21 characters before the bytes plus 64 bytes of three characters each: 21 + 192 = 213.
  for (const std::string& line : written) EXPECT_EQ(line.size(), 21u + 64 * 3) << line;
  // Byte 3 starts at 21 + 3 × 3 = 30, so " 06" there marks command 6; only the write test sends
  // it.
  const auto writes = std::count_if(written.begin(), written.end(), [](const std::string& line) {
    return line.substr(30, 3) == " 06";  // byte 3, after time, direction and unit
  });
  EXPECT_EQ(writes, 1) << "one command 6";
}

TEST_F(CtlTest, TheTraceVariableCoversEveryCommandAndAddsToTheFile) {
  const auto trace = home / "env-trace.txt";
  const std::vector<std::string> variable = {"ZURAZID_VIRTUAL=" + Image().string(),
                                             "RADERU_TRACE=" + trace.string()};
  // Run, not RunVirtual: the image is named only through ZURAZID_VIRTUAL, so the trace variable is
  // the sole way a trace is asked for.
  ASSERT_EQ(Run({"profile"}, variable).exitCode, 0);
  ASSERT_EQ(Run({"rate"}, variable).exitCode, 0);
  const std::vector<std::string> lines = Lines(trace);
  const auto headers = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("# Raderu report trace of radeructl", 0) == 0;
  });
  EXPECT_EQ(headers, 2) << "one per run, added after each other";
  EXPECT_FALSE(ControlLines(lines, '>').empty());
  EXPECT_EQ(ControlLines(lines, '>').size(), ControlLines(lines, '<').size());

  // Without the variable nothing is traced.
  ASSERT_EQ(RunVirtual({"profile"}).exitCode, 0);
  EXPECT_EQ(Lines(trace).size(), lines.size());
}

TEST_F(CtlTest, DiagnoseHelpAndAnUnwritableTrace) {
  ChildResult r = Run({"diagnose", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Holds(r.out, "Usage: radeructl [--json] diagnose [--trace FILE] [--write-test]"))
      << r.out;
  // The folder does not exist, so the trace cannot be created; the run ends with exit code 1 and
  // writes nothing to standard output.
  r = RunVirtual({"diagnose", "--trace", (home / "no-such-folder" / "t.txt").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Holds(r.errors, "the trace file cannot be written")) << r.errors;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace raderu::test
