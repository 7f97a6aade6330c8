// The virtual keyboard's command handling, one request at a time.
#include "virtual/Firmware.h"

#include <gtest/gtest.h>

#include "Requests.h"
#include "virtual/FactoryKeyMap.h"

namespace zurazid::vkb {
namespace {

// Builds requests in the program's layout: report id 4, command at byte 3, length at 4,
// little-endian address at 5 and 6, payload from 8, and a checksum at 1 and 2 over bytes 3 to 63.
Report Request(uint8_t command, uint8_t length, uint16_t address,
               std::vector<uint8_t> payload = {}) {
  return test::MakeRequest(command, length, address, payload);
}

class Firmware : public ::testing::Test {
 protected:
  // Each test gets a fresh factory image, so a change made by one test never reaches another.
  KeyboardImage image = FactoryImage();
};

TEST_F(Firmware, AnswerEchoesTheRequestAndCarriesItsChecksum) {
  // Address 1092 is 0x0444, so the answer carries 0x44 at byte 5 and 0x04 at byte 6, with the
  // status at byte 7 and the key map bytes from byte 8.
  const FirmwareResult result = Execute(Request(7, 42, 1092), image);
  EXPECT_EQ(result.answer[0], 4);
  EXPECT_EQ(result.answer[3], 7);
  EXPECT_EQ(result.answer[4], 42);
  EXPECT_EQ(result.answer[5], 0x44);
  EXPECT_EQ(result.answer[6], 0x04);
  EXPECT_EQ(result.answer[7], kStatusOk);
  EXPECT_EQ(result.answer[1] | (result.answer[2] << 8), ReportChecksum(result.answer));
  EXPECT_TRUE(
      std::equal(image.keyMaps.begin() + 1092, image.keyMaps.end(), result.answer.begin() + 8));
  EXPECT_FALSE(result.changed);
}

TEST_F(Firmware, WrongChecksumIsAnsweredWithStatusFFAndChangesNothing) {
  Report request = Request(6, 1, 0, {9});
  // Flipping the low bit of the checksum's first byte means the sum of bytes 3 to 63 no longer
  // matches it.
  request[1] ^= 1;
  const KeyboardImage before = image;
  const FirmwareResult result = Execute(request, image);
  EXPECT_EQ(result.answer[3], 6);
  EXPECT_EQ(result.answer[7], kStatusBadChecksum);
  EXPECT_FALSE(result.changed);
  EXPECT_EQ(image.settings, before.settings);
}

// Out-of-range requests are refused with status 0xFE and leave memory alone.
TEST_F(Firmware, RequestsOutsideTheAreasAreRefused) {
  struct Case {
    Report request;
    const char* what;
  };
  // A payload holds at most 56 bytes, which is the 64 of a report less its 8-byte header. Each
  // case either crosses an area, the macro space or that limit, or names a command or length the
  // firmware does not take.
  const Case cases[] = {
      {Request(6, 10, 120, std::vector<uint8_t>(10, 1)), "settings write past the end"},
      {Request(8, 57, 0), "more than 56 bytes"},
      {Request(8, 1, 1134, {1}), "key map write past the end"},
      {Request(7, 1, 1134), "key map read starting past the end"},
      {Request(10, 1, 8192, {1}), "macro write past the macro space"},
      {Request(17, 3, 1534, {1, 2, 3}), "key colours past the end"},
      {Request(15, 56, 378), "default key map read past the end"},
      {Request(0x42, 0, 0), "unknown command"},
      {Request(4, 43, 0), "state block of the wrong length"},
  };
  for (const Case& c : cases) {
    // A copy is taken before each request, so a write that lands is caught even when its status
    // says refused.
    const KeyboardImage before = image;
    const FirmwareResult result = Execute(c.request, image);
    EXPECT_EQ(result.answer[7], kStatusRefused) << c.what;
    EXPECT_FALSE(result.changed) << c.what;
    EXPECT_EQ(image.keyMaps, before.keyMaps) << c.what;
    EXPECT_EQ(image.macros, before.macros) << c.what;
  }
}

TEST_F(Firmware, ReadsPastTheEndOfAnAreaAnswerZeros) {
  // Reading 56 settings bytes from 84 returns the 42 bytes up to the area's end in answer bytes 8
  // to 49, and bytes 50 to 63 must be zero; a write that crosses the end is refused instead.
  const FirmwareResult result = Execute(Request(5, 56, 84), image);
  EXPECT_EQ(result.answer[7], kStatusOk);
  EXPECT_TRUE(
      std::equal(image.settings.begin() + 84, image.settings.end(), result.answer.begin() + 8));
  for (size_t i = 8 + 42; i < 64; ++i) EXPECT_EQ(result.answer[i], 0) << i;
}

TEST_F(Firmware, WritesLandAndReportAChange) {
  FirmwareResult result = Execute(Request(17, 3, 512 + 9, {1, 2, 3}), image);
  EXPECT_EQ(result.answer[7], kStatusOk);
  EXPECT_TRUE(result.changed);
  EXPECT_EQ(image.keyColours[521], 1);
  EXPECT_EQ(image.keyColours[523], 3);
  result = Execute(Request(17, 3, 512 + 9, {1, 2, 3}), image);
  EXPECT_FALSE(result.changed) << "the same bytes again change nothing";
}

TEST_F(Firmware, StateBlockWriteTakesTheProfileButKeepsTheKeyboardsOwnBytes) {
  std::vector<uint8_t> block(44, 0x77);
  // Every byte but 10 is 0x77, so bytes 11 and 12 keeping their values shows the firmware takes
  // only the profile from the block.
  block[10] = 1;
  FirmwareResult result = Execute(Request(4, 44, 0, block), image);
  EXPECT_EQ(result.answer[7], kStatusOk);
  EXPECT_EQ(image.state[10], 1);
  EXPECT_EQ(image.state[11], kMacroSpaceUnits);
  EXPECT_EQ(image.state[12], 1);  // effect list unchanged
  // Profile 3 refuses the whole block, and byte 10 stays at 1.
  block[10] = 3;
  result = Execute(Request(4, 44, 0, block), image);
  EXPECT_EQ(result.answer[7], kStatusRefused);
  EXPECT_EQ(image.state[10], 1);
}

TEST_F(Firmware, MacroSpaceFollowsStateByte11) {
  // With a 256-byte space, offset 255 is the last writable byte and 256 is refused.
  image.state[kMacroSpaceByte] = 2;  // 256 bytes
  EXPECT_EQ(MacroSpace(image), 256u);
  EXPECT_EQ(Execute(Request(10, 1, 255, {7}), image).answer[7], kStatusOk);
  EXPECT_EQ(Execute(Request(10, 1, 256, {7}), image).answer[7], kStatusRefused);
  image.state[kMacroSpaceByte] = 255;
  EXPECT_EQ(MacroSpace(image), kMacroAreaSize) << "never more than the memory there is";
}

TEST_F(Firmware, GroupAndTestCommandsAnswerStatusOnly) {
  // These commands are sent with length 0, and their answer carries only the echoed command and
  // the status.
  for (uint8_t command : {1, 2, 11, 12, 13, 14}) {
    const FirmwareResult result = Execute(Request(command, 0, 0), image);
    EXPECT_EQ(result.answer[3], command);
    EXPECT_EQ(result.answer[7], kStatusOk);
    EXPECT_FALSE(result.changed);
  }
}

}  // namespace
}  // namespace zurazid::vkb
