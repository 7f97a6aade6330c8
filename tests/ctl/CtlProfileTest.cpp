// status, profile, backup, restore and keymap run as processes against a virtual keyboard.
#include "CtlFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <thread>

#include "../support/TargetKinds.h"
#include "TestProfile.h"
#include "platform/TextCodec.h"

namespace raderu::test {
namespace {

// Key ids of the keys the tests assign; kLeftCtrl is used only as a target in profile 2.
constexpr KeyId kA = 0x01E, kB = 0x030, kC = 0x02E, kD = 0x020, kE = 0x012, kF = 0x021, kG = 0x022,
                kH = 0x023, kI = 0x017, kLeftCtrl = 0x01D;

class CtlProfiles : public CtlTest {
 protected:
  // Writes raw bytes into the virtual keyboard's device-state area; as used here offset 10 holds
  // the current profile, 11 the macro space in 128-byte units and 12 the 32-byte effect list.
  void SetStateBytes(uint32_t offset, std::vector<uint8_t> bytes) const {
    WriteArea(ZURAZID_AREA_DEVICE_STATE, offset, std::move(bytes));
  }
  // Pads the list with zeros to its full 32 bytes so entries left by an earlier call are cleared;
  // zero entries are not listed, so 6, 0, 1, 20 shows as three effects.
  void SetEffectList(std::vector<uint8_t> effects) const {
    effects.resize(32);
    SetStateBytes(12, effects);
  }
  // The key-map area read as three blocks of 378 bytes, one for each profile, 1134 bytes in all.
  std::vector<uint8_t> KeyMaps() const { return Area(ZURAZID_AREA_KEY_MAPS, 0, 3 * 378); }
  // The first 512 bytes of the macro area, enough to tell whether a restore has written its
  // macros.
  std::vector<uint8_t> MacroArea() const { return Area(ZURAZID_AREA_MACROS, 0, 512); }

  // A file that uses every kind of assignment, in profiles 0 and 2, with two macros.
  static void WriteEveryKind(const std::filesystem::path& path) {
    // The macros carry ids 7 and 9, not 1 and 2, so the tests can see a restore renumber them by
    // their place in the list: key E's macro 9 comes back as macro 2.
    TestProfile file;
    file.Set(0, kA, Assign(AssignmentType::kKey, kB))
        .Set(0, kC, Assign(AssignmentType::kLaunch))
        .SetText(0, kC, u"C:\\Tools\\x.exe")
        .Set(0, kD, Assign(AssignmentType::kTextBlock))
        .SetText(0, kD, u"h\u00e9llo")
        .Set(0, kE, Assign(AssignmentType::kMacro, 9, 3))
        .Set(0, kF, Assign(AssignmentType::kMedia, 6))
        .Set(0, kG, Assign(AssignmentType::kKeyboardFunction, 2))
        .Set(0, kH, Assign(AssignmentType::kDisabled))
        .Set(0, kI, Assign(AssignmentType::kStopMacro))
        .Set(2, kA, Assign(AssignmentType::kKey, kLeftCtrl))
        .AddMacro(7, u"first", 2, {Press(kA, 30), Release(kA, 10)})
        .AddMacro(9, u"second", 1, {Press(kB, 0)});
    file.Save(path);
  }
};

TEST_F(CtlProfiles, StatusReportsTheKeyboardTheSameWithTheOptionAndTheVariable) {
  SetStateBytes(10, {1, 10});  // profile 1, 10 x 128 bytes of macro space
  SetEffectList({6, 0, 1, 20});

  // The same image is reached through --virtual and through ZURAZID_VIRTUAL, and both outputs must
  // be identical.
  const ChildResult withOption = RunVirtual({"status"});
  const ChildResult withVariable = Run({"status"}, {"ZURAZID_VIRTUAL=" + Image().string()});
  EXPECT_EQ(withOption.exitCode, 0) << withOption.errors;
  // Profile 1 is shown with the name [Profile 2], one higher; the macro space is 10 × 128 = 1280
  // bytes; the 0 between 6 and 1 in the list is left out.
  EXPECT_EQ(withOption.out,
            "keyboard: present\n"
            "current profile: 1 ([Profile 2])\n"
            "macro space: 1280 bytes\n"
            "effects: 6 [Static], 1 [Wave], 20 [Custom]\n"
            "user effect: supported\n");
  EXPECT_EQ(withVariable.exitCode, 0) << withVariable.errors;
  EXPECT_EQ(withVariable.out, withOption.out);

  // Only effect 7 is listed now, and the user effect reads false where it was supported while 20
  // was in the list.
  SetEffectList({7});
  const ChildResult json = RunVirtual({"--json", "status"});
  ASSERT_EQ(json.exitCode, 0) << json.errors;
  const auto doc = ParseJson(json.out);
  ASSERT_TRUE(doc) << json.out;
  EXPECT_TRUE((*doc)["keyboard"].boolean);
  EXPECT_EQ((*doc)["currentProfile"].number, 1);
  EXPECT_EQ((*doc)["macroSpace"].number, 1280);
  ASSERT_EQ((*doc)["effects"].Size(), 1u);
  EXPECT_EQ((*doc)["effects"][0]["effect"].number, 7);
  EXPECT_EQ((*doc)["effects"][0]["name"].text, "[Glow]");
  EXPECT_FALSE((*doc)["userEffect"].boolean);
  // The kind is checked as well, so a missing or null userEffect cannot pass as false.
  EXPECT_EQ((*doc)["userEffect"].kind, JsonValue::Kind::kBool);
}

TEST_F(CtlProfiles, ProfileSwitchesTheActiveProfile) {
  // A successful switch prints nothing and stores 2 at offset 10 of the device state.
  ChildResult r = RunVirtual({"profile", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Area(ZURAZID_AREA_DEVICE_STATE, 10, 1), std::vector<uint8_t>{2});

  // Without a number, profile reports the current one, and status and the JSON form agree with it.
  r = RunVirtual({"profile"});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.out, "current profile: 2 ([Profile 3])\n");
  r = RunVirtual({"status"});
  EXPECT_TRUE(Holds(r.out, "current profile: 2 ([Profile 3])\n")) << r.out;
  r = RunVirtual({"--json", "profile"});
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_EQ((*doc)["currentProfile"].number, 2);
}

TEST_F(CtlProfiles, AProfileTheKeyboardHasNotIsRefusedBeforeTheLibraryLoads) {
  // Profile 3 lies outside 0 to 2 and is refused with code 1, not the usage code 2.
  const ChildResult r = RunVirtual({"profile", "3"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errors, "radeructl: profile must be 0 to 2, not 3\n");
  // Not even the image was created: nothing was loaded, nothing sent.
  EXPECT_FALSE(std::filesystem::exists(Image()));
}

TEST_F(CtlProfiles, RestoreThenBackupBringsBackWhatTheKeyMapsCarry) {
  WriteEveryKind(home / "every.vkp");
  ChildResult r = RunVirtual({"restore", (home / "every.vkp").string()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.errors, "");

  r = RunVirtual({"backup", (home / "back.vkp").string()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // Picks one key's assignment out of a profile's block by the key's catalogue row.
  ProfileStore back = LoadedProfile(home / "back.vkp");
  const auto record = [&](int profile, KeyId key) {
    return back.Block(profile)[CatalogueRow(key)];
  };
  EXPECT_EQ(record(0, kA), Assign(AssignmentType::kKey, kB));
  EXPECT_EQ(record(0, kC), KeyAssignment{});                    // launch: the default
  EXPECT_EQ(record(0, kD), Assign(AssignmentType::kDisabled));  // text block: disabled
  EXPECT_EQ(record(0, kE), Assign(AssignmentType::kMacro, 2));  // second in the list
  EXPECT_EQ(record(0, kF), Assign(AssignmentType::kMedia, 6));
  EXPECT_EQ(record(0, kG), Assign(AssignmentType::kKeyboardFunction, 2));
  EXPECT_EQ(record(0, kH), Assign(AssignmentType::kDisabled));
  EXPECT_EQ(record(0, kI), Assign(AssignmentType::kStopMacro));
  EXPECT_EQ(record(2, kA), Assign(AssignmentType::kKey, kLeftCtrl));
  // Profile 1 was not set in the file and reads back as the default.
  EXPECT_EQ(record(1, kA), KeyAssignment{});
  // No strings come back: the launch path and the text block's text do not survive the round trip.
  EXPECT_EQ(back.StringBytes(), 0u);

  // Both macros come back in file order, renumbered 1 and 2 from 7 and 9, with name, repeat count
  // and events whole; Press reads back as action 0 and Release as 1.
  ASSERT_EQ(back.Count(), 2);
  const MacroRecord& first = back.Macros()[0];
  EXPECT_EQ(MacroName(first), u"first");
  EXPECT_EQ(first.macroId, 1);
  EXPECT_EQ(first.repeatCount, 2);
  ASSERT_EQ(first.eventCount, 2);
  EXPECT_EQ(first.events[0].keyId, kA);
  EXPECT_EQ(first.events[0].delayMs, 30u);
  EXPECT_EQ(first.events[0].action, 0);
  EXPECT_EQ(first.events[1].action, 1);
  EXPECT_EQ(MacroName(back.Macros()[1]), u"second");
  EXPECT_EQ(back.Macros()[1].macroId, 2);
}

TEST_F(CtlProfiles, RestoreSavesTheWorkingFileOnlyWhenItExists) {
  WriteEveryKind(home / "every.vkp");
  ASSERT_EQ(RunVirtual({"restore", (home / "every.vkp").string()}).exitCode, 0);
  // With no working file present, a restore does not create one.
  EXPECT_FALSE(std::filesystem::exists(WorkingFile()));

  // Once a working file exists, a restore replaces it with a byte-for-byte copy of the restored
  // file.
  std::filesystem::create_directories(UserFolder());
  WriteFile(WorkingFile(), "old");
  const ChildResult r = RunVirtual({"restore", (home / "every.vkp").string()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(ReadFile(WorkingFile()), ReadFile(home / "every.vkp"));
}

TEST_F(CtlProfiles, BackupLeavesTheWorkingFileAlone) {
  std::filesystem::create_directories(UserFolder());
  WriteFile(WorkingFile(), "working");
  ChildResult r = RunVirtual({"backup", (home / "b.vkp").string()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // backup leaves the working file untouched, and what it writes passes validate.
  EXPECT_EQ(ReadFile(WorkingFile()), "working");
  EXPECT_EQ(RunVirtual({"validate", (home / "b.vkp").string()}).exitCode, 0);

  // A path in a missing folder and a path that is a folder are both refused with code 1, each with
  // its own reason.
  r = RunVirtual({"backup", (home / "no-such-folder" / "b.vkp").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Holds(r.errors, "there is no folder")) << r.errors;
  r = RunVirtual({"backup", home.path().string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Holds(r.errors, "it is a folder")) << r.errors;
}

// A backup writes only over a regular file (or the file a link names); a pipe, device,
// socket or folder is left as it is and named.
class CtlBackupTarget : public CtlTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CtlBackupTarget, WritesOnlyARegularFileAndNamesWhatElseIsThere) {
  const TargetCase& c = GetParam();
  const std::filesystem::path target = home / "b.vkp";
  // Sets up this case's kind of target at the path before the backup runs.
  RADERU_MAKE_TARGET_OR_SKIP(target, c.kind);

  const ChildResult r = RunVirtual({"backup", target.string()});

  std::string contents;
  // Whatever is at the path afterwards, and for a file its contents, must match what this kind
  // becomes after a write.
  EXPECT_EQ(DescribeTarget(target, &contents), KindAfterWrite(c.kind));
  if (c.written) {
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    // A written backup is exactly 32832 bytes, the least a profile file may have.
    EXPECT_EQ(contents.size(), 32832u);
    EXPECT_EQ(RunVirtual({"validate", target.string()}).exitCode, 0);
  } else {
    EXPECT_EQ(r.exitCode, 1);
    // A refused target ends with code 1 and a message naming the target, the reason and that
    // nothing was written.
    EXPECT_TRUE(Holds(r.errors, target.string() + ": " + c.refusal + "; nothing was written"))
        << r.errors;
  }
  // For a link, the written bytes are in the file the link names.
  if (c.kind == TargetKind::kLinkToFile) {
    EXPECT_EQ(ReadFile(LinkedFile(target)), contents);
  }
}

// Each entry of kTargetCases becomes one case, named by TargetCaseName.
INSTANTIATE_TEST_SUITE_P(Kinds, CtlBackupTarget, ::testing::ValuesIn(kTargetCases), TargetCaseName);

// Reads radeructl's report trace from a pipe of one page and ends the process (SIGKILL)
// as soon as the keyboard has answered its first key-map write (command 8). A process
// writing its trace blocks once the page is full, so it cannot have got far beyond that
// point when it is killed.
class TraceWatch {
 public:
  explicit TraceWatch(const std::filesystem::path& fifo) {
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Non-blocking, the open succeeds before any writer has the FIFO, so the constructor does not
    // wait for the child; O_CLOEXEC keeps the read end out of child processes.
    fd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd_, 0);
    ::fcntl(fd_, F_SETPIPE_SZ, 4096);
  }
  // Closes the read end when the watcher goes out of scope.
  ~TraceWatch() { ::close(fd_); }

  // True when the process was killed at that point; false when its trace ended first or
  // nothing came for 30 s.
  bool KillAfterFirstKeyMapWrite() {
    const pid_t pid = WaitForFirstKeyMapWrite();
    // A pid of 0 means no process was seen or no answer came; kill returning 0 means the signal
    // was sent.
    return pid != 0 && ::kill(pid, SIGKILL) == 0;
  }

  // Reads the trace until the keyboard has answered the first key-map write and returns the
  // tracing process, which then waits on the full pipe until ReadToEnd; 0 when its trace
  // ended first or nothing came for 30 s.
  pid_t WaitForFirstKeyMapWrite() {
    // pid stays 0 until a line carrying "(process N)" gives it, and only then can an answer or an
    // end count.
    pid_t pid = 0;
    std::string pending;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      // Each poll waits at most 100 ms, so the 30 s deadline is checked often.
      if (::poll(&p, 1, 100) <= 0) continue;
      char chunk[256];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      // A read of 0 before a pid is known only loops again.
      if (n == 0 && pid != 0) return 0;  // the writer ended
      if (n <= 0) continue;
      // Chunks can end inside a line, so bytes gather in pending and only whole lines are
      // examined.
      pending.append(chunk, static_cast<size_t>(n));
      size_t end;
      while ((end = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (const size_t at = line.find("(process "); at != std::string::npos) {
          // "(process " is 9 characters long, so the number starts right after it; stol stops at
          // the first non-digit, such as the closing parenthesis.
          pid = static_cast<pid_t>(std::stol(line.substr(at + 9)));
        }
        // A trace line is read as whitespace-separated fields: time, direction, unit, three bytes,
        // then the command byte.
        std::istringstream fields(line);
        std::string time, direction, unit, b0, b1, b2, command;
        fields >> time >> direction >> unit >> b0 >> b1 >> b2 >> command;
        // A received ("<") control report with command 08 is the answer to the first key-map
        // write; the child is then left writing into a small pipe nobody reads, where it soon
        // blocks.
        if (pid != 0 && direction == "<" && unit == "control" && command == "08") return pid;
      }
    }
    return 0;
  }

  // Reads (and drops) the rest of the trace until its writer has closed it; false when it
  // was still writing after 60 s.
  bool ReadToEnd() {
    // Reads and drops 4096 bytes at a time; a read of 0 means every writer has closed the pipe.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n == 0) return true;
    }
    return false;
  }

 private:
  // -1 until the constructor opens the FIFO.
  int fd_ = -1;
};

// kill -9 during a restore leaves the keyboard mixed; every later command says so and names
// the command that runs it again, which leaves the keyboard as a complete restore does.
TEST_F(CtlProfiles, ARestoreKilledAfterItsFirstKeyMapWriteIsReportedAndRunsAgain) {
  WriteEveryKind(home / "every.vkp");
  // Taken before the restore so the macro area can later be shown to hold the file's macros.
  const std::vector<uint8_t> macrosBefore = MacroArea();
  const std::filesystem::path fifo = home / "trace";
  TraceWatch watch(fifo);
  ChildResult killed;
  // Run returns only when the child has ended, so it runs on its own thread while this one reads
  // the trace.
  std::thread restore([&] {
    killed = Run({"--virtual", Image().string(), "restore", (home / "every.vkp").string()},
                 {"RADERU_TRACE=" + fifo.string()});
  });
  // The kill comes right after the first key-map write was answered, so the key maps are left part
  // new and part old.
  const bool stopped = watch.KillAfterFirstKeyMapWrite();
  // Joined before any assertion, because a std::thread still joinable when the test returns would
  // end the program.
  restore.join();
  ASSERT_TRUE(stopped) << killed.errors;
  ASSERT_NE(killed.exitCode, 0);
  const std::vector<uint8_t> mixed = KeyMaps();
  ASSERT_NE(MacroArea(), macrosBefore) << "the macro area, written first, is the file's";

  // Later commands still succeed but warn on standard error, naming the file and the command that
  // runs it again.
  const ChildResult status = RunVirtual({"status"});
  EXPECT_EQ(status.exitCode, 0);
  EXPECT_TRUE(Holds(status.errors, "the last restore, of " + (home / "every.vkp").string()))
      << status.errors;
  EXPECT_TRUE(Holds(status.errors, "did not finish")) << status.errors;
  EXPECT_TRUE(Holds(status.errors, "`radeructl restore --resume` runs it again"));

  // --resume takes no path: the restore named in the warning runs again.
  const ChildResult resumed = RunVirtual({"restore", "--resume"});
  ASSERT_EQ(resumed.exitCode, 0) << resumed.errors;
  const std::vector<uint8_t> maps = KeyMaps();
  const std::vector<uint8_t> macros = MacroArea();
  // The key maps moved on from the mixed state, so the resumed restore wrote what the killed one
  // had not.
  EXPECT_NE(maps, mixed) << "the restore had not finished when it was killed";
  EXPECT_FALSE(Holds(RunVirtual({"status"}).errors, "did not finish"));
  // A second resume finds nothing to run and ends with code 1.
  EXPECT_EQ(RunVirtual({"restore", "--resume"}).exitCode, 1) << "nothing left to run again";

  // A complete restore of the same file changes nothing more.
  ASSERT_EQ(RunVirtual({"restore", (home / "every.vkp").string()}).exitCode, 0);
  EXPECT_EQ(KeyMaps(), maps);
  EXPECT_EQ(MacroArea(), macros);
}

// A restore that another process runs right now is not one cut short: the other commands
// say it is under way, --resume does not run it a second time at once, and its marker goes
// when it ends.
TEST_F(CtlProfiles, ARestoreUnderWayIsToldAsSuchAndNotRunTwice) {
  WriteEveryKind(home / "every.vkp");
  const std::filesystem::path fifo = home / "trace";
  TraceWatch watch(fifo);
  ChildResult first;
  std::thread restore([&] {
    first = Run({"--virtual", Image().string(), "restore", (home / "every.vkp").string()},
                {"RADERU_TRACE=" + fifo.string()});
  });
  // The first restore is not killed here: it is held on its full trace pipe, so it stays under way
  // while the other commands run.
  const pid_t pid = watch.WaitForFirstKeyMapWrite();  // it waits on its full trace now

  const ChildResult status = RunVirtual({"status"});
  const ChildResult resume = RunVirtual({"restore", "--resume"});
  // Draining the trace lets the held restore go on; ReadToEnd returns once it closes the pipe.
  const bool ended = watch.ReadToEnd();
  restore.join();
  // Assertions come only after the join, so the thread is joined on every path.
  ASSERT_NE(pid, 0) << first.errors;
  ASSERT_TRUE(ended);

  EXPECT_EQ(status.exitCode, 0) << status.errors;
  EXPECT_TRUE(Holds(status.errors, "a restore of " + (home / "every.vkp").string()))
      << status.errors;
  // The warning names the live process id read from the trace.
  EXPECT_TRUE(Holds(status.errors, "is under way in process " + std::to_string(pid)))
      << status.errors;
  EXPECT_FALSE(Holds(status.errors, "did not finish")) << status.errors;
  // resume refuses with code 1 instead of running the restore a second time.
  EXPECT_EQ(resume.exitCode, 1) << resume.errors;
  EXPECT_TRUE(Holds(resume.errors, "is still under way in process " + std::to_string(pid)))
      << resume.errors;

  EXPECT_EQ(first.exitCode, 0) << first.errors;
  // Once the first restore has ended, status mentions no restore at all.
  EXPECT_FALSE(Holds(RunVirtual({"status"}).errors, "restore")) << "its marker stayed";
}

TEST_F(CtlProfiles, ARestoreTheKeyboardCannotTakeChangesNothing) {
  WriteEveryKind(home / "every.vkp");
  std::filesystem::create_directories(UserFolder());
  WriteFile(WorkingFile(), "working");
  // Offset 11 at 0 leaves the keyboard no macro space, so the file's two macros cannot fit.
  SetStateBytes(11, {0});  // no macro space at all
  const std::vector<uint8_t> maps = KeyMaps();
  const std::vector<uint8_t> macros = MacroArea();

  // The refusal comes before any write: key maps, macros and the working file are all as they
  // were.
  const ChildResult r = RunVirtual({"restore", (home / "every.vkp").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Holds(r.errors, "radeructl: [EXTRA_MACRO_TOO_LONG]\n")) << r.errors;
  EXPECT_EQ(KeyMaps(), maps);
  EXPECT_EQ(MacroArea(), macros);
  EXPECT_EQ(ReadFile(WorkingFile()), "working");
}

TEST_F(CtlProfiles, MacroNamesThatDoNotFitAreLeftOut) {
  TestProfile file;
  file.Set(0, kA, Assign(AssignmentType::kMacro, 1))
      .AddMacro(1, std::u16string(60, u'n'), 1, {Press(kB, 0), Release(kB, 10)});
  file.Save(home / "long-name.vkp");
  SetStateBytes(11, {1});  // 128 bytes: the macro fits, its name does not

  // The restore succeeds with a warning; the backup then shows the macro under the name "Macro 1",
  // both events kept.
  ChildResult r = RunVirtual({"restore", (home / "long-name.vkp").string()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.errors, "radeructl: [EXTRA_PROFILE_SPACE_TIGHT]\n");
  r = RunVirtual({"backup", (home / "back.vkp").string()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const ProfileStore back = LoadedProfile(home / "back.vkp");
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(MacroName(back.Macros()[0]), u"Macro 1");
  EXPECT_EQ(back.Macros()[0].eventCount, 2);
}

TEST_F(CtlProfiles, AnInvalidFileIsNotRestored) {
  // "not a profile" is 13 bytes, far below 32832; two error lines follow and the key maps stay as
  // they were.
  WriteFile(home / "short.vkp", "not a profile");
  const std::vector<uint8_t> maps = KeyMaps();
  const ChildResult r = RunVirtual({"restore", (home / "short.vkp").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errors, "radeructl: " + (home / "short.vkp").string() +
                          ": it is 13 bytes long; a profile file has at least 32832\n"
                          "radeructl: [MAIN_PROMPT_INPORT]\n");
  EXPECT_EQ(KeyMaps(), maps);
}

TEST_F(CtlProfiles, KeymapNamesEachKeyAndWhatItDoes) {
  WriteEveryKind(home / "every.vkp");
  ASSERT_EQ(RunVirtual({"restore", (home / "every.vkp").string()}).exitCode, 0);

  ChildResult r = RunVirtual({"--json", "keymap", "--profile", "0"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_EQ((*doc)["profile"].number, 0);
  // Finds a position by key id; when none matches it records a failure and returns (*doc)["none"]
  // so the caller still gets a reference.
  const auto find = [&](KeyId key) -> const JsonValue& {
    for (const JsonValue& p : (*doc)["positions"].items) {
      if (p["keyId"].number == key) return p;
    }
    ADD_FAILURE() << "no position for key " << key;
    return (*doc)["none"];
  };
  EXPECT_EQ(find(kA)["key"].text, "[A]");
  // A mapped to B shows B's name as its description and is not the default.
  EXPECT_EQ(find(kA)["description"].text, "[B]");
  EXPECT_FALSE(find(kA)["default"].boolean);
  EXPECT_EQ(find(kE)["typeName"].text, "macro");
  // The macro is named by its renumbered id 2 and its name.
  EXPECT_EQ(find(kE)["description"].text, "macro 2 \"second\"");
  EXPECT_EQ(find(kF)["description"].text, "[Volume up]");
  EXPECT_EQ(find(kG)["description"].text, "[Next effect]");
  // C's launch assignment came back as the default.
  EXPECT_EQ(find(kC)["typeName"].text, "default");
  EXPECT_TRUE(find(kC)["default"].boolean);
  // entry holds the raw record bytes; for the media key the first is 3.
  EXPECT_EQ(find(kF)["entry"][0].number, 3);

  // Without --profile: the current one (profile 2 maps A to Left Ctrl).
  SetStateBytes(10, {2});
  r = RunVirtual({"keymap"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Holds(r.out, "Key map of profile 2 ([Profile 3])\n")) << r.out;
  // In text form a line shows the key, its entry as hex bytes and the target's name.
  EXPECT_TRUE(Holds(r.out, ", [A], entry 02 01 01: [Left Ctrl]\n")) << r.out;
}

TEST_F(CtlProfiles, ACurrentProfileOutsideTheThreeNeedsAProfileOption) {
  // 3 lies beyond profiles 0 to 2, so keymap cannot take the current profile and asks for
  // --profile; giving one works.
  SetStateBytes(10, {3});
  ChildResult r = RunVirtual({"keymap"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errors,
            "radeructl: the keyboard names profile 3 as current; give --profile 0, 1 or 2\n");
  r = RunVirtual({"keymap", "--profile", "1"});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
}

}  // namespace
}  // namespace raderu::test
