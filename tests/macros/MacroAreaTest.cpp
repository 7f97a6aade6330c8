/*
 * Tests the macro area's byte layout. It is a 16-byte header with the magic, the total size, the
 * macro count and a byte that is 1 when names are included, followed by a table of 2-byte block
 * offsets. Each block holds a 2-byte event count, a repeat byte, a name length, 4-byte events and
 * optional UTF-16 name units. Build measures the area, fills a buffer of exactly that size with
 * 0xEE so unwritten bytes show, and expects BuildMacroArea to return 1. The decode tests assemble
 * areas by hand from Header and PutU16 to check how short, oversized or malformed input is cut.
 */
#include "macros/MacroArea.h"

#include <gtest/gtest.h>

#include <vector>

#include "MacroTestSupport.h"

namespace raderu {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::MakeMacro;
using testing::Press;
using testing::Release;

// The buffer's size must match the measurement exactly, as the refusal test shows for one byte
// fewer.
Bytes Build(const MacroList& list, bool withNames) {
  const MacroAreaSize size = MeasureMacroArea(list);
  Bytes area(withNames ? size.withNames : size.withoutNames, 0xEE);
  EXPECT_EQ(BuildMacroArea(list, area, withNames), 1);
  return area;
}

// Little-endian: low byte first.
void PutU16(Bytes& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A header for hand-made areas; the caller appends the offset table and blocks.
Bytes Header(uint16_t totalSize, uint16_t count) {
  // Bytes 6–15 stay zero, so a hand-made area claims to carry no names.
  Bytes area(16, 0);
  PutU16(area, 0, kMacroAreaMagic);
  PutU16(area, 2, totalSize);
  PutU16(area, 4, count);
  return area;
}

TEST(MacroAreaBuild, EmptyList) {
  // With no macros the area is just the 16-byte header.
  EXPECT_EQ(MeasureMacroArea({}).withNames, 16u);
  EXPECT_EQ(MeasureMacroArea({}).withoutNames, 16u);
  EXPECT_EQ(Build({}, true), (Bytes{0xAA, 0x55, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Build({}, false), (Bytes{0xAA, 0x55, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Size with names: 16 header + 2 offset + 4 block header + 4 event + 2 × 2 name units = 30.
// Without names the name length is 0 and the area is 26 bytes. The 25 ms delay is stored as 2
// units.
TEST(MacroAreaBuild, OneNamedMacroByteForByte) {
  const MacroList list = {MakeMacro(1, u"ab", 3, {Press(0x01E, 25)})};
  EXPECT_EQ(MeasureMacroArea(list).withNames, 30u);
  EXPECT_EQ(MeasureMacroArea(list).withoutNames, 26u);
  EXPECT_EQ(Build(list, true), (Bytes{0xAA, 0x55, 30,   0,    1, 0, 1, 0,  //
                                      0,    0,    0,    0,    0, 0, 0, 0,  //
                                      18,   0,                             // offset table
                                      1,    0,    3,    2,                 // e, repeat, L
                                      0x02, 0xA0, 0x02, 0x04,              // press A after 20 ms
                                      'a',  0,    'b',  0}));
  EXPECT_EQ(Build(list, false), (Bytes{0xAA, 0x55, 26,   0,   1, 0, 0, 0,  //
                                       0,    0,    0,    0,   0, 0, 0, 0,  //
                                       18,   0,                            //
                                       1,    0,    3,    0,                //
                                       0x02, 0xA0, 0x02, 0x04}));
}

// The second offset is 20 plus the first block: 4 header + 2 × 4 event bytes + 3 × 2 name bytes =
// 38. At offset 38 sit the second macro's repeat 2 and name length 1.
TEST(MacroAreaBuild, BlocksFollowEachOtherInListOrder) {
  const MacroList list = {MakeMacro(7, u"xyz", 1, {Press(0x01D, 0), Release(0x01D, 0)}),
                          MakeMacro(2, u"q", 2, {Press(0x171, 0)})};
  const Bytes area = Build(list, true);
  ASSERT_EQ(area.size(), 16u + 4 + (4 + 8 + 6) + (4 + 4 + 2));
  EXPECT_EQ(area[16], 20);  // 16 + 2 · 2
  EXPECT_EQ(area[18], 38);  // 20 + 4 + 2 · 4 + 3 · 2
  EXPECT_EQ(area[38 + 2], 2);
  EXPECT_EQ(area[38 + 3], 1);
  EXPECT_EQ(area[38 + 4], 0x00);  // press, class 1
  EXPECT_EQ(area[38 + 5], 0x90);
  EXPECT_EQ(area[38 + 6], 0x01);
  EXPECT_EQ(area[38 + 7], 0x01);
}

// A refused build returns 0 and leaves the buffer as it was.
TEST(MacroAreaBuild, RefusesWhatTheAreaCannotHold) {
  const MacroList one = {MakeMacro(1, u"ab", 3, {Press(0x01E, 25)})};
  Bytes wrongSize(29, 0xEE);
  EXPECT_EQ(BuildMacroArea(one, wrongSize, true), 0);
  EXPECT_EQ(wrongSize, Bytes(29, 0xEE));

  // More than 64 KiB does not fit the 16-bit sizes and offsets.
  MacroList big(9);
  // Nine macros at the event limit measure past 0xFFFF, which no 16-bit size or offset can
  // express.
  for (MacroRecord& m : big) m.eventCount = kMaxMacroEvents;
  const uint32_t size = MeasureMacroArea(big).withoutNames;
  ASSERT_GT(size, 0xFFFFu);
  Bytes area(size, 0xEE);
  EXPECT_EQ(BuildMacroArea(big, area, false), 0);

  // One macro past kMaxMacros is refused even though the area is sized for it.
  MacroList tooMany(kMaxMacros + 1);
  Bytes manyArea(MeasureMacroArea(tooMany).withoutNames);
  EXPECT_EQ(BuildMacroArea(tooMany, manyArea, false), 0);
}

TEST(MacroAreaBuild, RecordsFromFilesAreReadOnlyAsFarAsTheyGo) {
  // A record may claim more events and name units than it holds. Only 2000 events and 249 name
  // units are measured and written, as the offset 18 count and byte 21 length show.
  MacroRecord macro = MakeMacro(1, u"", 1, {});
  macro.eventCount = 5000;
  std::fill(std::begin(macro.name), std::end(macro.name), u'n');
  const MacroAreaSize size = MeasureMacroArea({macro});
  EXPECT_EQ(size.withoutNames, 16u + 2 + 4 + 4 * 2000);
  EXPECT_EQ(size.withNames, size.withoutNames + 2 * 249);
  const Bytes area = Build({macro}, true);
  EXPECT_EQ(area[18] | (area[19] << 8), 2000);
  EXPECT_EQ(area[21], 249);
}

// Delays are stored in 10 ms units in the low 12 bits, truncated, so 9 ms gives 0 and 25 ms gives
// 2. They stop at 4095, and decoding multiplies back by 10.
TEST(MacroEventCodec, Delays) {
  struct Case {
    uint32_t delayMs;
    uint16_t units;
  };
  for (const Case& c : std::vector<Case>{{0, 0},
                                         {9, 0},
                                         {25, 2},
                                         {40000, 4000},
                                         {40950, 4095},
                                         {40960, 4095},  // never wraps round to 0
                                         {1000000, 4095},
                                         {0xFFFFFFFF, 4095}}) {
    SCOPED_TRACE(c.delayMs);
    const auto encoded = EncodeMacroEvent(Press(0x01E, c.delayMs));
    EXPECT_EQ((encoded[0] | (encoded[1] << 8)) & 0xFFF, c.units);
    EXPECT_EQ(DecodeMacroEvent(encoded).delayMs, c.units * 10u);
  }
}

// Bit 15 of the first word marks a press, which is action 0. Release is action 1, and any other
// action value is encoded as a press.
TEST(MacroEventCodec, PressAndReleaseBits) {
  auto word = [](const MacroEvent& e) {
    const auto encoded = EncodeMacroEvent(e);
    return encoded[0] | (encoded[1] << 8);
  };
  EXPECT_NE(word(Press(0x01E, 0)) & 0x8000, 0);
  EXPECT_EQ(word(Release(0x01E, 0)) & 0x8000, 0);
  EXPECT_NE(word({0, 0x01E, 7}) & 0x8000, 0);  // any action above 1 is a press
  EXPECT_EQ(DecodeMacroEvent(EncodeMacroEvent(Press(0x01E, 0))).action, 0);
  EXPECT_EQ(DecodeMacroEvent(EncodeMacroEvent(Release(0x01E, 0))).action, 1);
}

// Decoding numbers the macros from 1 in area order. It drops isUnapplied and reserved2, which the
// area does not carry, and gives back delays truncated to whole 10 ms.
TEST(MacroAreaDecode, BuildThenDecodeGivesTheMacrosBack) {
  MacroList list = {
      MakeMacro(12, u"first", 3,
                {Press(0x01D, 120), Press(0x01E, 40000), Release(0x01E, 9), Release(0x01D, 0)}),
      MakeMacro(4, u"mouse and system", 255,
                {Press(0x171, 10), Release(0x171, 20), Press(0x162, 30), Press(0x15E, 0)}),
      MakeMacro(30, u"", 0, {Press(0x130, 50)}),
  };
  list[0].isUnapplied = 1;
  list[1].reserved2 = 7;
  const MacroList decoded = DecodeMacroArea(Build(list, true), u"Macro");
  ASSERT_EQ(decoded.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(decoded[i].macroId, i + 1);
    EXPECT_EQ(decoded[i].repeatCount, list[i].repeatCount);
    EXPECT_EQ(decoded[i].isUnapplied, 0);
    EXPECT_EQ(decoded[i].reserved2, 0);
    ASSERT_EQ(decoded[i].eventCount, list[i].eventCount);
    for (int e = 0; e < list[i].eventCount; ++e) {
      EXPECT_EQ(decoded[i].events[e].keyId, list[i].events[e].keyId);
      EXPECT_EQ(decoded[i].events[e].action, list[i].events[e].action);
      EXPECT_EQ(decoded[i].events[e].delayMs, list[i].events[e].delayMs / 10 * 10);
    }
  }
  EXPECT_EQ(MacroName(decoded[0]), u"first");
  EXPECT_EQ(MacroName(decoded[1]), u"mouse and system");
  EXPECT_EQ(MacroName(decoded[2]), u"Macro3");  // an empty name reads back as a new one
}

// Without names, each macro is named by the prefix followed by its number.
TEST(MacroAreaDecode, WithoutNamesTheMacrosAreNumbered) {
  const MacroList list = {MakeMacro(5, u"a", 1, {}), MakeMacro(6, u"b", 1, {}),
                          MakeMacro(7, u"c", 1, {})};
  const MacroList decoded = DecodeMacroArea(Build(list, false), u"New ");
  ASSERT_EQ(decoded.size(), 3u);
  EXPECT_EQ(MacroName(decoded[0]), u"New 1");
  EXPECT_EQ(MacroName(decoded[1]), u"New 2");
  EXPECT_EQ(MacroName(decoded[2]), u"New 3");
}

// A wrong magic, an empty buffer, or an area shorter than the header each decode to no macros.
TEST(MacroAreaDecode, AnAreaWithoutTheMagicIsEmpty) {
  Bytes area = Build({MakeMacro(1, u"ab", 3, {Press(0x01E, 25)})}, true);
  area[0] = 0xAB;
  EXPECT_TRUE(DecodeMacroArea(area, u"M").empty());
  EXPECT_TRUE(DecodeMacroArea(Bytes{}, u"M").empty());
  EXPECT_TRUE(DecodeMacroArea(Bytes{0xAA, 0x55, 30, 0, 1, 0}, u"M").empty());
}

// Total 16 + 2 × 300 + 4 = 620. All 300 offsets point at one 4-byte block (no events, repeat 1, no
// name) at 616, yet only kMaxMacros macros are decoded.
TEST(MacroAreaDecode, AtMostAHundredMacros) {
  const uint16_t count = 300;
  const uint16_t total = static_cast<uint16_t>(16 + 2 * count + 4);
  Bytes area = Header(total, count);
  for (int i = 0; i < count; ++i) {
    area.push_back(static_cast<uint8_t>(total - 4));
    area.push_back(static_cast<uint8_t>((total - 4) >> 8));
  }
  area.insert(area.end(), {0, 0, 1, 0});  // one empty block that every entry points at
  const MacroList decoded = DecodeMacroArea(area, u"M");
  ASSERT_EQ(decoded.size(), static_cast<size_t>(kMaxMacros));
  EXPECT_EQ(decoded.back().macroId, kMaxMacros);
  EXPECT_EQ(decoded.back().repeatCount, 1);
}

// The header's size, 30, bounds what is read, not the buffer's length. The block at 22 decodes to
// 1 event with a 50 ms delay and repeat 4. The offset 0x7FFF, and the 30 that lies at the size,
// both give empty macros that keep their numbers and default names.
TEST(MacroAreaDecode, BlocksOutsideTheAreaKeepTheirPositions) {
  Bytes area = Header(30, 3);
  area.insert(area.end(), {22, 0, 0xFF, 0x7F, 30, 0});  // the second offset points far away
  area.insert(area.end(), {1, 0, 4, 0, 0x05, 0xA0, 0x02, 0x05});
  // Past the size in the header: read from the keyboard, but not part of the area.
  area.insert(area.end(), {0, 0, 9, 0});
  const MacroList decoded = DecodeMacroArea(area, u"M");
  ASSERT_EQ(decoded.size(), 3u);
  EXPECT_EQ(decoded[0].repeatCount, 4);
  ASSERT_EQ(decoded[0].eventCount, 1);
  EXPECT_EQ(decoded[0].events[0].keyId, 0x030);
  EXPECT_EQ(decoded[0].events[0].delayMs, 50u);
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(decoded[i].macroId, i + 1);
    EXPECT_EQ(decoded[i].eventCount, 0);
    EXPECT_EQ(decoded[i].repeatCount, 0);
    EXPECT_EQ(MacroName(decoded[i]), i == 1 ? u"M2" : u"M3");
  }
}

// The header size is patched after the block is built, so it covers exactly the bytes present
// (capped at 0xFFFF). Counts beyond the bytes present, beyond 2000 events or beyond 249 name units
// are cut. A name with no units present falls back to the default name.
TEST(MacroAreaDecode, CountsAndLengthsAreCutToTheArea) {
  struct Case {
    const char* what;
    uint16_t events;      // declared event count
    size_t eventsInside;  // encoded events present
    uint8_t nameLength;   // declared name length
    size_t unitsInside;   // name units present after the declared events
    int expectedEvents;
    std::u16string expectedName;
  };
  for (const Case& c : std::vector<Case>{
           {"as declared", 3, 3, 2, 2, 3, u"nn"},
           {"events past the end", 5000, 3, 2, 0, 3, u"M1"},
           {"more than 2000 events", 2500, 2500, 0, 0, 2000, u"M1"},
           {"name past the end", 2, 2, 200, 3, 2, u"nnn"},
           {"name longer than a record holds", 0, 0, 255, 255, 0, std::u16string(249, u'n')},
       }) {
    SCOPED_TRACE(c.what);
    Bytes area = Header(0, 1);
    area.insert(area.end(), {18, 0});
    area.push_back(static_cast<uint8_t>(c.events));
    area.push_back(static_cast<uint8_t>(c.events >> 8));
    area.insert(area.end(), {1, c.nameLength});
    for (size_t i = 0; i < c.eventsInside; ++i) area.insert(area.end(), {0, 0xA0, 0x02, 0x04});
    for (size_t i = 0; i < c.unitsInside; ++i) area.insert(area.end(), {'n', 0});
    PutU16(area, 2, static_cast<uint16_t>(std::min<size_t>(area.size(), 0xFFFF)));
    const MacroList decoded = DecodeMacroArea(area, u"M");
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].eventCount, c.expectedEvents);
    EXPECT_EQ(MacroName(decoded[0]), c.expectedName);
    if (c.expectedEvents > 0) {
      EXPECT_EQ(decoded[0].events[c.expectedEvents - 1].keyId, 0x01E);
    }
  }
}

// The name length is 2, but its first unit is 0, so the name counts as empty and the default name
// is used.
TEST(MacroAreaDecode, ANameThatStartsWithATerminatorIsANewName) {
  Bytes area = Header(26, 1);
  area.insert(area.end(), {18, 0, 0, 0, 1, 2, 0, 0, 'x', 0});
  const MacroList decoded = DecodeMacroArea(area, u"M");
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(MacroName(decoded[0]), u"M1");
}

// A size of 18 leaves room for only the first of five offsets. Only that macro is decoded, and its
// block at 18 lies at the size, so it comes back empty with the default name.
TEST(MacroAreaDecode, AnOffsetTableCutShortByTheSizeDecodesWhatItHolds) {
  Bytes area = Header(18, 5);
  area.insert(area.end(), {18, 0, 18, 0, 18, 0});
  const MacroList decoded = DecodeMacroArea(area, u"M");
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].eventCount, 0);
  EXPECT_EQ(MacroName(decoded[0]), u"M1");
}

}  // namespace
}  // namespace raderu
