/*
 * Parses HID report descriptors into top-level collections, each with its usage pair and the ids
 * of its input reports, and records whether reports are numbered at all. ReportFilter is built
 * from such a layout for one unit's usage and decides which reports of a shared node belong to
 * that unit and where its data starts.
 */
#include "hid/ReportDescriptor.h"

#include <gtest/gtest.h>

#include "Descriptors.h"

namespace zurazid::hid {
namespace {

TEST(ReportDescriptor, CollectionsWithTheirInputReports) {
  const ReportLayout layout = ParseReportDescriptor(test::kVendorInterface);
  // Numbered means each report starts with its id; the LED collection declares no input report, so
  // its list stays empty.
  EXPECT_TRUE(layout.numbered);
  ASSERT_EQ(layout.collections.size(), 3u);
  EXPECT_EQ(layout.collections[0].usage, kConsumerUsage);
  EXPECT_EQ(layout.collections[0].inputReportIds, std::vector<uint8_t>{3});
  EXPECT_EQ(layout.collections[1].usage, kControlUsage);
  EXPECT_EQ(layout.collections[1].inputReportIds, std::vector<uint8_t>{4});
  EXPECT_EQ(layout.collections[2].usage, kLedUsage);
  EXPECT_TRUE(layout.collections[2].inputReportIds.empty());
}

TEST(ReportDescriptor, InterfaceWithoutReportIds) {
  const ReportLayout layout = ParseReportDescriptor(test::kBootKeyboard);
  EXPECT_FALSE(layout.numbered);
  ASSERT_EQ(layout.collections.size(), 1u);
  EXPECT_EQ(layout.collections[0].usage, (UsagePair{0x01, 0x06}));
}

TEST(ReportDescriptor, ExtendedUsageLongItemsAndPushPop) {
  // Pop restores page 1 after page 9, the long item is passed over by its size byte, and the
  // four-byte usage carries its own page in its upper half.
  const std::vector<uint8_t> d = {
      0x05, 0x01,                    // usage page 1
      0xA4,                          // push
      0x05, 0x09,                    // usage page 9
      0xB4,                          // pop: page 1 again
      0xFE, 0x02, 0x10, 0xAA, 0xBB,  // a long item, skipped
      0x0B, 0x92, 0x00, 0x1C, 0xFF,  // usage 0xFF1C:0092 in one four-byte item
      0xA1, 0x01, 0x85, 0x04, 0x81, 0x02, 0xC0, 0x09,
      0x02, 0xA1, 0x01, 0x85, 0x07, 0x81, 0x02, 0xC0,  // page 1 usage 2
  };
  const ReportLayout layout = ParseReportDescriptor(d);
  ASSERT_EQ(layout.collections.size(), 2u);
  EXPECT_EQ(layout.collections[0].usage, kControlUsage);
  EXPECT_EQ(layout.collections[1].usage, (UsagePair{0x01, 0x02}));
  EXPECT_EQ(layout.collections[1].inputReportIds, std::vector<uint8_t>{7});
}

TEST(ReportDescriptor, TruncatedInputGivesWhatWasUnderstood) {
  // Every prefix, from empty to one byte short, must parse and give no more than the whole
  // descriptor's three collections.
  for (size_t cut = 0; cut < test::kVendorInterface.size(); ++cut) {
    const std::vector<uint8_t> part(test::kVendorInterface.begin(),
                                    test::kVendorInterface.begin() + cut);
    const ReportLayout layout = ParseReportDescriptor(part);
    EXPECT_LE(layout.collections.size(), 3u);
  }
}

TEST(ReportFilter, KeepsTheUnitsOwnReports) {
  const ReportLayout layout = ParseReportDescriptor(test::kVendorInterface);
  const ReportFilter consumer = ReportFilter::ForUnit(layout, kConsumerUsage);
  const ReportFilter control = ReportFilter::ForUnit(layout, kControlUsage);
  const uint8_t consumerReport[] = {3, 0xFF, 0x02};
  const uint8_t controlReport[64] = {4};
  EXPECT_TRUE(consumer.Accepts(consumerReport, 3));
  EXPECT_FALSE(consumer.Accepts(controlReport, 64));
  EXPECT_TRUE(control.Accepts(controlReport, 64));
  EXPECT_FALSE(control.Accepts(consumerReport, 3));
  // The consumer's data starts after the id byte. A report of length 0 has no id to match, so even
  // the control filter refuses it.
  EXPECT_EQ(consumer.DataOffset(), 1u);
  EXPECT_FALSE(control.Accepts(controlReport, 0));

  const ReportFilter boot =
      ReportFilter::ForUnit(ParseReportDescriptor(test::kBootKeyboard), {0x01, 0x06});
  // Without report ids the boot filter cannot tell reports apart, so it accepts one starting with
  // 3 and keeps every byte as data.
  EXPECT_TRUE(boot.Accepts(consumerReport, 3));
  EXPECT_EQ(boot.DataOffset(), 0u);
}

}  // namespace
}  // namespace zurazid::hid
