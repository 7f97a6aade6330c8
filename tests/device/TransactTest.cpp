// Transactions against the virtual keyboard: attempts, time-outs, wrong echoes, error
// statuses, answer buffers and the hand-off of answers from the library's thread.
#include <thread>

#include "VirtualKeyboardFixture.h"

namespace raderu::test {
namespace {

using R = TransactResult;

// Transact tests against the virtual keyboard. Answers are checked against the keyboard's own
// settings area, read directly from the keyboard.
class Transact : public VirtualKeyboardTest {
 protected:
  // A request for 56 bytes of the settings area at `address`.
  static ReportPacket SettingsRead(uint16_t address) {
    // Command 5, asking for 56 bytes from `address`; the checksum is stored so that the keyboard
    // accepts the request.
    ReportPacket request = ReportPacket::Request(5, 56, address);
    StoreChecksum(request);
    return request;
  }
  // Reads the virtual keyboard's settings area directly, bypassing the link, so it serves as the
  // reference for answer bytes 8 to 49.
  std::vector<uint8_t> SettingsBlock(uint32_t address) {
    return keyboard.Area(ZURAZID_AREA_SETTINGS, address, 42);
  }
};

// The answer echoes command 5 in byte 3, has status 0 in byte 7, and carries its data from byte 8;
// one attempt is enough.
TEST_F(Transact, AnswerCarriesEchoStatusAndData) {
  std::array<uint8_t, 64> answer{};
  uint32_t received = 0;
  ASSERT_EQ(link.Transact(SettingsRead(42).bytes, answer, received), R::kSuccess);
  EXPECT_EQ(received, 64u);
  EXPECT_EQ(answer[3], 5);
  EXPECT_EQ(answer[7], 0);
  EXPECT_EQ(std::vector<uint8_t>(answer.begin() + 8, answer.begin() + 50), SettingsBlock(42));
  EXPECT_EQ(keyboard.Requests().size(), 1u);
}

// At most three attempts, whatever the mix: the third event decides.
TEST_F(Transact, ThreeAttemptsWhateverTheMix) {
  constexpr int32_t kNone = ZURAZID_FAULT_NO_ANSWER, kEcho = ZURAZID_FAULT_WRONG_ECHO;
  constexpr int32_t kFE = ZURAZID_FAULT_STATUS_FE, kFF = ZURAZID_FAULT_STATUS_FF;
  struct Case {
    std::vector<int32_t> faults;
    R transact;
    R command;  // after the status mapping
    size_t writes;
  };
  // Each queued fault spoils one attempt, in order. Example {kNone, kEcho, kFE}: the first attempt
  // gets no answer, the second gets a wrong echo, and the third gets status 0xFE. Transact reports
  // kSuccess with 64 bytes, the command maps to kStatusFE, and there are 3 writes.
  const Case cases[] = {
      {{}, R::kSuccess, R::kSuccess, 1},
      {{kNone}, R::kSuccess, R::kSuccess, 2},
      {{kEcho, kEcho}, R::kSuccess, R::kSuccess, 3},
      {{kNone, kNone, kNone}, R::kNoAnswer, R::kNoAnswer, 3},
      {{kEcho, kEcho, kEcho}, R::kNoAnswer, R::kNoAnswer, 3},
      {{kFE, kFE, kFE}, R::kSuccess, R::kStatusFE, 3},
      {{kFF, kFF, kFF}, R::kSuccess, R::kStatusFF, 3},
      {{kFE, kFF}, R::kSuccess, R::kSuccess, 3},
      {{kNone, kEcho, kFE}, R::kSuccess, R::kStatusFE, 3},
      {{kFF, kEcho, kNone}, R::kNoAnswer, R::kNoAnswer, 3},
      {{kFE, kNone, kFF}, R::kSuccess, R::kStatusFF, 3},
  };
  for (const Case& c : cases) {
    for (int32_t fault : c.faults) ASSERT_EQ(keyboard.InjectFault(fault, 1, 0), 1);
    std::array<uint8_t, 64> answer{};
    uint32_t received = 0;
    const R result = link.Transact(SettingsRead(0).bytes, answer, received);
    SCOPED_TRACE(testing::PrintToString(c.faults));
    EXPECT_EQ(result, c.transact);
    EXPECT_EQ(CommandResult(result, answer[7]), c.command);
    // The received count is 64 only when the transaction succeeded, and 0 otherwise.
    EXPECT_EQ(received, result == R::kSuccess ? 64u : 0u);
    // Each case expects only its own writes, so reading Requests here takes only the requests made
    // since the previous case.
    EXPECT_EQ(keyboard.Requests().size(), c.writes);
  }
}

TEST_F(Transact, StatusFEThreeTimesIsSuccessForTransactAndMinus103ForTheCommand) {
  // A count of 3 queues three spoiled attempts in one call; TestCommand then reports the
  // command-level status error.
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  EXPECT_EQ(link.TestCommand(), R::kStatusFE);
  EXPECT_EQ(keyboard.Requests().size(), 3u);
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FF, 3, 0);
  EXPECT_EQ(link.TestCommand(), R::kStatusFF);
}

TEST_F(Transact, LongerAnswerIsCutToTheBuffer) {
  std::array<uint8_t, 64> buffer;
  buffer.fill(0xCC);
  uint32_t received = 0;
  // Only the first 16 bytes are offered, so the received count is 16 and the echo in byte 3 still
  // fits.
  ASSERT_EQ(link.Transact(SettingsRead(0).bytes, std::span(buffer).first(16), received),
            R::kSuccess);
  EXPECT_EQ(received, 16u);
  EXPECT_EQ(buffer[3], 5);
  // Bytes past the 16 offered keep their 0xCC filler.
  for (size_t i = 16; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xCC) << i;
}

TEST_F(Transact, ShorterAnswerLeavesTheRestOfTheBuffer) {
  std::array<uint8_t, 100> buffer;
  buffer.fill(0xCC);
  uint32_t received = 0;
  ASSERT_EQ(link.Transact(SettingsRead(0).bytes, buffer, received), R::kSuccess);
  EXPECT_EQ(received, 64u);
  // The answer fills 64 bytes, and bytes 64 to 99 keep their filler.
  for (size_t i = 64; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xCC) << i;
}

// The first attempt's answer comes after its wait ended: the second attempt's answer wins,
// and the late one, arriving when nobody waits, lands nowhere.
TEST_F(Transact, LateAnswerIsDroppedAndNotTakenForTheNextRequest) {
  // The first answer is held 200 beyond the answer wait, so that attempt times out and a second
  // attempt is made.
  const int32_t late = static_cast<int32_t>(kTestTiming.answerWait.count()) + 200;
  keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 1, late);
  std::array<uint8_t, 64> first{};
  uint32_t received = 0;
  ASSERT_EQ(link.Transact(SettingsRead(0).bytes, first, received), R::kSuccess);
  EXPECT_EQ(keyboard.Requests().size(), 2u);
  // The buffer is filled after Transact has returned; if the late answer were copied into it, the
  // loop below would find other bytes.
  first.fill(0xAB);
  ASSERT_EQ(keyboard.WaitIdle(5000), 1);  // the late answer has been delivered
  for (uint8_t b : first) ASSERT_EQ(b, 0xAB);

  std::array<uint8_t, 64> second{};
  ASSERT_EQ(link.Transact(SettingsRead(84).bytes, second, received), R::kSuccess);
  // Byte 5 echoes address 84, so this answer belongs to the new request and not to the late one
  // for address 0.
  EXPECT_EQ(second[5], 84);
  EXPECT_EQ(std::vector<uint8_t>(second.begin() + 8, second.begin() + 50), SettingsBlock(84));
}

// After a detach every operation reports kNoKeyboard and none of them calls the library's write.
TEST_F(Transact, NoKeyboardMeansZeroAndNothingWritten) {
  ASSERT_EQ(keyboard.Detach(), 1);
  const int32_t writesBefore = keyboard.WriteCalls();
  std::array<uint8_t, 378> keyMap{};
  std::array<uint8_t, 44> state{};
  std::vector<uint8_t> macros(100);
  EXPECT_EQ(link.BeginGroup(), R::kNoKeyboard);
  EXPECT_EQ(link.ReadDeviceState(state), R::kNoKeyboard);
  EXPECT_EQ(link.WriteKeyMap(0, keyMap), R::kNoKeyboard);
  EXPECT_EQ(link.ReadMacroArea(macros), R::kNoKeyboard);
  EXPECT_EQ(link.EndGroup(), R::kNoKeyboard);
  EXPECT_EQ(keyboard.WriteCalls(), writesBefore);
}

// Transactions from several threads run one after another, each with its own answer.
TEST_F(Transact, ConcurrentTransactionsEachGetTheirOwnAnswer) {
  // Each thread makes 200 reads at its own address and counts mismatches in its own variable. An
  // answer handed to the wrong thread would show up as the other address's block.
  auto reader = [this](uint16_t address, std::vector<uint8_t> expected, int& mismatches) {
    for (int i = 0; i < 200; ++i) {
      std::array<uint8_t, kMaxPayload> out{};
      if (link.ReadSettings(address, out) != R::kSuccess ||
          !std::equal(expected.begin(), expected.end(), out.begin())) {
        ++mismatches;
      }
    }
  };
  int mismatchesA = 0, mismatchesB = 0;
  std::thread a(reader, 0, SettingsBlock(0), std::ref(mismatchesA));
  std::thread b(reader, 42, SettingsBlock(42), std::ref(mismatchesB));
  a.join();
  b.join();
  EXPECT_EQ(mismatchesA, 0);
  EXPECT_EQ(mismatchesB, 0);
}

// The end of the program: a request under way (here waiting for a late answer) ends with its
// answer; after that no request, report or LED write reaches the keyboard.
TEST_F(Transact, ClosingLetsTheRequestUnderWayEndAndSendsNothingMore) {
  ASSERT_EQ(keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 1, 150), 1);
  const int32_t writesBefore = keyboard.WriteCalls();
  R underWay = R::kNoKeyboard;
  std::thread request([&] {
    std::array<uint8_t, 64> answer{};
    uint32_t received = 0;
    underWay = link.Transact(SettingsRead(0).bytes, answer, received);
  });
  while (keyboard.WriteCalls() == writesBefore) std::this_thread::yield();
  link.Close();
  request.join();
  EXPECT_EQ(underWay, R::kSuccess);
  EXPECT_TRUE(link.Closed());
  // Clears the recorded requests, so the emptiness check at the end sees only what was sent after
  // closing.
  keyboard.Requests();

  const int32_t writesAtClose = keyboard.WriteCalls();
  // The LED report is read before closing, so the test can show that ToggleBank wrote nothing
  // afterwards.
  const std::vector<uint8_t> led = keyboard.Area(ZURAZID_AREA_LED_REPORT, 0, 2);
  std::array<uint8_t, 64> answer{};
  uint32_t received = 0;
  EXPECT_EQ(link.Transact(SettingsRead(0).bytes, answer, received), R::kNoKeyboard);
  EXPECT_NE(link.BeginGroup(), R::kSuccess);
  EXPECT_EQ(link.EnterBootMode(), 0);
  link.ToggleBank();
  // Waiting until the keyboard is idle lets any write that was still on its way land before the
  // write count is compared.
  EXPECT_EQ(keyboard.WaitIdle(5000), 1);
  EXPECT_EQ(keyboard.WriteCalls(), writesAtClose);
  EXPECT_TRUE(keyboard.Requests().empty());
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_LED_REPORT, 0, 2), led);
}

}  // namespace
}  // namespace raderu::test
