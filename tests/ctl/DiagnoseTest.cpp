// The self-check in-process: every step against the virtual keyboard, the step and advice
// that injected faults lead to, and the udev advice for a node this user may not open.
#include <fstream>
#include <sstream>

#include "../device/VirtualKeyboardFixture.h"
#include "../zurazid/FakeTransport.h"
#include "JsonReader.h"
#include "ctl/DiagnoseSteps.h"
#include "ctl/ExitCodes.h"
#include "hid/HidBackend.h"

namespace raderu::test {
namespace {

using ctl::DiagnoseOptions;
using ctl::DiagnoseReport;
using ctl::StepState;

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector, which is
// why the first test asserts the image is not empty before relying on the later comparison.
std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Printed {
  std::string text;
  JsonValue json;
};

// Renders one report both ways, through a plain console and one built with `true` for JSON, both
// sharing a single error stream. Anything written there, or JSON that does not parse, fails the
// calling test. A parse failure still returns a null JsonValue, so later lookups read as null
// rather than crash.
Printed Print(const DiagnoseReport& report) {
  std::ostringstream text, json, errors;
  ctl::Console textConsole(text, errors, false), jsonConsole(json, errors, true);
  ctl::PrintDiagnoseText(textConsole, report);
  ctl::PrintDiagnoseJson(jsonConsole, report);
  EXPECT_EQ(errors.str(), "");
  const auto parsed = ParseJson(json.str());
  EXPECT_TRUE(parsed) << json.str();
  return {text.str(), parsed.value_or(JsonValue{})};
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class Diagnose : public VirtualKeyboardTest {
 protected:
  // Each diagnosis runs over the fixture's already-attached link, with the library path the
  // fixture loaded from; only the write test is chosen per call.
  DiagnoseReport Run(bool writeTest) {
    DiagnoseOptions options;
    options.libraryPath = DeviceLibraryPath();
    options.writeTest = writeTest;
    return ctl::RunDiagnosis(link, options);
  }
  // Injects each (fault, count) run in the order given. The ASSERT only ends this helper, not the
  // calling test.
  void Faults(std::initializer_list<std::pair<int32_t, int32_t>> runs) {
    for (const auto& [fault, count] : runs) ASSERT_EQ(keyboard.InjectFault(fault, count, 0), 1);
  }
};

TEST_F(Diagnose, EveryStepPassesAndTheEchoFactsAreTheVirtualKeyboards) {
  // Waits for the keyboard to go idle before copying its image file, so the byte-for-byte check at
  // the end compares two settled files.
  ASSERT_EQ(keyboard.WaitIdle(5000), 1);
  const std::vector<uint8_t> imageBefore = FileBytes(ImagePath());
  ASSERT_FALSE(imageBefore.empty());

  const DiagnoseReport report = Run(true);
  EXPECT_EQ(report.exitCode, ctl::kExitOk);
  EXPECT_EQ(report.Failed(), nullptr);
  const Printed printed = Print(report);
  EXPECT_TRUE(Holds(printed.text, "Result: every step passed.\n")) << printed.text;
  EXPECT_TRUE(printed.json["passed"].boolean);
  const JsonValue& steps = printed.json["steps"];
  ASSERT_EQ(steps.Size(), 6u);
  // Step 2 is skipped because the interface check does not apply to the virtual backend, as the
  // last test below shows.
  const char* results[] = {"passed", "skipped", "passed", "passed", "passed", "passed"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(steps[i]["result"].text, results[i]) << i;

  EXPECT_EQ(steps[0]["facts"]["backend"].text, "virtual");
  EXPECT_EQ(steps[0]["facts"]["image"].text, ImagePath().string());
  const JsonValue& state = steps[2]["facts"];
  // The 44-byte device state block: byte 10 is the current profile and byte 11 counts macro space
  // in 128-byte units. For example, 64 gives 8192.
  const std::vector<uint8_t> block = keyboard.Area(ZURAZID_AREA_DEVICE_STATE, 0, 44);
  EXPECT_EQ(state["currentProfile"].number, block[10]);
  EXPECT_EQ(state["macroSpace"].number, block[11] * 128);
  // The default key map is 378 bytes printed two characters per byte, so the text holds 756
  // characters.
  EXPECT_EQ(state["defaultKeyMap"].text.size(), 378u * 2);
  const JsonValue& trips = steps[3]["facts"];
  // Round-trip times must be ordered minimum ≤ median ≤ maximum; their actual values depend on
  // timing and are not checked.
  EXPECT_LE(trips["minimumMs"].real, trips["medianMs"].real);
  EXPECT_LE(trips["medianMs"].real, trips["maximumMs"].real);

  // The virtual keyboard echoes bytes 3-6, answers status 0 and seals its answers with the
  // checksum of their bytes 3-63: one device state read, seven key map chunks, 20 reads.
  const JsonValue& answers = steps[4]["facts"];
  // With the 20 status reads this makes 28 answers. The fault cases below count these same 28
  // answers to place a fault in a later step.
  constexpr int kAnswers = 1 + 7 + ctl::kRoundTripReads;
  EXPECT_EQ(answers["answers"].number, kAnswers);
  for (const char* fact :
       {"reportIdFour", "commandEchoed", "lengthEchoed", "addressEchoed", "checksumMatches"}) {
    EXPECT_EQ(answers[fact].number, kAnswers) << fact;
  }
  EXPECT_EQ(answers["nonZeroAddressEchoed"].number, 6) << "chunks 2-7 of the default key map";
  EXPECT_EQ(answers["checksumZero"].number, 0);
  EXPECT_EQ(answers["statuses"].Size(), 1u);
  EXPECT_EQ(answers["statuses"]["00"].number, kAnswers);
  EXPECT_EQ(answers["sizes"]["64"].number, kAnswers);
  EXPECT_EQ(answers["safeChecks"].Size(), 4u);

  // The write test: one write, of the byte's own value, in a 1 ... 2 group.
  const JsonValue& write = steps[5]["facts"];
  // The settings area holds three 42-byte profile blocks, 126 bytes in all. The byte written lies
  // at offset 15 of the current profile's block; for profile 1 that is index 57.
  const std::vector<uint8_t> settings = keyboard.Area(ZURAZID_AREA_SETTINGS, 0, 126);
  const int profile = block[10];
  EXPECT_EQ(write["profile"].number, profile);
  EXPECT_EQ(write["written"].number, settings[static_cast<size_t>(profile * 42 + 15)]);
  EXPECT_EQ(write["readBack"].number, write["written"].number);
  EXPECT_TRUE(write["blockUnchanged"].boolean);
  std::vector<int> commands;
  // Byte 3 of every logged request is its command, so this collects the full command sequence of
  // the run.
  for (const Report& r : keyboard.Requests()) commands.push_back(r[3]);
  const std::vector<int> tail(commands.end() - 9, commands.end());
  // The last nine requests are three 1 … 2 groups: command 5, then the single command 6 write,
  // then command 5 again to read the value back.
  EXPECT_EQ(tail, (std::vector<int>{1, 5, 2, 1, 6, 2, 1, 5, 2}));
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 6), 1) << "nothing else is written";
  ASSERT_EQ(keyboard.WaitIdle(5000), 1);
  // The value written equals the stored one, so the keyboard's image file must be left unchanged
  // by the run.
  EXPECT_EQ(FileBytes(ImagePath()), imageBefore) << "the image is byte-identical";
}

TEST_F(Diagnose, WithoutTheWriteTestNothingIsWritten) {
  // Without the write test, only commands 3 and 15 may reach the keyboard; any other command in
  // the log fails the loop below.
  const DiagnoseReport report = Run(false);
  EXPECT_EQ(report.exitCode, ctl::kExitOk);
  EXPECT_EQ(report.steps[5].state, StepState::kSkipped);
  for (const Report& r : keyboard.Requests()) {
    EXPECT_TRUE(r[3] == 3 || r[3] == 15) << "only reads: command " << int{r[3]};
  }
}

// The first failure ends the run at its step, with what failed and what to do.
TEST_F(Diagnose, InjectedFaultsNameTheStepAndTheAdvice) {
  // Each fault run covers a count of consecutive answers. Because a request is tried three times,
  // a count of 3 exhausts every attempt of one request.
  constexpr int32_t kPass = ZURAZID_FAULT_NONE, kLost = ZURAZID_FAULT_NO_ANSWER;
  constexpr int32_t kFE = ZURAZID_FAULT_STATUS_FE, kFF = ZURAZID_FAULT_STATUS_FF;
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> faults;
    bool writeTest;
    int step;
    std::string failure;
    std::string advice;
  };
  // Each case places its fault after a number of passing answers. Case 3: the device state read
  // passes, then the default key map fails. Case 4: 1 + 7 answers pass, then step 4's first status
  // read fails. Case 5: 28 answers pass, plus the 1, 5, 2 read group and the 1 that opens the
  // write group, so command 6 is the first to fail.
  const Case cases[] = {
      {{{kLost, 3}},
       false,
       3,
       "reading the device state block (command 3): no answer that echoes the request",
       "sent no matching answer: unplug and replug it"},
      {{{kFE, 3}},
       false,
       3,
       "the keyboard answered with status 0xFE",
       "Status 0xFE is how the keyboard refuses a request"},
      {{{kPass, 1}, {kFF, 3}},
       false,
       3,
       "reading the default key map (command 15): the keyboard answered with status 0xFF",
       "checksum it finds wrong"},
      {{{kPass, 8}, {kLost, 3}},
       false,
       4,
       "status read 1 of 20 (command 3): no answer",
       "--trace trace.txt"},
      {{{kPass, 28 + 3 + 1}, {kFE, 3}},
       true,
       6,
       "command 6 (the write): the keyboard answered with status 0xFE",
       "refuses a request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    // Resets the keyboard before each case, so the faults and requests of one case start fresh.
    ASSERT_EQ(keyboard.Reset(), 1);
    for (const auto& [fault, count] : c.faults) ASSERT_EQ(keyboard.InjectFault(fault, count, 0), 1);
    const DiagnoseReport report = Run(c.writeTest);
    EXPECT_EQ(report.exitCode, ctl::kExitRefused);
    ASSERT_NE(report.Failed(), nullptr);
    EXPECT_EQ(report.Failed()->number, c.step);
    EXPECT_TRUE(Holds(report.Failed()->failure, c.failure)) << report.Failed()->failure;
    EXPECT_TRUE(Holds(report.Failed()->advice, c.advice)) << report.Failed()->advice;
    // Indices from c.step onward hold the steps after the failed one. For example, a failure at
    // step 3 leaves indices 3, 4 and 5, that is steps 4 to 6, not run.
    for (size_t i = static_cast<size_t>(c.step); i < 6; ++i) {
      EXPECT_EQ(report.steps[i].state, StepState::kNotRun) << "step " << i + 1;
    }
    const Printed printed = Print(report);
    EXPECT_TRUE(Holds(printed.text, std::to_string(c.step) + ". ")) << printed.text;
    EXPECT_TRUE(Holds(printed.text, ": FAILED\n")) << printed.text;
    EXPECT_TRUE(Holds(printed.text, "   what to do: ")) << printed.text;
    EXPECT_TRUE(Holds(printed.text, "Result: step " + std::to_string(c.step) + " failed.\n"));
    EXPECT_EQ(printed.json["failedStep"].number, c.step);
    // Steps in the JSON are numbered from 1 but stored in a zero-based array, hence c.step - 1.
    EXPECT_EQ(printed.json["steps"][static_cast<size_t>(c.step - 1)]["advice"].text,
              report.Failed()->advice);
  }
}

TEST_F(Diagnose, NoKeyboardOrNoLibraryEndWithCodeThree) {
  // With the keyboard detached, the library still loads, so the run fails at step 3 instead of
  // step 1.
  ASSERT_EQ(keyboard.Detach(), 1);
  DiagnoseReport report = Run(false);
  EXPECT_EQ(report.exitCode, ctl::kExitNoKeyboard);
  ASSERT_NE(report.Failed(), nullptr);
  EXPECT_EQ(report.Failed()->number, 3);
  EXPECT_EQ(report.Failed()->failure, "no keyboard present");

  // A link that never loaded, together with load set to kLibraryMissing, makes step 1 fail. It
  // still returns the same no-keyboard exit code as a missing keyboard.
  CDeviceLink unloaded;
  DiagnoseOptions options;
  options.libraryPath = "/nowhere/libZurazid.so";
  options.load = LinkLoadResult::kLibraryMissing;
  report = ctl::RunDiagnosis(unloaded, options);
  EXPECT_EQ(report.exitCode, ctl::kExitNoKeyboard);
  ASSERT_NE(report.Failed(), nullptr);
  EXPECT_EQ(report.Failed()->number, 1);
  EXPECT_TRUE(Holds(report.Failed()->advice, "libZurazid.so must lie beside radeructl"));
  EXPECT_TRUE(Holds(Print(report).text, "   library: /nowhere/libZurazid.so\n"));
}

// ---- Step 2 over the hidapi backend with a fake transport --------------------------------

std::string Readme() {
  std::ifstream in(std::filesystem::path(RADERU_SOURCE_DIR) / "README.md");
  return {std::istreambuf_iterator<char>(in), {}};
}

class DiagnoseInterfaces : public ::testing::Test {
 protected:
  // The keyboard's vendor node alone, every open failing with `openError` (0: none).
  static ZurazidDiagnosis Describe(int openError) {
    // Builds a fake transport holding one node, /dev/hidraw4, with three (usage page, usage)
    // pairs. Each pair is reported as its own interface (three in the JSON below), and every open
    // fails with openError.
    auto state = std::make_shared<zurazid::test::FakeTransport::State>();
    zurazid::test::FakeTransport::Node node{
        "/dev/hidraw4", {{0x0C, 0x01}, {0xFF1C, 0x92}, {0x08, 0x89}}, {}, openError};
    zurazid::test::FakeTransport::Plug(*state, node);
    zurazid::hid::HidBackend backend(std::make_unique<zurazid::test::FakeTransport>(state, true));
    ZurazidDiagnosis diagnosis{};
    diagnosis.backend = ZURAZID_BACKEND_HIDAPI;
    backend.DescribeInterfaces(diagnosis);
    // The backend is shut down before the diagnosis is returned, so each call stands alone.
    backend.Shutdown();
    return diagnosis;
  }
  // An empty directory used as the only place the check looks for installed udev rules.
  TempDir rules;
};

TEST_F(DiagnoseInterfaces, ANodeThisUserMayNotOpenGetsTheUdevCommandsOfTheReadme) {
  const ctl::DiagnoseStep step = ctl::CheckInterfaces(Describe(EACCES), {rules.path()});
  ASSERT_EQ(step.state, StepState::kFailed);
  EXPECT_EQ(step.failure, "this user may not open /dev/hidraw4 (permission denied)");
  EXPECT_TRUE(Holds(step.advice,
                    "The udev rule that lets the user at the seat open this "
                    "keyboard's nodes is missing."))
      << step.advice;
  const std::string readme = Readme();
  ASSERT_FALSE(readme.empty());
  // Both udev commands must appear on lines of their own in the README, and indented by two spaces
  // inside the advice, so the two texts cannot drift apart.
  ASSERT_EQ(ctl::UdevRuleCommands().size(), 2u);
  for (const std::string& command : ctl::UdevRuleCommands()) {
    EXPECT_TRUE(Holds(readme, "\n" + command + "\n")) << "the README gives: " << command;
    EXPECT_TRUE(Holds(step.advice, "\n  " + command + "\n")) << step.advice;
  }
  // Prints a report holding this single step, to check the per-interface line and the
  // deeper-indented command in the text output.
  const std::string text = Print({{step}, 1}).text;
  EXPECT_TRUE(Holds(text,
                    "/dev/hidraw4  0C45:8520  interface 1  usage page FF1C usage 0092 "
                    "(control)  may open: no (Permission denied)\n"))
      << text;
  EXPECT_TRUE(Holds(text, "\n        " + ctl::UdevRuleCommands()[0] + "\n")) << text;

  // With the rule installed, it is there but not applied yet.
  { std::ofstream(rules / "70-raderu.rules") << "rule\n"; }
  const ctl::DiagnoseStep again = ctl::CheckInterfaces(Describe(EACCES), {rules.path()});
  EXPECT_TRUE(Holds(again.advice, "The udev rule is installed (" +
                                      (rules / "70-raderu.rules").string() +
                                      ") but not applied to this keyboard's nodes yet."))
      << again.advice;
}

TEST_F(DiagnoseInterfaces, OpenableNodesPassAndMissingOnesFail) {
  ctl::DiagnoseStep step = ctl::CheckInterfaces(Describe(0), {rules.path()});
  EXPECT_EQ(step.state, StepState::kPassed) << step.failure;
  // The second of the three listed interfaces is the vendor node with usage page FF1C, which the
  // check labels as the control unit.
  const JsonValue json = Print({{step}, 0}).json["steps"][0]["facts"]["interfaces"];
  ASSERT_EQ(json.Size(), 3u);
  EXPECT_EQ(json[1]["node"].text, "/dev/hidraw4");
  EXPECT_EQ(json[1]["usagePage"].number, 0xFF1C);
  EXPECT_EQ(json[1]["unit"].text, "control");
  EXPECT_TRUE(json[1]["openable"].boolean);

  // No interfaces at all fails, naming the vendor and product that were looked for.
  ZurazidDiagnosis none{};
  none.backend = ZURAZID_BACKEND_HIDAPI;
  step = ctl::CheckInterfaces(none, {rules.path()});
  EXPECT_EQ(step.state, StepState::kFailed);
  EXPECT_EQ(step.failure, "no HID interface of vendor 0C45, product 8520");

  ZurazidDiagnosis other = Describe(ENODEV);
  step = ctl::CheckInterfaces(other, {rules.path()});
  EXPECT_EQ(step.state, StepState::kFailed);
  EXPECT_EQ(step.failure, "cannot open /dev/hidraw4: No such device");

  // Once no interface carries the FF1C usage page, the failure names the missing control interface
  // instead of the open error.
  other.interfaces[1].usagePage = 0xFF00;  // no control collection
  step = ctl::CheckInterfaces(other, {rules.path()});
  EXPECT_TRUE(Holds(step.failure, "control interface")) << step.failure;

  ZurazidDiagnosis virtualKeyboard{};
  // Under the virtual backend the check is skipped even with no rule directories given.
  virtualKeyboard.backend = ZURAZID_BACKEND_VIRTUAL;
  EXPECT_EQ(ctl::CheckInterfaces(virtualKeyboard, {}).state, StepState::kSkipped);
}

}  // namespace
}  // namespace raderu::test
