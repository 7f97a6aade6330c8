// The command set against the virtual keyboard: request fields, chunking, results, and what
// lands in the keyboard's memory.
#include "VirtualKeyboardFixture.h"

namespace raderu::test {
namespace {

using R = TransactResult;

// One logged request: command from byte 3, length from byte 4, and address from bytes 5 and 6, low
// byte first.
struct Chunk {
  uint8_t command;
  uint8_t length;
  uint16_t address;
  friend bool operator==(const Chunk&, const Chunk&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Chunk& c) {
    return os << "{" << int(c.command) << ", " << int(c.length) << " @ " << c.address << "}";
  }
};

class Commands : public VirtualKeyboardTest {
 protected:
  // Relies on each Requests call returning only the requests since the previous call; the macro
  // test shows this, where the read's chunks come back without the write's.
  std::vector<Chunk> Chunks() {
    std::vector<Chunk> chunks;
    for (const Report& r : keyboard.Requests()) {
      chunks.push_back({r[3], r[4], static_cast<uint16_t>(r[5] | (r[6] << 8))});
    }
    return chunks;
  }
  // Bytes wrap modulo 256 starting at seed and rising by 7. For example, seed 3 gives 3, 10, 17,
  // and seeds of p × 50 make each profile's map differ.
  static std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
  }
};

// Profile 2's map starts at 2 × 378 = 756 and is sent as six 56-byte chunks and one of 42, since 6
// × 56 + 42 = 378.
TEST_F(Commands, KeyMapOfProfileTwoIsReadInSevenChunks) {
  std::array<uint8_t, kKeyMapBytes> keyMap{};
  ASSERT_EQ(link.ReadKeyMap(2, keyMap), R::kSuccess);
  const std::vector<Chunk> expected = {{7, 56, 756}, {7, 56, 812},  {7, 56, 868}, {7, 56, 924},
                                       {7, 56, 980}, {7, 56, 1036}, {7, 42, 1092}};
  EXPECT_EQ(Chunks(), expected);
  EXPECT_EQ(std::vector<uint8_t>(keyMap.begin(), keyMap.end()),
            keyboard.Area(ZURAZID_AREA_KEY_MAPS, 756, kKeyMapBytes));
}

TEST_F(Commands, KeyMapsWrittenArePerProfile) {
  for (int p = 0; p < kProfileCount; ++p) {
    const auto data = Pattern(kKeyMapBytes, static_cast<uint8_t>(p * 50));
    ASSERT_EQ(
        link.WriteKeyMap(p, std::span<const uint8_t, kKeyMapBytes>(data.data(), kKeyMapBytes)),
        R::kSuccess);
  }
  const std::vector<Chunk> chunks = Chunks();
  ASSERT_EQ(chunks.size(), 21u);
  // Chunk 7 opens profile 1 at address 378, and chunk 20 closes profile 2 at 756 + 336 = 1092,
  // both with write command 8.
  EXPECT_EQ(chunks[7], (Chunk{8, 56, 378}));
  EXPECT_EQ(chunks[20], (Chunk{8, 42, 1092}));
  for (int p = 0; p < kProfileCount; ++p) {
    std::array<uint8_t, kKeyMapBytes> back{};
    ASSERT_EQ(link.ReadKeyMap(p, back), R::kSuccess);
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.end()),
              Pattern(kKeyMapBytes, static_cast<uint8_t>(p * 50)));
  }
}

// Profiles outside 0 to 2 are refused before any request is written, and the caller's buffer keeps
// its 0x5A fill.
TEST_F(Commands, ProfileOutsideZeroToTwoSendsNothing) {
  std::array<uint8_t, kKeyMapBytes> keyMap;
  keyMap.fill(0x5A);
  const int32_t writes = keyboard.WriteCalls();
  EXPECT_EQ(link.ReadKeyMap(3, keyMap), R::kBadArgument);
  EXPECT_EQ(link.WriteKeyMap(-1, keyMap), R::kBadArgument);
  EXPECT_EQ(keyboard.WriteCalls(), writes);
  for (uint8_t b : keyMap) ASSERT_EQ(b, 0x5A);
}

TEST_F(Commands, MacroAreaChunksFollowTheCount) {
  struct Case {
    size_t count;
    std::vector<Chunk> chunks;  // of the write; the read has the same with command 9
  };
  // At most 56 bytes go in each chunk: 0 bytes send nothing, 57 split as 56 + 1, and 200 split as
  // 3 × 56 + 32.
  const Case cases[] = {
      {0, {}},
      {56, {{10, 56, 0}}},
      {57, {{10, 56, 0}, {10, 1, 56}}},
      {200, {{10, 56, 0}, {10, 56, 56}, {10, 56, 112}, {10, 32, 168}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const auto data = Pattern(c.count, 3);
    ASSERT_EQ(link.WriteMacroArea(data), R::kSuccess);
    EXPECT_EQ(Chunks(), c.chunks);
    std::vector<uint8_t> back(c.count);
    ASSERT_EQ(link.ReadMacroArea(back), R::kSuccess);
    std::vector<Chunk> reads = c.chunks;
    for (Chunk& chunk : reads) chunk.command = 9;
    EXPECT_EQ(Chunks(), reads);
    EXPECT_EQ(back, data);
  }
}

TEST_F(Commands, FailedChunkEndsTheTransferAndKeepsWhatCameBefore) {
  // Two answers pass and the next three carry status 0xFE, so the first two chunks (112 bytes)
  // arrive and all three attempts of the third fail.
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 2, 0);
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  std::array<uint8_t, kKeyMapBytes> keyMap;
  keyMap.fill(0xEE);
  EXPECT_EQ(link.ReadKeyMap(0, keyMap), R::kStatusFE);
  EXPECT_EQ(Chunks().size(), 5u);  // two chunks, then three attempts of the third
  const auto stored = keyboard.Area(ZURAZID_AREA_KEY_MAPS, 0, kKeyMapBytes);
  EXPECT_TRUE(std::equal(keyMap.begin(), keyMap.begin() + 112, stored.begin()));
  for (size_t i = 112; i < kKeyMapBytes; ++i) ASSERT_EQ(keyMap[i], 0xEE) << i;

  // This time three chunks pass, so the first 168 bytes of profile 1's write land at address 378
  // before status 0xFF stops the transfer.
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 3, 0);
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FF, 3, 0);
  const auto data = Pattern(kKeyMapBytes, 9);
  EXPECT_EQ(link.WriteKeyMap(1, std::span<const uint8_t, kKeyMapBytes>(data.data(), kKeyMapBytes)),
            R::kStatusFF);
  const auto written = keyboard.Area(ZURAZID_AREA_KEY_MAPS, 378, kKeyMapBytes);
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 168, written.begin()));
  EXPECT_TRUE(std::equal(written.begin() + 168, written.end(), stored.begin() + 168));
}

TEST_F(Commands, DeviceStateBlockReadAndCurrentProfileWritten) {
  std::array<uint8_t, kDeviceStateSize> state{};
  ASSERT_EQ(link.ReadDeviceState(state), R::kSuccess);
  // The device state block is read in one request: command 3, 44 bytes, at address 0.
  EXPECT_EQ(Chunks(), (std::vector<Chunk>{{3, 44, 0}}));
  EXPECT_EQ(state[10], 0);
  EXPECT_EQ(state[11], 64);  // 8 KiB of macro space
  EXPECT_EQ(state[12], 1);

  state[10] = 2;
  ASSERT_EQ(link.WriteDeviceState(state), R::kSuccess);
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_DEVICE_STATE, 10, 1), std::vector<uint8_t>{2});

  // The keyboard refuses profile 3 with status 0xFE, and the stored current profile stays 2.
  state[10] = 3;  // the keyboard has no fourth profile
  EXPECT_EQ(link.WriteDeviceState(state), R::kStatusFE);
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_DEVICE_STATE, 10, 1), std::vector<uint8_t>{2});
}

TEST_F(Commands, SettingsAreaReadsAndWrites) {
  std::array<uint8_t, kMaxPayload> out;
  out.fill(0xCC);
  // Offset 84 is the third 42-byte profile block. The 0xCC fill is cleared past those 42 bytes, so
  // the read zeroes the rest of the payload buffer.
  ASSERT_EQ(link.ReadSettings(84, out), R::kSuccess);
  const auto block = keyboard.Area(ZURAZID_AREA_SETTINGS, 84, 42);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), out.begin()));
  for (size_t i = 42; i < out.size(); ++i) EXPECT_EQ(out[i], 0) << "past the area: " << i;

  const std::array<uint8_t, 3> colour = {0x10, 0x20, 0x30};
  // Offset 42 + 5 addresses byte 5 of profile 1's block.
  ASSERT_EQ(link.WriteSettings(42 + 5, colour), R::kSuccess);
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_SETTINGS, 47, 3),
            std::vector<uint8_t>(colour.begin(), colour.end()));

  ASSERT_EQ(link.WriteSettingsWord(0x0304), R::kSuccess);
  uint16_t word = 0;
  ASSERT_EQ(link.ReadSettingsWord(word), R::kSuccess);
  EXPECT_EQ(word, 0x0304);
  // The settings word is stored low byte first at offsets 0 and 1.
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_SETTINGS, 0, 2), (std::vector<uint8_t>{0x04, 0x03}));

  const int32_t writes = keyboard.WriteCalls();
  // 57 bytes exceed the payload limit and are refused before anything is sent, so the write count
  // does not change.
  std::vector<uint8_t> tooLong(57);
  EXPECT_EQ(link.WriteSettings(0, tooLong), R::kBadArgument);
  EXPECT_EQ(keyboard.WriteCalls(), writes);
  // Past the end of the area: the keyboard refuses it, three times.
  EXPECT_EQ(link.WriteSettings(120, std::span<const uint8_t>(tooLong).first(10)), R::kStatusFE);
}

TEST_F(Commands, KeyColoursAreAddressedByProfileAndSlot) {
  const auto colours = Pattern(54, 1);
  // Profile 1, slot 18 is sent in one request of 54 bytes with command 17 at address 566.
  ASSERT_EQ(link.WriteKeyColours(1, 18, colours), R::kSuccess);
  EXPECT_EQ(Chunks(), (std::vector<Chunk>{{17, 54, 512 + 54}}));
  EXPECT_EQ(keyboard.Area(ZURAZID_AREA_KEY_COLOURS, 566, 54), colours);
  std::vector<uint8_t> back(54);
  ASSERT_EQ(link.ReadKeyColours(1, 18, back), R::kSuccess);
  EXPECT_EQ(back, colours);
  EXPECT_EQ(link.WriteKeyColours(0, 0, Pattern(57, 0)), R::kBadArgument);
}

TEST_F(Commands, SimpleCommandsSendBareRequests) {
  EXPECT_EQ(link.BeginGroup(), R::kSuccess);
  EXPECT_EQ(link.Command11(), R::kSuccess);
  EXPECT_EQ(link.Command12(), R::kSuccess);
  EXPECT_EQ(link.TestCommand(), R::kSuccess);
  EXPECT_EQ(link.Command14(), R::kSuccess);
  EXPECT_EQ(link.EndGroup(), R::kSuccess);
  const std::vector<Report> requests = keyboard.Requests();
  // Requests without data carry report id 4 in byte 0, the command in byte 3, and zeros elsewhere,
  // apart from the checksum in byte 1.
  const std::vector<uint8_t> commands = {1, 11, 12, 13, 14, 2};
  ASSERT_EQ(requests.size(), commands.size());
  for (size_t i = 0; i < requests.size(); ++i) {
    Report expected{};
    expected[0] = 4;
    expected[1] = commands[i];  // checksum = the command alone
    expected[3] = commands[i];
    EXPECT_EQ(requests[i], expected) << int(commands[i]);
  }
}

TEST_F(Commands, DefaultKeyMapIsReadFromTheKeyboard) {
  std::array<uint8_t, kKeyMapBytes> keyMap{};
  ASSERT_EQ(link.ReadDefaultKeyMap(keyMap), R::kSuccess);
  // The default map uses command 15, and its seventh and last chunk is 42 bytes at address 336.
  EXPECT_EQ(Chunks().back(), (Chunk{15, 42, 336}));
  EXPECT_EQ(std::vector<uint8_t>(keyMap.begin(), keyMap.end()),
            keyboard.Area(ZURAZID_AREA_DEFAULT_KEY_MAP, 0, kKeyMapBytes));
}

TEST_F(Commands, BootModeRequestHasNoChecksumAndTheKeyboardLeaves) {
  EXPECT_EQ(link.EnterBootMode(), 1);
  ASSERT_EQ(keyboard.WaitIdle(5000), 1);
  const std::vector<Report> requests = keyboard.Requests();
  ASSERT_EQ(requests.size(), 1u);
  Report expected{};
  expected[0] = 4;
  // Both bytes 3 and 4 hold 0xEE and byte 1 stays zero, so this request carries no checksum.
  expected[3] = 0xEE;
  expected[4] = 0xEE;
  EXPECT_EQ(requests[0], expected);
  EXPECT_FALSE(link.IsKeyboardPresent());
  // After boot mode the keyboard is gone, so requests fail with kNoKeyboard until Attach brings it
  // back.
  EXPECT_EQ(link.TestCommand(), R::kNoKeyboard);
  ASSERT_EQ(keyboard.Attach(), 1);
  EXPECT_EQ(link.TestCommand(), R::kSuccess);
}

}  // namespace
}  // namespace raderu::test
