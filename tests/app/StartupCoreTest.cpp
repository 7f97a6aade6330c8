/*
 * Checks the start-up building blocks without any window. It covers finding another running copy
 * of the program in a process list, reading that list from a proc-style folder, the lock file that
 * admits one holder at a time, parsing the start options, the byte records that pass messages and
 * activation tokens between starts, and the credentials of a socket peer. Process lists are mostly
 * built by hand as ProcessEntry values. The folder reader is fed a fake tree in a temporary
 * folder, so both the parsing and the filtering are pinned down.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "../support/TempDir.h"
#include "app/StartOptions.h"
#include "platform/ExeFolder.h"
#include "platform/InstanceLock.h"
#include "platform/InstanceMessage.h"
#include "platform/MainWindowLink.h"
#include "platform/PeerCredentials.h"
#include "platform/ProcessList.h"

namespace raderu {
namespace {

// The caller's user id in the hand-built lists; it matters only in that it differs from 0 and from
// kMe + 1.
constexpr uint32_t kMe = 1000;

TEST(FindInstanceProcess, FirstMatchFromTheSecondEntryIgnoringCase) {
  // The search skips the first entry and compares whole names without regard to case. So pid 1 is
  // passed over, and 77 wins over 90 for either spelling. A return of 0 means no copy was found.
  const std::vector<ProcessEntry> list = {{1, "Raderu", kMe},
                                          {40, "bash", kMe},
                                          {52, "", kMe},
                                          {77, "RADERU", kMe},
                                          {90, "raderu", kMe}};
  EXPECT_EQ(FindInstanceProcess(list, "Raderu", kMe), 77u);  // entry 0 is never looked at
  EXPECT_EQ(FindInstanceProcess(list, "raderu", kMe), 77u);
  EXPECT_EQ(FindInstanceProcess(list, "bash", kMe), 40u);
  // A prefix of the name is not a match, because the whole name has to be equal.
  EXPECT_EQ(FindInstanceProcess(list, "Rader", kMe), 0u);
  EXPECT_EQ(FindInstanceProcess(list, "", kMe), 0u);  // unreadable names never match
  // A one-entry list yields 0, because its only entry is the one that is skipped.
  EXPECT_EQ(FindInstanceProcess({{5, "Raderu", kMe}}, "Raderu", kMe), 0u);
  EXPECT_EQ(FindInstanceProcess({}, "Raderu", kMe), 0u);
}

TEST(FindInstanceProcess, OnlyTheSameUsersCopiesCount) {
  // Only the entry whose uid equals the asked user counts. Pids 30, 40 and 50 belong to root, to
  // another user and to an unknown user.
  const std::vector<ProcessEntry> list = {{1, "init", 0},
                                          {30, "Raderu", 0},
                                          {40, "Raderu", kMe + 1},
                                          {50, "Raderu", kUnknownUser},
                                          {60, "Raderu", kMe}};
  EXPECT_EQ(FindInstanceProcess(list, "Raderu", kMe), 60u);
  EXPECT_EQ(FindInstanceProcess(list, "Raderu", kMe + 1), 40u);
  // Even though pid 50 carries kUnknownUser, asking as that user finds nothing, so an unknown user
  // never matches.
  EXPECT_EQ(FindInstanceProcess(list, "Raderu", kUnknownUser), 0u);
  // The first four entries hold no copy of kMe's, so the result is 0, which reads as false.
  EXPECT_FALSE(FindInstanceProcess(std::vector<ProcessEntry>(list.begin(), list.begin() + 4),
                                   "Raderu", kMe));
}

TEST(IsInstanceProcess, TheProcessMustBeThisUsersCopyOfTheProgram) {
  const std::vector<ProcessEntry> list = {
      {1, "init", 0}, {40, "Raderu", kMe + 1}, {60, "raderu", kMe}, {70, "bash", kMe}};
  struct Case {
    uint32_t pid;
    bool expected;
  };
  // Pid 60 passes with a lower-case name. Pid 40 fails on its user, 70 on its name, 99 because it
  // is not listed, and 1 on both its name and its user.
  for (const Case c :
       {Case{60, true}, Case{40, false}, Case{70, false}, Case{99, false}, Case{1, false}}) {
    EXPECT_EQ(IsInstanceProcess(list, c.pid, "Raderu", kMe), c.expected) << c.pid;
  }
}

TEST(ReadProcessList, NamesComeFromEachProcessExecutable) {
  test::TempDir proc;
  auto addProcess = [&](const std::string& pid, const std::string& exe) {
    std::filesystem::create_directory(proc / pid);
    if (!exe.empty()) std::filesystem::create_symlink(exe, proc / pid / "exe");
    // The Uid line holds four numbers: 1000 plus the length of the pid text, then the pid itself.
    // For "431" that is "Uid: 1003 431 0 0", so the expected uid 431 shows that the second number
    // is the one read.
    test::WriteFile(proc / pid / "status", "Name:\tx\nUmask:\t0022\nUid:\t" +
                                               std::to_string(1000 + pid.size()) + "\t" + pid +
                                               "\t0\t0\nGid:\t0\t0\t0\t0\n");
  };
  addProcess("1", "/sbin/init");
  addProcess("431", "/opt/raderu/Raderu");
  // The " (deleted)" suffix of a replaced executable is dropped, so pid 432 still reads as
  // "Raderu".
  addProcess("432", "/opt/raderu/Raderu (deleted)");  // replaced while running
  // With no exe link, the entry is kept but its name is empty, and empty names never match a
  // search.
  addProcess("433", "");                              // a zombie or another user's
  addProcess("self", "/usr/bin/x");                   // not a process folder
  // Neither "self" (not numeric) nor "net" becomes an entry, which leaves exactly four.
  std::filesystem::create_directory(proc / "net");

  std::vector<ProcessEntry> list = ReadProcessList(proc.path());
  // Sorting by pid fixes the order, because the folder listing comes in no fixed order.
  std::sort(list.begin(), list.end(),
            [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].exeName, "init");
  EXPECT_EQ(list[1].exeName, "Raderu");
  EXPECT_EQ(list[2].exeName, "Raderu");
  EXPECT_EQ(list[3].exeName, "");
  EXPECT_EQ(list[1].uid, 431u);  // the effective user, the second number
  EXPECT_EQ(list[3].uid, 433u);
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(ReadProcessList(proc / "absent").empty());
}

// After process numbers wrap, a later start ("/Kill" among them) may come before the running
// instance in the list; it never takes itself for the running instance.
TEST(FindOtherInstanceProcess, SkipsTheCallerWhereverTheListNamesIt) {
  // kSelf is the caller's pid; it is excluded wherever it stands in the list, while the rest of
  // the search keeps its usual rules.
  constexpr uint32_t kUser = 1000, kSelf = 120;
  const ProcessEntry init{1, "systemd", 0};
  const ProcessEntry self{kSelf, "Raderu", kUser};
  struct Case {
    std::vector<ProcessEntry> list;
    uint32_t expected;
  };
  const Case cases[] = {
      {{init, self, {4711, "Raderu", kUser}}, 4711},  // the caller first
      {{init, {90, "raderu", kUser}, self}, 90},      // the running one first
      {{init, self}, 0},                              // nobody else
      {{init, self, {300, "Raderu", kUser + 1}}, 0},  // another user's copy
      {{init, self, {301, "Raderu-other", kUser}, {302, "", kUser}}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindOtherInstanceProcess(c.list, "Raderu", kUser, kSelf), c.expected)
        << c.list.size() << " " << c.expected;
  }
}

TEST(ReadProcessList, TheRealListHoldsThisProcess) {
  // Read from the real process folder, the running test appears under its own pid, with its
  // executable's file name and its user id.
  const std::vector<ProcessEntry> list = ReadProcessList();
  const auto self = std::find_if(list.begin(), list.end(),
                                 [](const ProcessEntry& e) { return e.pid == CurrentProcessId(); });
  ASSERT_NE(self, list.end());
  EXPECT_EQ(self->exeName, ExecutablePath().filename().string());
  EXPECT_EQ(self->uid, CurrentUserId());
}

TEST(InstanceLock, OneHolderAtATimeUntilReleased) {
  test::TempDir dir;
  const std::filesystem::path path = dir / "VA77Z31U-1000.lock";
  InstanceLock first;
  InstanceLock second;
  ASSERT_EQ(first.Take(path), InstanceLock::Result::kTaken);
  // The lock file is created readable and writable by its owner only.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(second.Take(path), InstanceLock::Result::kHeldElsewhere);
  EXPECT_FALSE(second.IsHeld());
  // A moved lock stays held by its new owner, so the second taker is still refused until Release.
  InstanceLock moved = std::move(first);
  EXPECT_EQ(second.Take(path), InstanceLock::Result::kHeldElsewhere);
  moved.Release();
  EXPECT_EQ(second.Take(path), InstanceLock::Result::kTaken);
}

TEST(InstanceLock, ALinkOrFolderPlantedAtItsPlaceIsNotUsed) {
  test::TempDir dir;
  test::WriteFile(dir / "target", "");
  std::filesystem::create_symlink(dir / "target", dir / "link.lock");
  std::filesystem::create_directory(dir / "folder.lock");
  InstanceLock lock;
  // A symlink, a folder or a path whose parent is missing gives kFailed rather than
  // kHeldElsewhere, and the lock is not left held.
  EXPECT_EQ(lock.Take(dir / "link.lock"), InstanceLock::Result::kFailed);
  EXPECT_EQ(lock.Take(dir / "folder.lock"), InstanceLock::Result::kFailed);
  EXPECT_EQ(lock.Take(dir / "absent" / "x.lock"), InstanceLock::Result::kFailed);
  EXPECT_FALSE(lock.IsHeld());
}

TEST(StartOptions, BothOptionsIgnoringCaseAndNothingElse) {
  struct Case {
    std::vector<std::string> arguments;
    bool kill, start;
  };
  // An option counts only as a whole argument made of a slash and the word, in any case. A dash, a
  // missing slash, a longer word or a bare slash are all ignored.
  const Case cases[] = {
      {{}, false, false},        {{"/Kill"}, true, false},
      {{"/kill"}, true, false},  {{"/KILL", "/start"}, true, true},
      {{"/Start"}, false, true}, {{"-kill", "Kill", "/Killer", "/Start2", "/"}, false, false},
  };
  for (const Case& c : cases) {
    const StartOptions options = ParseStartOptions(c.arguments);
    EXPECT_EQ(options.kill, c.kill);
    EXPECT_EQ(options.start, c.start);
  }
}

TEST(InstanceMessage, OpenAndKillRoundTripWithTheMark) {
  const auto open = EncodeInstanceMessage({msg::kOpen, code::kOpen});
  // The encoded open message is compared byte for byte with a fixed twelve-byte layout, so any
  // change to the encoding fails here.
  const std::array<uint8_t, 12> expected = {0x4E, 0x49, 0x41, 0x4D, 0x50, 0x53,
                                            0x00, 0x00, 0x4E, 0x45, 0x50, 0x4F};
  EXPECT_EQ(open, expected);
  const auto decoded = DecodeInstanceMessage(open);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->message, msg::kOpen);
  EXPECT_EQ(decoded->wParam, code::kOpen);

  const auto kill = DecodeInstanceMessage(EncodeInstanceMessage({msg::kKill, code::kKill}));
  ASSERT_TRUE(kill.has_value());
  EXPECT_EQ(kill->wParam, 0x4C4C494Bu);
}

TEST(InstanceMessage, EverythingElseIsRefused) {
  // Only the open and kill pairs decode; any other message, or a known message carrying the other
  // code, is refused.
  const InstanceMessage others[] = {
      {msg::kOpen, code::kVer},     {msg::kOpen, code::kKill},  {msg::kKill, code::kOpen},
      {msg::kProfile, code::kProf}, {msg::kStart, code::kInit}, {msg::kSliderPosition, 1178},
  };
  for (const InstanceMessage& m : others) {
    EXPECT_FALSE(DecodeInstanceMessage(EncodeInstanceMessage(m)).has_value()) << m.message;
  }
  auto badMark = EncodeInstanceMessage({msg::kOpen, code::kOpen});
  // Flipping one bit of the first byte, cutting the record to eleven bytes, or passing it empty
  // makes the decode fail.
  badMark[0] ^= 1;
  EXPECT_FALSE(DecodeInstanceMessage(badMark).has_value());
  const auto good = EncodeInstanceMessage({msg::kOpen, code::kOpen});
  EXPECT_FALSE(DecodeInstanceMessage(std::span(good).first(11)).has_value());
  EXPECT_FALSE(DecodeInstanceMessage({}).has_value());

  const auto reply = EncodeInstanceReply(0xA1B2C3D4);
  EXPECT_EQ(DecodeInstanceReply(reply), 0xA1B2C3D4u);
}

TEST(ActivationToken, RecordsRoundTripAndBadOnesAreRefused) {
  using State = ActivationTokenRecord::State;
  const std::string longest(kActivationTokenMaxLength, 'x');
  for (const std::string& token :
       {std::string(), std::string("gnome-shell/Raderu/1234-0-x_TIME5"), longest}) {
    const auto bytes = EncodeActivationToken(token);
    ASSERT_EQ(bytes.size(), kActivationTokenHeaderSize + token.size());
    const auto record = DecodeActivationToken(bytes);
    EXPECT_EQ(record.state, State::kComplete);
    EXPECT_EQ(record.token, token);
    EXPECT_EQ(record.size, bytes.size());
    // Every shorter beginning is incomplete, not wrong.
    for (size_t n = 0; n < bytes.size(); ++n) {
      // Each prefix of a valid record, down to zero bytes, is reported as incomplete, so a reader
      // can wait for more bytes.
      EXPECT_EQ(DecodeActivationToken(std::span(bytes).first(n)).state, State::kIncomplete) << n;
    }
  }
  // A token that is no token is sent as an empty one.
  for (const std::string& bad : {std::string("a b"), std::string("tab\t"), std::string("\x7F"),
                                 std::string("\xC3\xA9"), longest + "x"}) {
    // Tokens with spaces, control bytes, non-ASCII bytes or more than the maximum length are
    // refused, and they are encoded as an empty token.
    EXPECT_FALSE(IsActivationToken(bad));
    EXPECT_EQ(DecodeActivationToken(EncodeActivationToken(bad)).token, "");
  }
  // Wrong records: the mark, a length over the bound, bytes that are no token.
  auto badMark = EncodeActivationToken("abc");
  badMark[2] ^= 1;
  EXPECT_EQ(DecodeActivationToken(badMark).state, State::kInvalid);
  // Even a three-byte prefix with a wrong mark is invalid rather than incomplete, so the mark is
  // checked before the record is whole.
  EXPECT_EQ(DecodeActivationToken(std::span(badMark).first(3)).state, State::kInvalid);
  auto tooLong = EncodeActivationToken("");
  tooLong[5] = 1;  // 256 bytes
  EXPECT_EQ(DecodeActivationToken(tooLong).state, State::kInvalid);
  auto space = EncodeActivationToken("abc");
  // The space is planted after encoding, which shows that the decoder itself checks the token's
  // characters.
  space[kActivationTokenHeaderSize + 1] = ' ';
  EXPECT_EQ(DecodeActivationToken(space).state, State::kInvalid);
}

TEST(PeerCredentials, OnlyAKnownPeerOfTheSameUserIsAccepted) {
  const uint32_t me = CurrentUserId();
  EXPECT_TRUE(IsSameUserPeer(PeerCredentials{1234, me}, me));
  EXPECT_FALSE(IsSameUserPeer(PeerCredentials{1234, me + 1}, me));
  // User 0 gets no special treatment; only an exact uid match is accepted.
  EXPECT_FALSE(IsSameUserPeer(PeerCredentials{1234, 0}, 1000));
  EXPECT_FALSE(IsSameUserPeer(std::nullopt, me));
}

TEST(PeerCredentials, ReadFromAConnectedSocket) {
  int fds[2];
  // Both ends of the pair belong to this process, so the peer's pid and uid must be its own.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  const auto peer = ReadPeerCredentials(fds[0]);
  ASSERT_TRUE(peer.has_value());
  EXPECT_EQ(peer->uid, CurrentUserId());
  EXPECT_EQ(peer->pid, CurrentProcessId());
  close(fds[0]);
  close(fds[1]);
  EXPECT_FALSE(ReadPeerCredentials(-1).has_value());
  // A descriptor that is closed, or -1, gives no credentials.
  EXPECT_FALSE(ReadPeerCredentials(fds[0]).has_value());  // closed
}

}  // namespace
}  // namespace raderu
