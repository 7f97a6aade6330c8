// The keyboard's notifications through the real path: the virtual keyboard reports on the
// library's thread, OnLinkEvent dispatches, the recording fakes see what the window and the
// profile store would.
#include "RecordingFakes.h"
#include "VirtualKeyboardFixture.h"
#include "device/LinkUnits.h"

namespace raderu::test {
namespace {

// Wires the link's notification sink, presence handler and main window to recording fakes, so each
// test can check what a keyboard report led to.
class LinkEvents : public VirtualKeyboardTest {
 protected:
  void SetUp() override {
    VirtualKeyboardTest::SetUp();
    link.SetNotificationSink(&sink);
    link.SetPresenceHandler(&presence);
    link.SetMainWindow(&window);
  }
  void TearDown() override {
    VirtualKeyboardTest::TearDown();
    // The window is cleared only after the base TearDown, so anything still handled while the base
    // fixture closes down still finds a window.
    link.SetMainWindow(nullptr);
  }
  // Everything the keyboard sent has been handled.
  void Settle() {
    // WaitIdle returns 1 when the virtual keyboard has delivered everything within the 5000 limit.
    // The handler threads are then joined so that Now() reads settled results; without this, an
    // empty recording could just mean "not yet".
    ASSERT_EQ(keyboard.WaitIdle(5000), 1);
    link.WaitForNotificationThreads();
  }

  RecordingSink sink;
  RecordingPresence presence;
  RecordingWindow window;
};

// Pulls out the caption texts in button order, so a whole bank can be compared as one vector.
std::vector<std::u16string> Captions(const BankDisplay& display) {
  std::vector<std::u16string> captions;
  for (const GKeyCaption& c : display.captions) captions.push_back(c.caption);
  return captions;
}

// Consumer code 0x02FF is the bank key: it switches the bank from A to B and then back to A.
TEST_F(LinkEvents, BankKeyTwiceReturnsToBankA) {
  ASSERT_EQ(keyboard.SendConsumer(0x02FF), 1);
  std::vector<BankDisplay> banks = sink.banks.WaitFor(1);
  ASSERT_EQ(banks.size(), 1u);
  EXPECT_EQ(banks[0].bank, 1);
  EXPECT_TRUE(banks[0].indicatorShowsOver);
  EXPECT_EQ(Captions(banks[0]),
            (std::vector<std::u16string>{u"B1", u"B2", u"B3", u"B4", u"B5", u"", u"", u"", u""}));
  // The LED report: bit 0 = bank B, the other bits (initially 02) written back unchanged.
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_LED_REPORT, 0, 2), (std::vector<uint8_t>{5, 3}));
  // Bank B is numbered 1 and bank A is numbered 0.
  EXPECT_EQ(link.CurrentBank(), 1);

  ASSERT_EQ(keyboard.SendConsumer(0x02FF), 1);
  banks = sink.banks.WaitFor(2);
  ASSERT_EQ(banks.size(), 2u);
  EXPECT_EQ(banks[1].bank, 0);
  EXPECT_FALSE(banks[1].indicatorShowsOver);
  EXPECT_EQ(Captions(banks[1]),
            (std::vector<std::u16string>{u"A1", u"A2", u"A3", u"A4", u"A5", u"", u"", u"", u""}));
  // Back on bank A, bit 0 is cleared: 3 (binary 11) becomes 2, and byte 0 stays 5.
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_LED_REPORT, 0, 2), (std::vector<uint8_t>{5, 2}));
  EXPECT_EQ(link.LedReport(), (std::array<uint8_t, 2>{5, 2}));

  // Posted: the library's reader thread never waits for the window's thread.
  const WindowMessage bankMessage{msg::kLedBank, code::kLed, 0, false};
  // There is one message per bank change, and both are posted, not sent (sent is false).
  EXPECT_EQ(window.messages.Now(), (std::vector<WindowMessage>{bankMessage, bankMessage}));
  EXPECT_GT(link.LedUnitId(), 0);
}

// The nine G-key captions map to controls 1000 to 1004 and then 1140 to 1143, in this order.
TEST_F(LinkEvents, G_KeyCaptionsGoToTheNineButtonsInOrder) {
  const BankDisplay display = BankDisplayFor(0);
  const int ids[] = {1000, 1001, 1002, 1003, 1004, 1140, 1141, 1142, 1143};
  for (size_t j = 0; j < 9; ++j) EXPECT_EQ(display.captions[j].controlId, ids[j]);
}

// Consumer code 0x0401 asks the sink to start reading the lighting back.
TEST_F(LinkEvents, LightingKeyStartsTheReadBack) {
  keyboard.SendConsumer(0x0401);
  EXPECT_EQ(sink.readBacks.WaitFor(1).size(), 1u);
}

// 0x1811 sets the activity picture on and 0x1810 sets it off. The test waits for the first call
// before sending the second so their order is fixed.
TEST_F(LinkEvents, ActivityCodesSetTheTrayPictureInOrder) {
  keyboard.SendConsumer(0x1811);
  sink.tray.WaitFor(1);
  keyboard.SendConsumer(0x1810);
  EXPECT_EQ(sink.tray.WaitFor(2),
            (std::vector<TrayCall>{{true, kTrayPictureNone}, {false, kTrayPictureNone}}));
}

// Codes close to the handled ones, plus 0, 0x02FE and 0xFFFF, must reach neither the sink nor the
// window.
TEST_F(LinkEvents, OtherConsumerCodesDoNothing) {
  for (uint32_t code : {0x1801u, 0x1802u, 0x1803u, 0x1804u, 0x0000u, 0x02FEu, 0xFFFFu}) {
    keyboard.SendConsumer(code);
  }
  Settle();
  EXPECT_TRUE(sink.tray.Now().empty());
  EXPECT_TRUE(sink.readBacks.Now().empty());
  EXPECT_TRUE(sink.banks.Now().empty());
  EXPECT_TRUE(window.messages.Now().empty());
}

TEST_F(LinkEvents, DetachAndAttachStartPresenceRunsInOrder) {
  keyboard.Detach();
  keyboard.Attach();
  keyboard.Detach();
  // Each detach or attach starts one presence run with the keyboard count, and the runs arrive in
  // order: 0, 1, 0.
  EXPECT_EQ(presence.counts.WaitFor(3), (std::vector<int>{0, 1, 0}));
}

// On attach the profile store talks to the keyboard from the presence thread while the
// answers come on the library's thread.
TEST_F(LinkEvents, PresenceRunTransactsFromItsOwnThread) {
  Recording<TransactResult> results;
  // Reads the device state only on an attach (count above 0), so the read is made from the
  // presence run while the answer comes in on the library's thread.
  RecordingPresence reader([&](int count) {
    std::array<uint8_t, kDeviceStateSize> state{};
    if (count > 0) results.Add(link.ReadDeviceState(state));
  });
  // Replaces the fixture's recording handler, so only `reader` sees these presence runs.
  link.SetPresenceHandler(&reader);
  keyboard.Detach();
  keyboard.Attach();
  EXPECT_EQ(results.WaitFor(1), std::vector<TransactResult>{TransactResult::kSuccess});
  link.WaitForNotificationThreads();  // before `reader` goes
}

// Calls OnLinkEvent directly. It returns 1 for any input, including null, and dispatches only a
// presence event on the control tag, passing on that request's second field as the count (4 here).
TEST_F(LinkEvents, DispatchByKindAndTag) {
  const uint8_t bankCode[] = {3, 0xFF, 0x02};
  // The unit state points at the bank key's bytes, so the checks below show that even those bytes
  // cause no bank change on the LED tag or without a unit state.
  const ZurazidUnitState unit{{}, bankCode + 1};
  auto event = [](uint32_t kind, const ZurazidRequest& request) {
    return ZurazidEvent{kind, &request};
  };
  const ZurazidRequest presenceOnConsumer{kConsumerTag, 0, nullptr, nullptr};
  const ZurazidRequest dataOnLed{kLedTag, 3, bankCode, &unit};
  const ZurazidRequest consumerWithoutUnit{kConsumerTag, 3, bankCode, nullptr};
  const ZurazidRequest presenceOnControl{kControlTag, 4, nullptr, nullptr};

  EXPECT_EQ(link.OnLinkEvent(nullptr), 1);
  const ZurazidEvent noRequest{ZURAZID_EVENT_DATA, nullptr};
  EXPECT_EQ(link.OnLinkEvent(&noRequest), 1);
  const ZurazidEvent ignored[] = {
      event(ZURAZID_EVENT_PRESENCE, presenceOnConsumer), event(ZURAZID_EVENT_DATA, dataOnLed),
      event(ZURAZID_EVENT_DATA, consumerWithoutUnit), event(7, presenceOnControl)};
  for (const ZurazidEvent& e : ignored) EXPECT_EQ(link.OnLinkEvent(&e), 1);
  const ZurazidEvent presenceEvent = event(ZURAZID_EVENT_PRESENCE, presenceOnControl);
  EXPECT_EQ(link.OnLinkEvent(&presenceEvent), 1);
  Settle();
  EXPECT_EQ(presence.counts.Now(), std::vector<int>{4});
  // None of the ignored events, the bank key's bytes among them, changed the bank.
  EXPECT_TRUE(sink.banks.Now().empty());
}

}  // namespace
}  // namespace raderu::test
