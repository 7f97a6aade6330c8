// The hidapi backend's logic over a fake transport: which node each unit is opened on, whose
// reports reach which request, writes, and presence.
#include "hid/HidBackend.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "Descriptors.h"
#include "EventLog.h"
#include "FakeTransport.h"

namespace zurazid::test {
namespace {

// Each tag is passed to AsyncRead and comes back with that request's events, which WithTag uses to
// tell the consumer's events from the control's.
constexpr uint32_t kConsumerTag = 0x434F4E53, kControlTag = 0x4354524C;
// Builds a unit with this keyboard's vendor and product ids for one collection's usage pair.
constexpr ZurazidUnit Unit(UsagePair usage) {
  return {ZURAZID_UNIT_KIND, kVendorId, kProductId, usage.usagePage, usage.usage, 0};
}
constexpr ZurazidUnit kConsumer = Unit(kConsumerUsage);
constexpr ZurazidUnit kControl = Unit(kControlUsage);
constexpr ZurazidUnit kLed = Unit(kLedUsage);

// The keyboard as Linux shows it: the boot keyboard on one node, the consumer, control and
// LED collections sharing another.
const FakeTransport::Node kBootNode{"/dev/hidraw3", {{0x01, 0x06}}, kBootKeyboard};
// Its collections are the consumer, control and LED ones that ParseReportDescriptor finds in
// kVendorInterface. Their input report ids 3 and 4 decide which unit each report of this node goes
// to.
const FakeTransport::Node kVendorNode{
    "/dev/hidraw4", {{0x0C, 0x01}, {0xFF1C, 0x92}, {0x08, 0x89}}, kVendorInterface};

// A 64-byte report with id 4, which belongs to the control collection, with the command at byte 3
// as in a request and every other byte zero.
std::vector<uint8_t> ControlReport(uint8_t command) {
  std::vector<uint8_t> report(64);
  report[0] = 4;
  report[3] = command;
  return report;
}

class HidBackendTest : public ::testing::Test {
 protected:
  // Events() is one log for the whole test program, so each test starts from an empty one.
  void SetUp() override { Events().Clear(); }
  // The backend owns the transport, while the test keeps reaching the same State through its
  // shared pointer to plug, unplug and feed reports.
  void Start(bool hotplugEvents = true) {
    backend =
        std::make_unique<hid::HidBackend>(std::make_unique<FakeTransport>(state, hotplugEvents));
  }
  // AsyncRead answers 1 and sets a positive request id when it takes the unit; both requests
  // report to RecordEvent, each with its own tag.
  void OpenProgramUnits() {
    int32_t id = 0;
    ASSERT_EQ(backend->AsyncRead(kConsumer, &RecordEvent, kConsumerTag, &id), 1);
    EXPECT_GT(id, 0);
    ASSERT_EQ(backend->AsyncRead(kControl, &RecordEvent, kControlTag, &id), 1);
  }
  void TearDown() override {
    if (backend) backend->Shutdown();
  }

  std::shared_ptr<FakeTransport::State> state = std::make_shared<FakeTransport::State>();
  std::unique_ptr<hid::HidBackend> backend;
};

TEST_F(HidBackendTest, UnitsSharingANodeEachGetTheirOwnReports) {
  FakeTransport::Plug(*state, kBootNode);
  FakeTransport::Plug(*state, kVendorNode);
  Start();
  OpenProgramUnits();
  EXPECT_EQ(state->opens, 2) << "consumer and control each on their own handle of the shared node";

  // This is a boot keyboard report on the other node. No request listens there, so it must not
  // appear among the events.
  FakeTransport::Input(*state, "/dev/hidraw3",
                       {0, 0, 0x04, 0, 0, 0, 0, 0});  // a key of the boot keyboard
  FakeTransport::Input(*state, "/dev/hidraw4", ControlReport(13));
  // Id 3 routes this report to the consumer, whose lastInput is the report without that id.
  FakeTransport::Input(*state, "/dev/hidraw4", {3, 0xFF, 0x02});

  const auto control = Events().WaitFor(1, WithTag(ZURAZID_EVENT_DATA, kControlTag));
  const auto consumer = Events().WaitFor(1, WithTag(ZURAZID_EVENT_DATA, kConsumerTag));
  ASSERT_EQ(control.size(), 1u);
  EXPECT_EQ(control[0].length, 64u);
  EXPECT_EQ(control[0].data, ControlReport(13));
  // Data events arrive on a backend thread, not on the thread that fed the input.
  EXPECT_NE(control[0].thread, std::this_thread::get_id());
  ASSERT_EQ(consumer.size(), 1u);
  EXPECT_EQ(consumer[0].data, (std::vector<uint8_t>{3, 0xFF, 0x02}));
  EXPECT_EQ(consumer[0].lastInput, (std::vector<uint8_t>{0xFF, 0x02}))
      << "the code after the report id";
  // Shutting down first makes sure every event has been recorded before they are counted.
  backend->Shutdown();
  EXPECT_EQ(Events().Now().size(), 2u) << "nothing from the boot keyboard, nothing twice";
}

TEST_F(HidBackendTest, WritesGoToTheUnitsNode) {
  FakeTransport::Plug(*state, kBootNode);
  FakeTransport::Plug(*state, kVendorNode);
  Start();
  const std::vector<uint8_t> request = {4, 1, 0, 1};
  EXPECT_EQ(backend->WriteOne(kControl, request.data(), static_cast<uint32_t>(request.size())), 1);
  const uint8_t led[] = {5, 3};
  int32_t ledId = 0;
  // StatusWrite sends the LED unit's two bytes as given, with no padding, and gives that write a
  // request id of its own.
  EXPECT_EQ(backend->StatusWrite(kLed, &RecordEvent, 0x004C4544, led, 2, &ledId), 1);
  EXPECT_GT(ledId, 0);
  const auto writes = FakeTransport::Writes(*state);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].path, "/dev/hidraw4");
  std::vector<uint8_t> padded(64);
  std::copy(request.begin(), request.end(), padded.begin());
  EXPECT_EQ(writes[0].bytes, padded) << "one 64-byte report, report id first";
  EXPECT_EQ(writes[1].bytes, (std::vector<uint8_t>{5, 3}));
}

TEST_F(HidBackendTest, CountsAndPresenceEventsFollowTheKeyboard) {
  Start();
  OpenProgramUnits();
  // With no keyboard the count is 0 and a write has no node to go to, yet the read requests made
  // above stay open.
  EXPECT_EQ(backend->DeviceCount(kControl), 0);
  uint8_t byte = 4;
  EXPECT_EQ(backend->WriteOne(kControl, &byte, 1), 0) << "no keyboard, nothing written";

  FakeTransport::Plug(*state, kBootNode);
  FakeTransport::Plug(*state, kVendorNode);
  FakeTransport::SignalHotplug(*state);
  auto attached = Events().WaitFor(1, WithTag(ZURAZID_EVENT_PRESENCE, kControlTag));
  ASSERT_EQ(attached.size(), 1u);
  // A presence event's length is 1 on arrival and 0 after removal, in step with DeviceCount.
  EXPECT_EQ(attached[0].length, 1u);
  EXPECT_EQ(Events().WaitFor(1, WithTag(ZURAZID_EVENT_PRESENCE, kConsumerTag)).size(), 1u);
  EXPECT_EQ(backend->DeviceCount(kControl), 1);

  // The units were opened before the program heard of the keyboard: its reports arrive.
  FakeTransport::Input(*state, "/dev/hidraw4", ControlReport(3));
  EXPECT_EQ(Events().WaitFor(1, WithTag(ZURAZID_EVENT_DATA, kControlTag)).size(), 1u);

  FakeTransport::Unplug(*state, "/dev/hidraw4");
  FakeTransport::Unplug(*state, "/dev/hidraw3");
  FakeTransport::SignalHotplug(*state);
  // WaitFor counts every matching event since SetUp, so the second presence event is the removal.
  auto presence = Events().WaitFor(2, WithTag(ZURAZID_EVENT_PRESENCE, kControlTag));
  ASSERT_EQ(presence.size(), 2u);
  EXPECT_EQ(presence[1].length, 0u);
  EXPECT_EQ(backend->DeviceCount(kControl), 0);

  // Plugged in again: the same requests hear of it and get reports from the new handles.
  FakeTransport::Plug(*state, kVendorNode);
  FakeTransport::SignalHotplug(*state);
  // Only the vendor node comes back, and that is enough for the control count and a third presence
  // event.
  presence = Events().WaitFor(3, WithTag(ZURAZID_EVENT_PRESENCE, kControlTag));
  ASSERT_EQ(presence.size(), 3u);
  EXPECT_EQ(presence[2].length, 1u);
  FakeTransport::Input(*state, "/dev/hidraw4", ControlReport(9));
  // The second data event is the report from the handle opened after plugging in again, with
  // command 9.
  const auto data = Events().WaitFor(2, WithTag(ZURAZID_EVENT_DATA, kControlTag));
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[1].data[3], 9);
}

TEST_F(HidBackendTest, WithoutHotplugEventsTheKeyboardIsFoundOnATimer) {
  FakeTransport::Plug(*state, kVendorNode);
  // Without hotplug events, nothing signals the unplug below. The backend has to notice that the
  // node is gone by enumerating again on its own.
  Start(/*hotplugEvents=*/false);
  OpenProgramUnits();
  FakeTransport::Unplug(*state, "/dev/hidraw4");
  const auto gone = Events().WaitFor(1, WithTag(ZURAZID_EVENT_PRESENCE, kControlTag));
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].length, 0u);
}

TEST_F(HidBackendTest, SameCountAgainIsNoEvent) {
  FakeTransport::Plug(*state, kVendorNode);
  Start();
  OpenProgramUnits();
  FakeTransport::Plug(*state, kBootNode);  // another node of the keyboard: control count stays 1
  FakeTransport::SignalHotplug(*state);
  FakeTransport::Unplug(*state, "/dev/hidraw4");
  FakeTransport::SignalHotplug(*state);
  // This waits for the removal's event. The Shutdown after it makes sure no later event can still
  // arrive before the count of exactly one.
  Events().WaitFor(1, WithTag(ZURAZID_EVENT_PRESENCE, kControlTag));
  backend->Shutdown();
  const auto presence = Events().WaitFor(1, WithTag(ZURAZID_EVENT_PRESENCE, kControlTag));
  ASSERT_EQ(presence.size(), 1u);
  EXPECT_EQ(presence[0].length, 0u);
}

// Where every collection has a node of its own and reports carry no id (as on Windows),
// the reports are the units' data as they stand.
TEST_F(HidBackendTest, NodesOfTheirOwnWithoutReportIds) {
  // lastInput below equals the whole report, so the backend strips nothing from reports of the
  // node that has this descriptor.
  const std::vector<uint8_t> consumerOnly = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x75,
                                             0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};
  FakeTransport::Plug(*state, {"/dev/hidraw7", {{0x0C, 0x01}}, consumerOnly});
  // The unreadable descriptor does not keep the control unit from its reports: the one fed below
  // still arrives.
  FakeTransport::Plug(*state, {"/dev/hidraw8", {{0xFF1C, 0x92}}, {}});  // descriptor unreadable
  Start();
  OpenProgramUnits();
  FakeTransport::Input(*state, "/dev/hidraw7", {0x11, 0x18});
  const auto consumer = Events().WaitFor(1, WithTag(ZURAZID_EVENT_DATA, kConsumerTag));
  ASSERT_EQ(consumer.size(), 1u);
  EXPECT_EQ(consumer[0].lastInput, (std::vector<uint8_t>{0x11, 0x18}));
  FakeTransport::Input(*state, "/dev/hidraw8", ControlReport(1));
  EXPECT_EQ(Events().WaitFor(1, WithTag(ZURAZID_EVENT_DATA, kControlTag)).size(), 1u);
}

TEST_F(HidBackendTest, DeletedRequestsHearNothingMore) {
  FakeTransport::Plug(*state, kVendorNode);
  Start();
  int32_t id = 0;
  ASSERT_EQ(backend->AsyncRead(kControl, &RecordEvent, kControlTag, &id), 1);
  EXPECT_EQ(backend->DeleteRequest(id), 1);
  // Deleting the same id a second time answers 0, since the first call removed the request.
  EXPECT_EQ(backend->DeleteRequest(id), 0);
  ASSERT_EQ(backend->AsyncRead(kConsumer, &RecordEvent, kConsumerTag, &id), 1);
  // This removes every request that has this callback and answers how many it removed; by then
  // only the consumer's remains.
  EXPECT_EQ(backend->DeleteRequests(&RecordEvent), 1);
  FakeTransport::Input(*state, "/dev/hidraw4", ControlReport(1));
  FakeTransport::Input(*state, "/dev/hidraw4", {3, 0xFF, 0x02});
  backend->Shutdown();
  // After Shutdown no event can still be on its way, so an empty log shows that neither report
  // reached a deleted request.
  EXPECT_TRUE(Events().Now().empty());
}

TEST_F(HidBackendTest, OtherDevicesAreNotOurs) {
  FakeTransport::Plug(*state, kVendorNode);
  Start();
  ZurazidUnit other = kControl;
  // The unit is the same except for its product id, and the backend refuses it in counts, reads
  // and writes even with the keyboard plugged in.
  other.productId = 0x1234;
  int32_t id = 0;
  EXPECT_EQ(backend->DeviceCount(other), 0);
  EXPECT_EQ(backend->AsyncRead(other, &RecordEvent, 1, &id), 0);
  uint8_t byte = 4;
  EXPECT_EQ(backend->WriteOne(other, &byte, 1), 0);
}

}  // namespace
}  // namespace zurazid::test

namespace zurazid::test {
namespace {

// What a diagnosis sees: every collection with its node, and which nodes this user may open.
TEST_F(HidBackendTest, InterfacesAreDescribedWithWhetherTheirNodeOpens) {
  FakeTransport::Plug(*state, kBootNode);
  FakeTransport::Node locked = kVendorNode;
  locked.openError = EACCES;
  FakeTransport::Plug(*state, locked);
  Start();
  ZurazidDiagnosis out{};
  // The four interfaces are the boot node's collection and then the vendor node's three, in the
  // order the nodes were plugged and their collections listed.
  backend->DescribeInterfaces(out);
  ASSERT_EQ(out.interfaceCount, 4);
  const ZurazidInterfaceInfo& boot = out.interfaces[0];
  EXPECT_STREQ(boot.node, "/dev/hidraw3");
  EXPECT_EQ(boot.openable, 1);
  EXPECT_EQ(boot.openError, 0);
  EXPECT_EQ(boot.vendorId, kVendorId);
  EXPECT_EQ(boot.productId, kProductId);
  for (int i = 1; i < 4; ++i) {
    const ZurazidInterfaceInfo& info = out.interfaces[i];
    EXPECT_STREQ(info.node, "/dev/hidraw4");
    // Each of the locked node's collections reports the EACCES that every open of that node fails
    // with.
    EXPECT_EQ(info.openable, 0);
    EXPECT_EQ(info.openError, EACCES);
    EXPECT_EQ(info.usagePage, kVendorNode.collections[static_cast<size_t>(i - 1)].first);
    EXPECT_EQ(info.usage, kVendorNode.collections[static_cast<size_t>(i - 1)].second);
  }
  // The locked node stays unusable: a write has nowhere to go.
  const std::vector<uint8_t> report = ControlReport(3);
  EXPECT_EQ(backend->WriteOne(kControl, report.data(), 64), 0);
}

}  // namespace
}  // namespace zurazid::test
