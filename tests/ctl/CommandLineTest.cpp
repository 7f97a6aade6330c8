// The command line of radeructl: what each form means, and which mistakes are usage errors
// (exit 2) and which are refused values (exit 1).
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ctl/CommandLine.h"

namespace raderu::ctl {
namespace {

// Copies the listed views into the vector ParseCommandLine takes; they point at string literals,
// so they outlive the parse.
ParseResult Parse(std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> list(arguments);
  return ParseCommandLine(list);
}

// Both the separate-value and the = form of --virtual are accepted, in any place on the line.
TEST(CommandLine, GlobalOptionsGoBeforeOrAfterTheCommand) {
  for (const auto& arguments :
       std::vector<std::vector<std::string_view>>{{"--json", "--virtual", "k.img", "status"},
                                                  {"status", "--virtual=k.img", "--json"},
                                                  {"--virtual=k.img", "status", "--json"}}) {
    const ParseResult r = ParseCommandLine(arguments);
    ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
    EXPECT_EQ(r.line.command, Command::kStatus);
    EXPECT_TRUE(r.line.json);
    EXPECT_EQ(r.line.virtualImage, "k.img");
  }
}

TEST(CommandLine, FilesNumbersAndCommandOptions) {
  // The spelling "colors" gives kColours, and the file may stand between the options.
  ParseResult r = Parse({"colors", "--profile", "1", "my.userd", "--layout=9"});
  ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
  EXPECT_EQ(r.line.command, Command::kColours);
  EXPECT_EQ(r.line.file, "my.userd");
  EXPECT_EQ(r.line.profile, 1);
  EXPECT_EQ(r.line.layout, 9);

  // The bare 3 becomes number, while --profile=2 fills profile.
  r = Parse({"rate", "--profile=2", "3"});
  ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
  EXPECT_EQ(r.line.profile, 2);
  EXPECT_EQ(r.line.number, 3);

  r = Parse({"profile"});
  ASSERT_EQ(r.status, ParseStatus::kOk);
  // number is an optional: a command given without one leaves it empty.
  EXPECT_FALSE(r.line.number);

  // After "--" a name that looks like an option is a file.
  r = Parse({"backup", "--", "--odd.vkp"});
  ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
  EXPECT_EQ(r.line.file, "--odd.vkp");
}

// restore takes a FILE or --resume (the file of a restore cut short), never both.
TEST(CommandLine, RestoreTakesAFileOrResume) {
  ParseResult r = Parse({"restore", "--resume"});
  ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
  EXPECT_TRUE(r.line.resume);
  EXPECT_EQ(r.line.file, "");

  r = Parse({"restore", "b.vkp"});
  ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
  EXPECT_FALSE(r.line.resume);

  struct Case {
    std::vector<std::string_view> arguments;
    const char* message;
  };
  // Each case must be a usage error with exactly this message; backup rejects --resume as an
  // option it does not have.
  const Case usage[] = {{{"restore", "--resume", "b.vkp"}, "restore --resume takes no FILE"},
                        {{"restore"}, "restore needs a FILE"},
                        {{"restore", "--resume=1"}, "--resume takes no value"},
                        {{"backup", "--resume", "b.vkp"}, "backup has no option \"--resume\""}};
  for (const Case& c : usage) {
    r = ParseCommandLine(c.arguments);
    EXPECT_EQ(r.status, ParseStatus::kUsage) << c.message;
    EXPECT_EQ(r.message, c.message);
  }
}

// Options may repeat here and each one is kept in the order given; colour and color, multicolour
// and multicolor are the same option, and a value may follow after = or as the next argument.
TEST(CommandLine, LightingChangesKeepTheirOrderAndValues) {
  const ParseResult r =
      Parse({"lighting", "--colour",         "FF8000",     "--effect", "20",      "--direction",
             "left",     "--multicolour=on", "--defaults", "--speed",  "0",       "--grid",
             "3",        "--brightness",     "4",          "--color",  "#00ff0a", "--direction",
             "right",    "--multicolor",     "off"});
  ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
  // FF8000 splits into red FF, green 80, blue 00 and is stored as 0x0080FF; "#00ff0a" takes a
  // leading # and lower case and becomes 0x0AFF00. left gives 0xFF and right 0x00, on 1 and off 0,
  // and --defaults carries 0.
  const std::vector<LightingChange> expected = {
      {LightingOption::kColour, 0x0080FF},  // red in the low byte
      {LightingOption::kEffect, 20},       {LightingOption::kDirection, 0xFF},
      {LightingOption::kMulticolour, 1},   {LightingOption::kDefaults, 0},
      {LightingOption::kSpeed, 0},         {LightingOption::kGrid, 3},
      {LightingOption::kBrightness, 4},    {LightingOption::kColour, 0x0AFF00},
      {LightingOption::kDirection, 0x00},  {LightingOption::kMulticolour, 0},
  };
  EXPECT_EQ(r.line.changes, expected);
}

TEST(CommandLine, HelpAndVersionNeedNoCommand) {
  // Both the short and the long form of help set line.help.
  EXPECT_TRUE(Parse({"--help"}).line.help);
  EXPECT_TRUE(Parse({"-h"}).line.help);
  EXPECT_TRUE(Parse({"--version"}).line.version);
  EXPECT_EQ(Parse({"--version"}).status, ParseStatus::kOk);
  // With a command, its help; mistakes elsewhere on the line do not hide it.
  const ParseResult r = Parse({"lighting", "--brightness", "9", "--frobnicate", "--help"});
  EXPECT_EQ(r.status, ParseStatus::kOk);
  EXPECT_TRUE(r.line.help);
  EXPECT_EQ(r.line.command, Command::kLighting);
}

// One wrong command line with the status and the exact message the parse must return.
struct Mistake {
  std::vector<std::string_view> arguments;
  ParseStatus status;
  std::string message;
};

TEST(CommandLine, MistakesAreUsageErrorsOrRefusedValues) {
  const ParseStatus usage = ParseStatus::kUsage;
  const ParseStatus refused = ParseStatus::kRefused;
  // Some boundaries traced here: "-1" is read as an option, not a negative number; "+1", " 1" and
  // a ten-digit number are usage errors, not values out of range; effect 19 lies in 1 to 20 yet is
  // refused; auto-switch counts profiles 1 to 3 while profile counts 0 to 2.
  const Mistake cases[] = {
      {{}, usage, "no command given"},
      {{"--json"}, usage, "no command given"},
      {{"frobnicate"}, usage, "unknown command \"frobnicate\""},
      {{"--frobnicate", "status"}, usage, "unknown option \"--frobnicate\""},
      {{"status", "--profile", "1"}, usage, "status has no option \"--profile\""},
      {{"rate", "--layout", "1"}, usage, "rate has no option \"--layout\""},
      {{"keymap", "--effect", "1"}, usage, "keymap has no option \"--effect\""},
      {{"backup"}, usage, "backup needs a FILE"},
      {{"backup", ""}, usage, "the file name is empty"},
      {{"dump", "a", "b"}, usage, "unexpected argument \"b\""},
      {{"status", "now"}, usage, "unexpected argument \"now\""},
      {{"status", "--virtual"}, usage, "--virtual needs a value"},
      {{"--virtual=", "status"}, usage, "--virtual needs a file name"},
      {{"--json=yes", "status"}, usage, "--json takes no value"},
      {{"lighting", "--defaults=1"}, usage, "--defaults takes no value"},
      {{"keymap", "--profile", "1", "--profile", "2"}, usage, "--profile is given twice"},
      {{"profile", "x"}, usage, "profile takes a number, not \"x\""},
      {{"profile", "-1"}, usage, "profile has no option \"-1\""},
      {{"profile", "+1"}, usage, "profile takes a number, not \"+1\""},
      {{"rate", "1234567890"}, usage, "rate takes a number, not \"1234567890\""},
      {{"lighting", "--speed", " 1"}, usage, "--speed takes a number, not \" 1\""},
      {{"lighting", "--direction", "up"}, usage, "--direction takes left or right, not \"up\""},
      {{"lighting", "--colour", "12345"}, usage, "--colour takes a colour RRGGBB, not \"12345\""},
      {{"lighting", "--colour", "GG0000"}, usage, "--colour takes a colour RRGGBB, not \"GG0000\""},
      {{"lighting", "--multicolour", "yes"}, usage, "--multicolour takes on or off, not \"yes\""},
      {{"profile", "3"}, refused, "profile must be 0 to 2, not 3"},
      {{"rate", "4"}, refused, "rate must be 0 to 3, not 4"},
      {{"keymap", "--profile", "3"}, refused, "--profile must be 0 to 2, not 3"},
      {{"colours", "f", "--layout", "10"}, refused, "--layout must be 0 to 9, not 10"},
      {{"lighting", "--brightness", "5"}, refused, "--brightness must be 0 to 4, not 5"},
      {{"lighting", "--grid", "4"}, refused, "--grid must be 0 to 3, not 4"},
      {{"lighting", "--effect", "0"}, refused, "--effect must be 1 to 20, not 0"},
      {{"lighting", "--effect", "21"}, refused, "--effect must be 1 to 20, not 21"},
      {{"lighting", "--effect", "19"}, refused, "effect 19 is not an effect the keyboard shows"},
      {{"auto-switch"}, usage, "auto-switch needs list, add, remove, fallback, on or off"},
      {{"auto-switch", "toggle"}, usage, "auto-switch has no action \"toggle\""},
      {{"auto-switch", "add", "kate"}, usage, "auto-switch add needs APP and PROFILE"},
      {{"auto-switch", "remove"}, usage, "auto-switch remove needs APP"},
      {{"auto-switch", "fallback"}, usage, "auto-switch fallback needs PROFILE or none"},
      {{"auto-switch", "on", "now"}, usage, "unexpected argument \"now\""},
      {{"auto-switch", "add", "kate", "1", "2"}, usage, "unexpected argument \"2\""},
      {{"auto-switch", "add", "", "1"}, usage, "the application name is empty"},
      {{"auto-switch", "add", "kate", "x"}, usage, "the profile takes a number, not \"x\""},
      {{"auto-switch", "add", "kate", "none"}, usage, "the profile takes a number, not \"none\""},
      {{"auto-switch", "add", "kate", "0"}, refused, "the profile must be 1 to 3, not 0"},
      {{"auto-switch", "fallback", "4"}, refused, "the profile must be 1 to 3, not 4"},
      // A usage error outranks a refused value wherever it stands.
      {{"profile", "7", "extra"}, usage, "unexpected argument \"extra\""},
      {{"lighting", "--brightness", "9", "--speed", "x"},
       usage,
       "--speed takes a number, not \"x\""},
  };
  // Every case runs even after a failure, each checked for both status and message.
  for (const Mistake& c : cases) {
    std::string line;
    // Joins the arguments, each followed by a space, so SCOPED_TRACE shows which line failed.
    for (std::string_view a : c.arguments) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const ParseResult r = ParseCommandLine(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.message, c.message);
  }
}

// Auto-switch takes its profile counted from 1 and stores it counted from 0.
TEST(CommandLine, AutoSwitchTakesItsActionAnApplicationAndAProfileOneToThree) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string action, app;
    std::optional<int> number;
  };
  // "3" is stored as 2, "1" as 0, a fallback of "2" as 1; "none" leaves number empty, and "--"
  // lets an application name start with a dash.
  const Case cases[] = {
      {{"auto-switch", "list", "--json"}, "list", "", std::nullopt},
      {{"auto-switch", "add", "org.kde.kate", "3"}, "add", "org.kde.kate", 2},
      {{"auto-switch", "add", "--", "-odd-name", "1"}, "add", "-odd-name", 0},
      {{"auto-switch", "remove", "Gimp"}, "remove", "Gimp", std::nullopt},
      {{"auto-switch", "fallback", "2"}, "fallback", "", 1},
      {{"auto-switch", "fallback", "none"}, "fallback", "", std::nullopt},
      {{"auto-switch", "on"}, "on", "", std::nullopt},
      {{"auto-switch", "off"}, "off", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const ParseResult r = ParseCommandLine(c.arguments);
    ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
    EXPECT_EQ(r.line.command, Command::kAutoSwitch);
    EXPECT_EQ(r.line.action, c.action);
    EXPECT_EQ(r.line.app, c.app);
    EXPECT_EQ(r.line.number, c.number) << c.action;
  }
}

// For each command listed, its name with --help must parse back to the same command; --help lets
// the line pass without the files or values a command needs.
TEST(CommandLine, EveryCommandHasItsName) {
  for (Command command : {Command::kStatus, Command::kBackup, Command::kRestore, Command::kValidate,
                          Command::kDump, Command::kKeymap, Command::kProfile, Command::kLighting,
                          Command::kRate, Command::kColours, Command::kAutoSwitch}) {
    const std::string_view name = CommandName(command);
    // An empty name would not parse back to the command, so it stops that case.
    ASSERT_FALSE(name.empty());
    const std::vector<std::string_view> arguments = {name, "--help"};
    EXPECT_EQ(ParseCommandLine(arguments).line.command, command) << name;
  }
}

}  // namespace
}  // namespace raderu::ctl

namespace raderu::ctl {
namespace {

TEST(CommandLine, DiagnoseTakesATraceFileAndTheWriteTest) {
  // --json comes before the command and still applies to diagnose.
  ParseResult r = Parse({"--json", "diagnose", "--trace", "t.txt", "--write-test"});
  ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
  EXPECT_EQ(r.line.command, Command::kDiagnose);
  EXPECT_EQ(r.line.traceFile, "t.txt");
  EXPECT_TRUE(r.line.writeTest);
  EXPECT_TRUE(r.line.json);

  r = Parse({"diagnose"});
  ASSERT_EQ(r.status, ParseStatus::kOk) << r.message;
  // traceFile is an optional that stays empty without --trace.
  EXPECT_FALSE(r.line.traceFile);
  // The write test runs only when --write-test is given.
  EXPECT_FALSE(r.line.writeTest) << "read-only unless asked";

  struct Case {
    std::vector<std::string_view> arguments;
    std::string message;
  };
  // The same usage checks as for other options: a value is needed, an empty one is refused, and
  // repeating or adding a value is an error; other commands have neither option.
  const Case usage[] = {
      {{"diagnose", "--trace"}, "--trace needs a value"},
      {{"diagnose", "--trace="}, "--trace needs a file name"},
      {{"diagnose", "--trace=a", "--trace=b"}, "--trace is given twice"},
      {{"diagnose", "--write-test=yes"}, "--write-test takes no value"},
      {{"status", "--write-test"}, "status has no option \"--write-test\""},
      {{"rate", "--trace", "t.txt"}, "rate has no option \"--trace\""},
      {{"diagnose", "extra"}, "unexpected argument \"extra\""},
  };
  // Each of these must be a usage error with exactly its message.
  for (const Case& c : usage) {
    r = ParseCommandLine(c.arguments);
    EXPECT_EQ(r.status, ParseStatus::kUsage) << c.message;
    EXPECT_EQ(r.message, c.message);
  }
}

}  // namespace
}  // namespace raderu::ctl
