// What the self-check reads from answers: echoes, statuses, checksums, and how the exchange
// log pairs answers with requests.
#include <gtest/gtest.h>

#include "ctl/DiagnoseAnswers.h"

namespace raderu::ctl {
namespace {

// A 64-byte request: byte 0 is 4, command at 3, length at 4, address little-endian at 5 and 6, and
// the 16-bit sum of bytes 3 to 63 little-endian in bytes 1 and 2; Request(15, 56, 112) sums to
// 183, so byte 1 is 183 and byte 2 is 0.
std::vector<uint8_t> Request(uint8_t command, uint8_t length, uint16_t address) {
  std::vector<uint8_t> r(64);
  r[0] = 4;
  r[3] = command;
  r[4] = length;
  r[5] = static_cast<uint8_t>(address);
  r[6] = static_cast<uint8_t>(address >> 8);
  uint32_t sum = 0;
  for (size_t i = 3; i < 64; ++i) sum += r[i];
  r[1] = static_cast<uint8_t>(sum);
  r[2] = static_cast<uint8_t>(sum >> 8);
  return r;
}

// The checksum an answer carries: the sum of its own bytes, zero, or a copy of its request's.
enum class Sum { kOwn, kZero, kRequests };

// An answer to `request` that echoes bytes 3 to 3 + echoed - 1, with a status, a data byte
// and the checksum kind given.
std::vector<uint8_t> Answer(const std::vector<uint8_t>& request, size_t echoed, uint8_t status,
                            Sum sum) {
  std::vector<uint8_t> a(64);
  a[0] = 4;
  std::copy_n(request.begin() + 3, echoed, a.begin() + 3);
  // Status at byte 7 and a nonzero data byte at 8, both set before the own sum so that sum covers
  // them.
  a[7] = status;
  a[8] = 0x5A;
  uint32_t own = 0;
  for (size_t i = 3; i < 64; ++i) own += a[i];
  const uint16_t value = sum == Sum::kOwn    ? static_cast<uint16_t>(own)
                         : sum == Sum::kZero ? 0
                                             : static_cast<uint16_t>(request[1] | request[2] << 8);
  a[1] = static_cast<uint8_t>(value);
  a[2] = static_cast<uint8_t>(value >> 8);
  return a;
}

TEST(DiagnoseAnswers, EchoStatusAndChecksumFacts) {
  // r3 has address 0, while r15 and r5 have nonzero addresses, so only these two can prove an
  // address echo.
  const auto r3 = Request(3, 44, 0), r15 = Request(15, 56, 112), r5 = Request(5, 56, 42);
  struct Case {
    const char* name;
    std::vector<Exchange> exchanges;
    int command, length, address, nonZero, nonZeroEchoed, own, zero, ofRequest;
    std::map<int, int> statuses;
  };
  // After the exchanges come the expected counts of command, length and address echoes, of
  // requests with a nonzero address, of those echoed, of own, zero and request checksums, then
  // statuses by value.
  const Case cases[] = {
      {"echoes bytes 3-6, own checksum",
       {{r3, Answer(r3, 4, 0, Sum::kOwn)}, {r15, Answer(r15, 4, 0, Sum::kOwn)}},
       2,
       2,
       2,
       1,
       1,
       2,
       0,
       0,
       {{0, 2}}},
      {"echoes the command only, no checksum",
       {{r15, Answer(r15, 1, 0x01, Sum::kZero)}, {r5, Answer(r5, 1, 0x01, Sum::kZero)}},
       2,
       0,
       0,
       2,
       0,
       0,
       2,
       0,
       {{1, 2}}},
      {"echoes command and length, repeats the request's checksum",
       {{r15, Answer(r15, 2, 0, Sum::kRequests)}, {r5, Answer(r5, 2, 0xFE, Sum::kRequests)}},
       2,
       2,
       0,
       2,
       0,
       0,
       0,
       2,
       {{0, 1}, {0xFE, 1}}},
      {"an address of 0 echoed proves little",
       {{r3, Answer(r3, 2, 0, Sum::kOwn)}},
       1,
       1,
       1,
       0,
       0,
       1,
       0,
       0,
       {{0, 1}}},
      {"a request without answer is no answer", {{r3, {}}}, 0, 0, 0, 0, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const AnswerFacts f = StudyAnswers(c.exchanges);
    SCOPED_TRACE(c.name);
    // Only the case with no answer expects 0 answers; every other case answers each of its
    // exchanges.
    EXPECT_EQ(f.answers, c.command == 0 ? 0 : static_cast<int>(c.exchanges.size()));
    EXPECT_EQ(f.commandEchoed, c.command);
    EXPECT_EQ(f.lengthEchoed, c.length);
    EXPECT_EQ(f.addressEchoed, c.address);
    EXPECT_EQ(f.nonZeroAddress, c.nonZero);
    EXPECT_EQ(f.nonZeroAddressEchoed, c.nonZeroEchoed);
    EXPECT_EQ(f.checksumOwn, c.own);
    EXPECT_EQ(f.checksumZero, c.zero);
    EXPECT_EQ(f.checksumOfRequest, c.ofRequest);
    EXPECT_EQ(f.statuses, c.statuses);
  }
}

TEST(DiagnoseAnswers, ShortAnswersEchoNothingTheyLack) {
  const auto r = Request(15, 56, 56);
  // Five bytes hold the command and length at 3 and 4, so both count as echoed, but the address
  // and status bytes are absent and neither counts.
  const std::vector<uint8_t> shortAnswer = {4, 0, 0, 15, 56};
  const AnswerFacts f = StudyAnswers(std::vector<Exchange>{{r, shortAnswer}});
  EXPECT_EQ(f.answers, 1);
  EXPECT_EQ(f.commandEchoed, 1);
  EXPECT_EQ(f.lengthEchoed, 1);
  EXPECT_EQ(f.addressEchoed, 0);
  EXPECT_TRUE(f.statuses.empty());
  EXPECT_EQ(f.sizes, (std::map<size_t, int>{{5, 1}}));
  EXPECT_EQ(f.commands, std::vector<int>{15});
}

TEST(DiagnoseAnswers, LogPairsEachAnswerWithTheRequestWrittenLast) {
  const auto a = Request(3, 44, 0), b = Request(15, 56, 56);
  const std::vector<uint8_t> consumer = {3, 0xFF, 0x02};
  // Reports passed to TapReport while the log exists show up in log, as Exchanges shows.
  ExchangeLog log;
  // Received before any request was written, so it pairs with nothing and counts as extra.
  TapReport(TraceDirection::kReceived, TraceUnit::kControl, a);  // nobody asked
  TapReport(TraceDirection::kWritten, TraceUnit::kControl, a);
  // A consumer report forms no exchange and is not counted as extra.
  TapReport(TraceDirection::kReceived, TraceUnit::kConsumer, consumer);
  TapReport(TraceDirection::kReceived, TraceUnit::kControl, Answer(a, 4, 0, Sum::kOwn));
  TapReport(TraceDirection::kReceived, TraceUnit::kControl, Answer(a, 4, 0, Sum::kOwn));
  // The second write of b replaces the first as the last one written, so the first b keeps no
  // answer.
  TapReport(TraceDirection::kWritten, TraceUnit::kControl, b);  // lost
  TapReport(TraceDirection::kWritten, TraceUnit::kControl, b);
  TapReport(TraceDirection::kReceived, TraceUnit::kControl, Answer(b, 4, 0, Sum::kOwn));
  const std::vector<Exchange> exchanges = log.Exchanges();
  ASSERT_EQ(exchanges.size(), 3u);
  EXPECT_EQ(exchanges[0].request, a);
  EXPECT_EQ(exchanges[0].answer, Answer(a, 4, 0, Sum::kOwn));
  EXPECT_TRUE(exchanges[1].answer.empty());
  EXPECT_EQ(exchanges[2].answer, Answer(b, 4, 0, Sum::kOwn));
  // Two extras: the answer before any write and the second answer to a.
  EXPECT_EQ(log.ExtraAnswers(), 2);
  // Only two of the three exchanges carry an answer.
  EXPECT_EQ(StudyAnswers(exchanges).answers, 2);
}

}  // namespace
}  // namespace raderu::ctl
