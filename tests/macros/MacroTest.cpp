/*
 * Checks the raw byte layout of MacroRecord against the profile file format, the cut of names and
 * event counts read from files, the position and id lookups on a MacroList, and numbered default
 * names. Each test works on plain records and lists, with no shared state.
 */
#include "macros/Macro.h"

#include <gtest/gtest.h>

#include <cstring>

#include "MacroTestSupport.h"

namespace raderu {
namespace {

using testing::MakeMacro;

TEST(MacroRecord, FieldsSitWhereProfileFilesHaveThem) {
  MacroRecord macro;
  SetMacroName(macro, u"ab");
  macro.repeatCount = 0x11;
  macro.isUnapplied = 1;
  macro.macroId = 0x0203;
  macro.eventCount = 1;
  macro.events[0] = {0x01020304, 0x0506, 1};
  // Reads the record as raw bytes: the name is stored from offset 0 in 2-byte units, repeatCount
  // is at 500, isUnapplied at 502, macroId low byte first at 506, eventCount at 508, and the
  // events start at 512. The expected bytes assume a little-endian host.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&macro);
  EXPECT_EQ(bytes[0], 'a');
  EXPECT_EQ(bytes[2], 'b');
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[500], 0x11);
  EXPECT_EQ(bytes[502], 1);
  EXPECT_EQ(bytes[506], 0x03);
  EXPECT_EQ(bytes[507], 0x02);
  EXPECT_EQ(bytes[508], 1);
  const uint8_t event[8] = {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x01, 0x00};
  // Each event is 8 bytes: a 4-byte delay, a 2-byte key and a 2-byte action, all with the low byte
  // first.
  EXPECT_EQ(std::memcmp(bytes + 512, event, 8), 0);
}

TEST(MacroRecord, NamesAreCutAndTerminated) {
  MacroRecord macro;
  SetMacroName(macro, std::u16string(300, u'x'));
  // The name is cut to 249 units, leaving room for the terminator at index 249.
  EXPECT_EQ(MacroNameLength(macro), 249u);
  EXPECT_EQ(macro.name[249], u'\0');
  SetMacroName(macro, u"short");
  EXPECT_EQ(MacroName(macro), u"short");
  // Index 6 held 'x' from the long name, so setting a shorter name also clears the units past its
  // terminator.
  EXPECT_EQ(macro.name[6], u'\0');
  // A record from a file may fill the whole field without a terminator.
  std::fill(std::begin(macro.name), std::end(macro.name), u'y');
  // Even with no terminator, the length stops at 249.
  EXPECT_EQ(MacroNameLength(macro), 249u);
}

TEST(MacroRecord, EventCountsFromFilesAreBounded) {
  MacroRecord macro;
  macro.eventCount = 5000;
  // A count over the bound is cut to kMaxMacroEvents, and a count within it is kept.
  EXPECT_EQ(ValidEventCount(macro), kMaxMacroEvents);
  macro.eventCount = 12;
  EXPECT_EQ(ValidEventCount(macro), 12);
}

TEST(MacroList, PositionsAndIdentifiers) {
  MacroList list;
  list.push_back(MakeMacro(4, u"a", 1, {}));
  list.push_back(MakeMacro(1, u"b", 1, {}));
  list.push_back(MakeMacro(9, u"c", 1, {}));
  EXPECT_EQ(FindMacroPosition(list, 9), 2);
  EXPECT_EQ(FindMacroPosition(list, 1), 1);
  EXPECT_EQ(FindMacroPosition(list, 4), 0);
  // An unknown id and an empty list both give 0, the same answer as the first position.
  EXPECT_EQ(FindMacroPosition(list, 5), 0);
  EXPECT_EQ(FindMacroPosition({}, 5), 0);
  EXPECT_EQ(FindMacroIdAt(list, 0), 4);
  EXPECT_EQ(FindMacroIdAt(list, 2), 9);
  EXPECT_EQ(FindMacroIdAt(list, 3), 0);
  // Positions out of range, negative ones included, give id 0.
  EXPECT_EQ(FindMacroIdAt(list, -1), 0);
  // Ids 4, 1 and 9 are in use, so the lowest free one is 2; an empty list gives 1.
  EXPECT_EQ(LowestUnusedMacroId(list), 2);
  EXPECT_EQ(LowestUnusedMacroId({}), 1);
}

TEST(MacroList, AFullListHasNoFreeIdentifier) {
  MacroList list(kMaxMacros);
  // Ids run from kMaxMacros down to 1, so every id from 1 to kMaxMacros is taken.
  for (int i = 0; i < kMaxMacros; ++i) list[i].macroId = static_cast<uint16_t>(kMaxMacros - i);
  EXPECT_EQ(LowestUnusedMacroId(list), 0);
  // Setting one record's id to 0 frees the id it held.
  list[50].macroId = 0;
  EXPECT_EQ(LowestUnusedMacroId(list), 50);
}

TEST(MacroNames, PrefixAndNumber) {
  EXPECT_EQ(NumberedMacroName(u"Macro", 3), u"Macro3");
  // The prefix is a language text, but never a format.
  EXPECT_EQ(NumberedMacroName(u"M%d%s", 12), u"M%d%s12");
  // The 260-unit prefix plus the number is cut to 249 units, the same bound as a stored name.
  EXPECT_EQ(NumberedMacroName(std::u16string(260, u'p'), 1).size(), 249u);
}

}  // namespace
}  // namespace raderu
