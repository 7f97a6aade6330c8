// radeructl as a process: help, usage errors, a keyboard or library that is not there, and
// the language its texts come from.
#include <sys/stat.h>

#include "CtlFixture.h"

namespace raderu::test {
namespace {

// Help and version are not errors: both end with code 0, and --help writes only to standard
// output.
TEST_F(CtlTest, HelpIsPrintedOnStandardOutput) {
  ChildResult r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Holds(r.out, "Usage: radeructl [--json] [--virtual FILE] COMMAND [ARGS]")) << r.out;
  EXPECT_TRUE(Holds(r.out, "Exit codes:")) << r.out;
  EXPECT_EQ(r.errors, "");

  // A command's own --help lists that command's options; lighting shows a brightness range of 0 to
  // 4.
  r = Run({"lighting", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Holds(r.out, "  --brightness 0-4\n")) << r.out;

  // Only the program name before the version is checked, so the test does not depend on the
  // version number.
  r = Run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Holds(r.out, "radeructl ")) << r.out;
}

// Three usage mistakes: no command, an unknown command, and an option status does not take; each
// gives code 2, nothing on standard output and the usage on standard error.
TEST_F(CtlTest, UsageErrorsEndWithCodeTwoAndTheUsage) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{}, {"frobnicate"}, {"status", "--profile", "1"}}) {
    const ChildResult r = RunVirtual(arguments);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Holds(r.errors, "\nUsage: radeructl")) << r.errors;
  }
  // The virtual image was never created, so no usage error reached the keyboard.
  EXPECT_FALSE(std::filesystem::exists(Image()));
}

TEST_F(CtlTest, WithoutTheDeviceLibraryTheCodeIsThree) {
  const std::filesystem::path folder = home / "program";
  // The expected message names libZurazid.so inside this folder, so a run from the folder looks
  // for the library there, and with false it is missing.
  MakeProgramFolder(folder, false);
  const std::string reason = "radeructl: cannot use the device library " +
                             (folder / "libZurazid.so").string() +
                             ": the device library is missing\n";
  // Even a read of the current profile needs the library, so it fails with code 3 and the reason
  // as the only error text.
  ChildResult r = RunFrom(folder, {"--virtual", Image().string(), "profile"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.errors, reason);

  // status still answers on standard output, calling the keyboard unknown rather than absent, yet
  // ends with code 3.
  r = RunFrom(folder, {"--virtual", Image().string(), "status"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "keyboard: unknown (the device library cannot be used)\n");
  EXPECT_EQ(r.errors, reason);

  // The JSON form carries the same reason in its library field and false for keyboard.
  r = RunFrom(folder, {"--json", "status"});
  EXPECT_EQ(r.exitCode, 3);
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_FALSE((*doc)["keyboard"].boolean);
  EXPECT_EQ((*doc)["library"].text, "the device library is missing");

  // Profile files need no keyboard.
  r = RunFrom(folder, {"validate", (home / "none.vkp").string()});
  // Code 1 rather than 3: validate runs without the library and fails only on the file none.vkp.
  EXPECT_EQ(r.exitCode, 1);
}

TEST_F(CtlTest, AnImageThatIsNotAKeyboardLeavesTheLibraryUnready) {
  // Text that is no keyboard image makes the library's Init fail; the message names Init and the
  // code is 3.
  WriteFile(Image(), "not an image");
  const ChildResult r = RunVirtual({"lighting"});
  EXPECT_EQ(r.exitCode, 3) << r.errors;
  EXPECT_TRUE(Holds(r.errors, ": the device library is not ready (Init failed)\n")) << r.errors;
  // The image is left byte for byte as it was, so the failed start wrote nothing to it.
  EXPECT_EQ(ReadFile(Image()), "not an image");
}

TEST_F(CtlTest, WithoutAKeyboardTheCodeIsThree) {
  // Real keyboards: hidapi. A machine with the keyboard attached cannot show its absence.
  {
    // A direct link to the library counts real keyboards; it is ended before any child process
    // runs.
    CDeviceLink link(kTestTiming);
    ASSERT_EQ(link.Load(DeviceLibraryPath()), LinkLoadResult::kReady);
    const int present = link.KeyboardCount();
    link.EndLibrary();
    // An attached keyboard skips the test rather than failing it, since the texts below assume
    // none.
    if (present > 0) GTEST_SKIP() << "a keyboard is attached";
  }
  // No --virtual here: both status and rate end with code 3 and the same one-line message, and
  // status still reports that the keyboard is not present.
  ChildResult r = Run({"status"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "keyboard: not present\n");
  EXPECT_EQ(r.errors, "radeructl: [MAIN_NO_DEVICE_PROMPT]\n");
  r = Run({"rate", "1"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.errors, "radeructl: [MAIN_NO_DEVICE_PROMPT]\n");
}

TEST_F(CtlTest, TextsComeFromTheChosenLanguageWhichIsNeverWritten) {
  const std::filesystem::path folder = home / "program";
  MakeProgramFolder(folder, true);
  // The language file gives effect 1 the name "[zh Wave]", while the name used without it is
  // "[Wave]", so the one effect listed shows which language the texts came from.
  WriteFile(folder / "Lang0804.ini", "[MODE]\n1=[zh Wave]\n");
  // Offset 12 of the device-state area holds a 32-byte effect list; only its first entry is set to
  // effect 1, and the zeros after it are not listed.
  std::vector<uint8_t> effects(32, 0);
  effects[0] = 1;
  WriteArea(ZURAZID_AREA_DEVICE_STATE, 12, effects);
  const std::vector<std::string> status = {"--virtual", Image().string(), "status"};

  // Nothing chosen yet: the system's language, and no choice is stored.
  ChildResult r = RunFrom(folder, status);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Holds(r.out, "effects: 1 [Wave]\n")) << r.out;
  // The config folder is still empty: falling back on the system's language stores no choice.
  EXPECT_TRUE(std::filesystem::is_empty(home / "config"));

#ifdef RADERU_CTL_QT_SETTINGS
  // The window's choice, kept in its settings key, wins over the system's language.
  const std::string choice = "[General]\ndwLanguageId=2052\n";
  // 2052 is 0x0804 in hex, the number in Lang0804.ini, so this stored choice selects that language
  // file.
  WriteFile(home / "config" / "Dedaziz.conf", choice);
  r = RunFrom(folder, status);
  // The settings file is only read: after the run it still compares equal to what was written.
  EXPECT_EQ(ReadFile(home / "config" / "Dedaziz.conf"), choice);
#else
  // Without Qt settings the language comes from the environment, and zh_CN leads to the same
  // language file, as the expected name shows.
  r = RunFrom(folder, status, {"LANG=zh_CN.UTF-8"});
#endif
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Holds(r.out, "effects: 1 [zh Wave]\n")) << r.out;
}

#ifdef RADERU_CTL_QT_SETTINGS
// A settings file that is a pipe or larger than 4 MiB is not opened: status answers (within
// the child's time limit) in the system's language, names the cause and leaves the file.
class CtlBadSettings : public CtlTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CtlBadSettings, StatusAnswersWithTheSystemsLanguageAndNamesTheCause) {
  // The parameter is "pipe" or "oversized", as instantiated at the end of the file.
  const std::string kind = GetParam();
  const std::filesystem::path folder = home / "program";
  MakeProgramFolder(folder, true);
  WriteFile(folder / "Lang0804.ini", "[MODE]\n1=[zh Wave]\n");
  std::vector<uint8_t> effects(32, 0);
  effects[0] = 1;
  WriteArea(ZURAZID_AREA_DEVICE_STATE, 12, effects);
  const std::filesystem::path settings = home / "config" / "Dedaziz.conf";
  std::string choice = "[General]\ndwLanguageId=2052\n";
  // A FIFO with no writer: opening it for reading would block, so an exit code of 0 also shows
  // that status did not wait on it.
  if (kind == "pipe") {
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  } else {
    // The valid choice is padded with '#' to 4 MiB plus one byte, (4 << 20) + 1 = 4194305, one
    // byte over the limit; its dwLanguageId line would select Chinese if the file were read.
    choice.resize((size_t{4} << 20) + 1, '#');
    WriteFile(settings, choice);
  }

  const ChildResult r = RunFrom(folder, {"--virtual", Image().string(), "status"});
  // The extra failure text reads an exit code of -1 as a hang.
  EXPECT_EQ(r.exitCode, 0) << "-1: it hung\n" << r.errors;
  // The name stays [Wave], so no language choice was taken from the bad file.
  EXPECT_TRUE(Holds(r.out, "effects: 1 [Wave]\n")) << r.out;
  EXPECT_TRUE(Holds(r.errors, "the settings file " + settings.string() + " is not read (" +
                                  (kind == "pipe" ? std::string("it is a pipe")
                                                  : "it is 4194305 bytes long; a settings file "
                                                    "has at most 4 MiB") +
                                  "); the texts are in the system's language"))
      << r.errors;
  // Neither kind of file is changed: the pipe is still a pipe and the oversized file keeps all its
  // bytes.
  if (kind == "pipe") {
    EXPECT_TRUE(std::filesystem::is_fifo(settings));
  } else {
    EXPECT_EQ(ReadFile(settings), choice);
  }
}

// The name generator returns the parameter itself, so the two cases are reported as pipe and
// oversized.
INSTANTIATE_TEST_SUITE_P(Kinds, CtlBadSettings, ::testing::Values("pipe", "oversized"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });
#endif

}  // namespace
}  // namespace raderu::test
