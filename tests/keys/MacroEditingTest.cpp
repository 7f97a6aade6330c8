// The macro panel's rules without its window: the pause-after rule of inserted rows, typed
// delays, new macro names, applying working copies to the store, and the memory gauge.
#include <gtest/gtest.h>

#include "../macros/MacroTestSupport.h"
#include "keys/MacroEditing.h"
#include "profiles/ProfileStore.h"

namespace raderu::testing {
namespace {

TEST(MacroEditing, InsertedRowsGiveTheirGapToTheRowBefore) {
  std::vector<MacroEvent> rows;
  EXPECT_EQ(InsertEventRow(rows, Press(0x1E, 500), -1), 0);  // the first row starts at 0
  EXPECT_EQ(InsertEventRow(rows, Release(0x1E, 120), -1), 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], Press(0x1E, 120));
  EXPECT_EQ(rows[1], Release(0x1E, 0));

  // After a selected row: that row takes the new gap, the new row inherits its old pause.
  EXPECT_EQ(InsertEventRow(rows, Press(0x30, 40), 0), 1);
  EXPECT_EQ(rows[0], Press(0x1E, 40));
  EXPECT_EQ(rows[1], Press(0x30, 120));
  EXPECT_EQ(rows[2], Release(0x1E, 0));

  // Actions above 1 are presses.
  InsertEventRow(rows, {10, 0x1F, 7}, -1);
  EXPECT_EQ(rows.back().action, 0);
}

TEST(MacroEditing, TheTwoThousandAndFirstRowIsIgnored) {
  std::vector<MacroEvent> rows(kMaxMacroEvents, Press(0x1E, 10));
  EXPECT_EQ(InsertEventRow(rows, Press(0x30, 10), -1), -1);
  EXPECT_EQ(rows.size(), static_cast<size_t>(kMaxMacroEvents));
}

TEST(MacroEditing, MovedRowsKeepTheirDelays) {
  std::vector<MacroEvent> rows = {Press(1, 10), Press(2, 20), Press(3, 30)};
  EXPECT_EQ(MoveEventRow(rows, 2, 0), 0);
  EXPECT_EQ(rows[0], Press(3, 30));
  EXPECT_EQ(MoveEventRow(rows, 0, 99), 2);  // clamped to the last row
  EXPECT_EQ(rows[2], Press(3, 30));
  EXPECT_EQ(MoveEventRow(rows, 5, 0), -1);
}

TEST(MacroEditing, TypedDelays) {
  const struct {
    std::u16string_view text;
    uint32_t delay;
    bool tooLarge;
  } cases[] = {
      {u"1234", 1230, false}, {u"40005", 40000, true}, {u"40000", 40000, false},
      {u"9", 0, false},       {u"", 0, false},         {u"99999999999999", 40000, true},
      {u"125ms", 120, false},
  };
  for (const auto& c : cases) {
    bool tooLarge = false;
    EXPECT_EQ(TypedDelay(c.text, tooLarge), c.delay) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(tooLarge, c.tooLarge);
  }
}

TEST(MacroEditing, AddSkipsNumbersInUseAndKeepsItsCounter) {
  MacroList list = {MakeMacro(1, u"Macro 1", 1, {}), MakeMacro(2, u"macro 2", 1, {})};
  int counter = 0;
  EXPECT_EQ(NextNewMacroName(list, u"Macro ", counter), u"Macro 3");
  EXPECT_EQ(counter, 3);
  list.push_back(NewWorkingMacro(list, u"Macro 3"));
  EXPECT_EQ(list.back().macroId, 3);
  EXPECT_EQ(list.back().isUnapplied, 1);
  EXPECT_EQ(list.back().repeatCount, 1);
  EXPECT_EQ(NextNewMacroName(list, u"Macro ", counter), u"Macro 4");
  // An empty list restarts the counter.
  EXPECT_EQ(NextNewMacroName({}, u"Macro ", counter), u"Macro 1");
}

class ApplyMacrosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.SetHeaderBlock(std::make_unique<HeaderBlock>());
    store.Macros() = {MakeMacro(1, u"one", 1, {Press(0x1E, 10)}),
                      MakeMacro(2, u"two", 1, {Press(0x30, 10)})};
  }
  KeyAssignment& Record(int profile, int record) { return store.Block(profile)[record]; }
  void AssignMacro(int profile, int record, uint32_t id) {
    Record(profile, record).type = static_cast<uint16_t>(AssignmentType::kMacro);
    Record(profile, record).value = id;
  }

  ProfileStore store;
};

TEST_F(ApplyMacrosTest, KeysOfADeletedMacroAreUnassignedEvenWhenANewMacroTakesItsId) {
  AssignMacro(0, 30, 1);
  AssignMacro(2, 256, 1);
  AssignMacro(1, 48, 2);
  MacroList working = store.Macros();
  working.erase(working.begin());                       // delete "one"
  working.push_back(NewWorkingMacro(working, u"new"));  // takes identifier 1
  ASSERT_EQ(working.back().macroId, 1);

  const std::vector<int> changed = ApplyWorkingMacros(store, working);
  EXPECT_EQ(changed, (std::vector<int>{30, 2 * 512 + 256}));
  EXPECT_EQ(Record(0, 30).type, 0);
  EXPECT_EQ(Record(2, 256).type, 0);
  EXPECT_EQ(Record(1, 48).type, 4);  // "two" is still there
  ASSERT_EQ(store.Macros().size(), 2u);
  EXPECT_EQ(MacroName(store.Macros()[1]), u"new");
  EXPECT_EQ(store.Macros()[1].isUnapplied, 0);
  EXPECT_EQ(working[1].isUnapplied, 0);  // applied: the copy is no longer new

  // Applying again leaves the keys given the new macro since then alone.
  AssignMacro(0, 31, 1);
  EXPECT_TRUE(ApplyWorkingMacros(store, working).empty());
  EXPECT_EQ(Record(0, 31).type, 4);
}

TEST_F(ApplyMacrosTest, AMacroKeyWithoutIdentifierTakesTheFirstMacro) {
  AssignMacro(0, 30, 0);
  MacroList working = store.Macros();
  EXPECT_EQ(ApplyWorkingMacros(store, working), std::vector<int>{30});
  EXPECT_EQ(Record(0, 30).value, 1u);
  EXPECT_EQ(Record(0, 30).type, 4);
}

TEST_F(ApplyMacrosTest, UseByTheCurrentProfileIgnoresRecord256) {
  AssignMacro(0, 256, 2);
  EXPECT_FALSE(MacroUsedByBlock(store, 0, 2));
  AssignMacro(1, 40, 2);
  EXPECT_FALSE(MacroUsedByBlock(store, 0, 2));
  EXPECT_TRUE(MacroUsedByBlock(store, 1, 2));
  EXPECT_FALSE(MacroUsedByBlock(store, -1, 2));
}

TEST(MacroGauge, MeasuresAsTheWriteDoesAndSaysWhatFits) {
  MacroList list = {MakeMacro(1, u"ab", 1, {Press(0x1E, 25)})};
  // 16 + 2 + 4 + 4 = 26 without names, 30 with.
  const struct {
    uint32_t space;
    MacroFit fit;
    uint32_t used;
  } cases[] = {{0, MacroFit::kUnknownSpace, 26},  {128, MacroFit::kFits, 30},
               {30, MacroFit::kFits, 30},         {29, MacroFit::kNamesLeftOut, 26},
               {26, MacroFit::kNamesLeftOut, 26}, {25, MacroFit::kTooLong, 26}};
  for (const auto& c : cases) {
    const MacroGauge g = MeasureMacroGauge(list, -1, 0, c.space);
    EXPECT_EQ(g.fit, c.fit) << c.space;
    EXPECT_EQ(g.Used(), c.used) << c.space;
  }
  // The rows shown for the selected macro count instead of its stored events.
  const MacroGauge shown = MeasureMacroGauge(list, 0, 3, 128);
  EXPECT_EQ(shown.size.withNames, 38u);
  EXPECT_EQ(shown.size.withoutNames, 34u);
}

}  // namespace
}  // namespace raderu::testing
