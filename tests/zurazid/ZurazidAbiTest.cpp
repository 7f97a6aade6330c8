// The shipped library through its C ABI, with the virtual keyboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <optional>

#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"
#include "EventLog.h"
#include "Requests.h"
#include "zurazid/Zurazid.h"

extern "C" {
// The declarations below are the library's exported C functions, called here directly. Each
// Request call takes a check value that must match ZurazidCheckValue over the same unit, callback,
// tag and data, or the call is refused and nothing is done.
int32_t Debug(int32_t);
int32_t Init(int32_t);
int32_t End(void);
int32_t RequestGetDeviceCount(const ZurazidUnit*, ZurazidCallback, uint32_t, uint32_t, int32_t*);
int32_t DeleteRequestFromUnitId(int32_t);
int32_t DeleteRequestFromHandle(void*);
int32_t RequestWrite(const ZurazidUnit*, ZurazidCallback, uint32_t, const uint8_t*, uint32_t,
                     uint32_t, int32_t*);
int32_t RequestWriteOne(const ZurazidUnit*, ZurazidCallback, uint32_t, const uint8_t*, uint32_t,
                        uint32_t, int32_t*);
int32_t RequestStatusWrite(const ZurazidUnit*, ZurazidCallback, uint32_t, const uint8_t*, uint32_t,
                           uint32_t, int32_t*);
int32_t RequestStatusGet(const ZurazidUnit*, ZurazidCallback, uint32_t, const uint8_t*, uint32_t,
                         uint32_t, int32_t*);
int32_t RequestStatusSetFeature(const ZurazidUnit*, ZurazidCallback, uint32_t, const uint8_t*,
                                uint32_t, uint32_t, int32_t*);
int32_t RequestAsyncRead(const ZurazidUnit*, ZurazidCallback, uint32_t, uint32_t, int32_t*);
}

namespace zurazid::test {
namespace {

constexpr ZurazidUnit kConsumer{ZURAZID_UNIT_KIND, 0x0C45, 0x8520, 0x000C, 0x0001, 0};
constexpr ZurazidUnit kControl{ZURAZID_UNIT_KIND, 0x0C45, 0x8520, 0xFF1C, 0x0092, 0};
constexpr ZurazidUnit kLed{ZURAZID_UNIT_KIND, 0x0C45, 0x8520, 0x0008, 0x0089, 0};
// Tags are handed back with every event, and WithTag filters on them, so each open unit gets its
// own tag to tell its events apart.
constexpr uint32_t kConsumerTag = 0x434F4E53, kControlTag = 0x4354524C, kLedTag = 0x004C4544;

Report Request(uint8_t command, uint8_t length, uint16_t address) {
  return MakeRequest(command, length, address);
}

// Sends one 64-byte report to the control unit with no callback, tag 0 and no id out, using the
// matching check value; returns the library's result, 1 when accepted.
int32_t WriteOne(const Report& r) {
  return RequestWriteOne(&kControl, nullptr, 0, r.data(), 64,
                         ZurazidCheckValue(&kControl, nullptr, 0, r.data(), 64), nullptr);
}

// Starts an asynchronous read on the unit that reports through RecordEvent with the given tag;
// returns the request id, which stays 0 when the call is refused, as after End.
int32_t OpenUnit(const ZurazidUnit& unit, uint32_t tag) {
  int32_t id = 0;
  RequestAsyncRead(&unit, &RecordEvent, tag,
                   ZurazidCheckValue(&unit, &RecordEvent, tag, nullptr, 0), &id);
  return id;
}

class ZurazidAbi : public ::testing::Test {
 protected:
  // The variable must name the image before Init, since Init chooses the virtual keyboard from it.
  void SetUp() override {
    Events().Clear();
    image_.emplace("ZURAZID_VIRTUAL", (dir / "kb.img").c_str());
    ASSERT_GT(Init(0), 0);
  }
  // End runs before the variable is restored, so the library stops while it still points at this
  // test's image.
  void TearDown() override {
    End();
    image_.reset();
  }
  raderu::test::TempDir dir;
  // Optional so a test can point the variable at another file after End, as the refused-image test
  // does.
  std::optional<raderu::test::ScopedEnv> image_;
};

TEST(ZurazidCheckValue, WeightsAsFixed) {
  // Worked out by hand from weight[b] = (b x 167 + 13) mod 256.
  EXPECT_EQ(ZurazidCheckValue(&kControl, nullptr, 0, nullptr, 0), 1418u);
  // These expected sums are fixed numbers, so any change to the weighting or to the order of the
  // counted fields shows up here.
  const uint8_t data[] = {4, 1, 0, 1};
  EXPECT_EQ(ZurazidCheckValue(&kConsumer, nullptr, kConsumerTag, data, 4), 2701u);
  // The callback pointer counts with its bytes as stored.
  ZurazidCallback callback = &RecordEvent;
  uint8_t bytes[sizeof callback];
  std::memcpy(bytes, &callback, sizeof callback);
  // With a null callback the pointer's bytes are all zero and each weighs 13 (0 x 167 + 13), so
  // the null-callback total minus those weights plus the real bytes' weights is the expected
  // value.
  uint32_t expected = 1418 - 13 * sizeof callback;
  for (uint8_t b : bytes) expected += ZurazidWeight(b);
  EXPECT_EQ(ZurazidCheckValue(&kControl, callback, 0, nullptr, 0), expected);
}

// Without ZURAZID_VIRTUAL the library talks to real keyboards through hidapi; it starts and
// stops cleanly whether or not one is attached.
TEST(ZurazidHidapi, StartsAndEndsWithoutTheVirtualKeyboard) {
  // A ScopedEnv given nullptr takes the variable out of the environment for this test only.
  const raderu::test::ScopedEnv noImage("ZURAZID_VIRTUAL", nullptr);
  ASSERT_GT(Init(0), 0);
  EXPECT_EQ(ZurazidVirtualActive(), 0);
  EXPECT_EQ(ZurazidVirtualDetach(), 0);
  EXPECT_GE(RequestGetDeviceCount(&kControl, nullptr, 0,
                                  ZurazidCheckValue(&kControl, nullptr, 0, nullptr, 0), nullptr),
            0);
  // The id is handed out even though no keyboard may be present.
  EXPECT_GT(OpenUnit(kControl, kControlTag), 0) << "made now, opened when a keyboard comes";
  ZurazidDiagnosis diagnosis{};
  diagnosis.size = sizeof diagnosis;
  ASSERT_EQ(ZurazidDiagnose(&diagnosis), 1);
  EXPECT_EQ(diagnosis.backend, ZURAZID_BACKEND_HIDAPI);
  // rfind with position 0 matches only at the start, so this checks that the detail begins with
  // the hidapi prefix.
  EXPECT_EQ(std::string(diagnosis.backendDetail).rfind("hidapi 0.", 0), 0u)
      << diagnosis.backendDetail;
  EXPECT_EQ(End(), 1);
  EXPECT_EQ(OpenUnit(kControl, kControlTag), 0) << "ended: nothing is made";
  EXPECT_EQ(ZurazidDiagnose(&diagnosis), 0) << "ended: no backend to describe";
}

TEST_F(ZurazidAbi, DiagnosisNamesTheVirtualKeyboardAndItsImage) {
  ZurazidDiagnosis diagnosis{};
  // The size field is still 0 here, so the call is refused.
  EXPECT_EQ(ZurazidDiagnose(&diagnosis), 0) << "the caller must give the record's size";
  EXPECT_EQ(ZurazidDiagnose(nullptr), 0);
  diagnosis.size = sizeof diagnosis;
  // Set to a non-zero value so the check below proves the library writes the field rather than
  // leaving it.
  diagnosis.interfaceCount = 5;
  ASSERT_EQ(ZurazidDiagnose(&diagnosis), 1);
  EXPECT_EQ(diagnosis.backend, ZURAZID_BACKEND_VIRTUAL);
  EXPECT_EQ(std::string(diagnosis.backendDetail), (dir / "kb.img").string());
  EXPECT_EQ(diagnosis.interfaceCount, 0);
  // Waiting for idle first makes the empty request queue mean nothing was sent, not that a request
  // is still in flight.
  ASSERT_EQ(ZurazidVirtualWaitIdle(5000), 1);
  Report received[4];
  EXPECT_EQ(ZurazidVirtualTakeRequests(received[0].data(), 4), 0) << "nothing was sent";
}

TEST_F(ZurazidAbi, WrongCheckValueIsRefusedAndNothingIsDone) {
  const Report request = Request(13, 0, 0);
  const uint32_t right = ZurazidCheckValue(&kControl, nullptr, 0, request.data(), 64);
  int32_t id = 7;
  // The value was computed over the write's data bytes, so it does not fit this call, which has
  // none.
  EXPECT_EQ(RequestGetDeviceCount(&kControl, nullptr, 0, right, nullptr), 0)
      << "the check of another call";
  EXPECT_EQ(RequestWriteOne(&kControl, nullptr, 0, request.data(), 64, right + 1, nullptr), 0);
  EXPECT_EQ(RequestWriteOne(&kControl, nullptr, 0, request.data(), 64, right, nullptr), 1);
  // A refused call also resets the id output to 0; it held 7 before.
  EXPECT_EQ(RequestAsyncRead(&kControl, &RecordEvent, kControlTag, 0, &id), 0);
  EXPECT_EQ(id, 0);
  const uint8_t led[] = {5, 3};
  EXPECT_EQ(RequestStatusWrite(&kLed, nullptr, kLedTag, led, 2, 0, &id), 0);
  ASSERT_EQ(ZurazidVirtualWaitIdle(5000), 1);
  EXPECT_EQ(ZurazidVirtualWriteCalls(), 1) << "only the call with the right value counts";
  Report received[4];
  EXPECT_EQ(ZurazidVirtualTakeRequests(received[0].data(), 4), 1);
  uint8_t ledNow[2];
  ZurazidVirtualReadArea(ZURAZID_AREA_LED_REPORT, 0, ledNow, 2);
  // Byte 1 still holds its earlier value of 2, because the write of 3 was refused.
  EXPECT_EQ(ledNow[1], 2) << "the refused LED write changed nothing";
}

TEST_F(ZurazidAbi, AnswersArriveOnTheLibrarysThreadWithTheControlTag) {
  ASSERT_GT(OpenUnit(kControl, kControlTag), 0);
  EXPECT_EQ(RequestGetDeviceCount(&kControl, nullptr, 0,
                                  ZurazidCheckValue(&kControl, nullptr, 0, nullptr, 0), nullptr),
            1);
  // Command 3 with length 44; the answer echoes the command in byte 3.
  ASSERT_EQ(WriteOne(Request(3, 44, 0)), 1);
  const auto answers = Events().WaitFor(1, WithTag(ZURAZID_EVENT_DATA, kControlTag));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].length, 64u);
  EXPECT_EQ(answers[0].data[0], 4);
  EXPECT_EQ(answers[0].data[3], 3);
  // The state block starts at byte 8, so this is its byte 11.
  EXPECT_EQ(answers[0].data[8 + 11], 64) << "macro space byte of the state block";
  EXPECT_EQ(answers[0].lastInput, (std::vector<uint8_t>{answers[0].data[1], answers[0].data[2]}));
  // The callback runs on a thread of the library, not on the thread that made the request.
  EXPECT_NE(answers[0].thread, std::this_thread::get_id());
}

TEST_F(ZurazidAbi, ConsumerCodesArriveAsTheUnitsLastInput) {
  ASSERT_GT(OpenUnit(kConsumer, kConsumerTag), 0);
  ASSERT_GT(OpenUnit(kControl, kControlTag), 0);
  ASSERT_EQ(ZurazidVirtualSendConsumer(0x02FF), 1);
  const auto events = Events().WaitFor(1, WithTag(ZURAZID_EVENT_DATA, kConsumerTag));
  ASSERT_EQ(events.size(), 1u);
  // The code 0x02FF arrives low byte first, as 0xFF then 0x02.
  EXPECT_EQ(events[0].lastInput, (std::vector<uint8_t>{0xFF, 0x02}));
  ASSERT_EQ(ZurazidVirtualWaitIdle(5000), 1);
  // After idle, the control unit has no data events: the consumer code reaches only the consumer
  // unit.
  EXPECT_TRUE(Events().WaitFor(0, WithTag(ZURAZID_EVENT_DATA, kControlTag)).empty());
}

TEST_F(ZurazidAbi, DetachAttachAndBootModeAreReportedToEveryOpenUnit) {
  ASSERT_GT(OpenUnit(kConsumer, kConsumerTag), 0);
  ASSERT_GT(OpenUnit(kControl, kControlTag), 0);
  ASSERT_EQ(ZurazidVirtualDetach(), 1);
  EXPECT_EQ(ZurazidVirtualDetach(), 0) << "already gone";
  ASSERT_EQ(ZurazidVirtualAttach(), 1);
  Report boot{};
  boot[0] = 4;
  boot[3] = boot[4] = 0xEE;
  ASSERT_EQ(WriteOne(boot), 1);
  // Three presence events in order: detach (length 0), attach (length 1), then leaving again after
  // the boot report.
  const auto control = Events().WaitFor(3, WithTag(ZURAZID_EVENT_PRESENCE, kControlTag));
  ASSERT_EQ(control.size(), 3u);
  EXPECT_EQ(control[0].length, 0u);
  EXPECT_EQ(control[1].length, 1u);
  EXPECT_EQ(control[2].length, 0u) << "boot mode: the keyboard leaves";
  EXPECT_EQ(Events().WaitFor(3, WithTag(ZURAZID_EVENT_PRESENCE, kConsumerTag)).size(), 3u);
  EXPECT_EQ(WriteOne(Request(13, 0, 0)), 0) << "a keyboard that is gone takes no writes";
}

TEST_F(ZurazidAbi, DeletedRequestsAndEndStopEvents) {
  const int32_t consumer = OpenUnit(kConsumer, kConsumerTag);
  ASSERT_GT(consumer, 0);
  EXPECT_EQ(DeleteRequestFromUnitId(consumer), 1);
  EXPECT_EQ(DeleteRequestFromUnitId(consumer), 0);
  OpenUnit(kControl, kControlTag);
  // Deleting by handle uses the callback pointer; here it removes the control unit's request
  // opened with RecordEvent.
  EXPECT_EQ(DeleteRequestFromHandle(reinterpret_cast<void*>(&RecordEvent)), 1);
  ZurazidVirtualSendConsumer(0x0401);
  WriteOne(Request(13, 0, 0));
  ASSERT_EQ(ZurazidVirtualWaitIdle(5000), 1);
  // Both requests are gone, so neither the consumer code nor the write leaves an event.
  EXPECT_TRUE(Events().Now().empty());
}

TEST_F(ZurazidAbi, LedReportIsWrittenAndReadBack) {
  const uint8_t led[] = {5, 3};
  int32_t id = 0;
  ASSERT_EQ(RequestStatusWrite(&kLed, &RecordEvent, kLedTag, led, 2,
                               ZurazidCheckValue(&kLed, &RecordEvent, kLedTag, led, 2), &id),
            1);
  EXPECT_GT(id, 0);
  const uint8_t ask[] = {5, 0};
  EXPECT_EQ(RequestStatusGet(&kLed, &RecordEvent, kLedTag, ask, 2,
                             ZurazidCheckValue(&kLed, &RecordEvent, kLedTag, ask, 2), nullptr),
            2);
  const auto events = Events().Now();
  // One event is recorded in all, and it carries the bytes 5 and 3 that were written.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].data, (std::vector<uint8_t>{5, 3}));
}

TEST_F(ZurazidAbi, MemoryPersistsAcrossEndAndInit) {
  const uint8_t colours[] = {1, 2, 3};
  // The image file keeps what is written to it, so the bytes must survive End and a new Init.
  ASSERT_EQ(ZurazidVirtualWriteArea(ZURAZID_AREA_KEY_COLOURS, 1000, colours, 3), 3);
  End();
  ASSERT_GT(Init(0), 0);
  uint8_t back[3] = {};
  ASSERT_EQ(ZurazidVirtualReadArea(ZURAZID_AREA_KEY_COLOURS, 1000, back, 3), 3);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(colours, colours + 3));
  ASSERT_EQ(ZurazidVirtualReset(), 1);
  ASSERT_EQ(ZurazidVirtualReadArea(ZURAZID_AREA_KEY_COLOURS, 1000, back, 3), 3);
  // Offset 1000 divided by 3 is 333, so the bytes lie in slot 333.
  EXPECT_EQ(back[0], 0) << "factory contents again (slot 333 is no key)";
}

TEST_F(ZurazidAbi, InitRefusesAFileThatIsNotAnImage) {
  End();
  raderu::test::WriteFile(dir / "other.txt", "not a keyboard");
  image_.emplace("ZURAZID_VIRTUAL", (dir / "other.txt").c_str());
  EXPECT_EQ(Init(0), 0);
  // The refused file is left unchanged.
  EXPECT_EQ(raderu::test::ReadFile(dir / "other.txt"), "not a keyboard");
  EXPECT_EQ(ZurazidVirtualActive(), 0);
}

TEST_F(ZurazidAbi, InjectedFaultsAreTakenInOrder) {
  ASSERT_GT(OpenUnit(kControl, kControlTag), 0);
  // Faults queue up, and each one applies, in order, to the next request; the count 1 makes each
  // apply to a single request.
  ASSERT_EQ(ZurazidVirtualInjectFault(ZURAZID_FAULT_NO_ANSWER, 1, 0), 1);
  ASSERT_EQ(ZurazidVirtualInjectFault(ZURAZID_FAULT_WRONG_ECHO, 1, 0), 1);
  ASSERT_EQ(ZurazidVirtualInjectFault(ZURAZID_FAULT_LATE_ANSWER, 1, 50), 1);
  ASSERT_EQ(ZurazidVirtualInjectFault(ZURAZID_FAULT_STATUS_FF, 1, 0), 1);
  // An unknown fault kind is refused.
  EXPECT_EQ(ZurazidVirtualInjectFault(9, 1, 0), 0);
  // Request 1 takes the missing answer, 2 the wrong echo, 13 the late answer by 50, and 14 the
  // 0xFF status; 11 has no fault.
  for (uint8_t command : {1, 2, 13, 14, 11}) WriteOne(Request(command, 0, 0));
  ASSERT_EQ(ZurazidVirtualWaitIdle(5000), 1);
  const auto answers = Events().Now();
  ASSERT_EQ(answers.size(), 4u) << "the first request got no answer";
  // The wrong echo is the command with bit 0x40 flipped: 2 ^ 0x40 = 66.
  EXPECT_EQ(answers[0].data[3], 2 ^ 0x40) << "wrong echo";
  EXPECT_EQ(answers[1].data[3], 14) << "the late answer of 13 comes after 14's";
  EXPECT_EQ(answers[1].data[7], 0xFF);
  EXPECT_EQ(answers[2].data[3], 11);
  EXPECT_EQ(answers[3].data[3], 13);
  EXPECT_EQ(answers[3].data[7], 0);
}

}  // namespace
}  // namespace zurazid::test
