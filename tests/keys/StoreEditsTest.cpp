// The key windows' way into the profile store: each call takes the store lock for itself,
// changes nothing while the profile is unknown, and hands out copies.
#include "keys/StoreEdits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "profiles/ProfileFile.h"
#include "profiles/ProfileStore.h"
#include "profiles/StoreLocks.h"

namespace raderu {
namespace {

// Each test gets a fresh store holding one empty profile, and a StoreEdits bound to that store.
class StoreEditsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CreateEmptyProfile(store), 1); }

  ProfileStore store;
  StoreEdits edits{store};
};

TEST_F(StoreEditsTest, AnUnknownProfileChangesNothing) {
  // Snapshots the raw bytes from block 0's first record to the end of block 2's records, so a
  // stray write by any rejected call shows up in the comparison at the end.
  const std::vector<uint8_t> before(
      reinterpret_cast<const uint8_t*>(store.Block(0).data()),
      reinterpret_cast<const uint8_t*>(store.Block(2).data() + kRecordsPerBlock));
  const int records[] = {1, 2};
  // -1 and kAssignmentBlockCount lie just outside the profile range on either side; every call
  // must return empty, nullopt or false for them.
  for (int profile : {-1, kAssignmentBlockCount}) {
    EXPECT_TRUE(edits.Shown(profile).records.empty());
    EXPECT_FALSE(edits.Record(profile, 1).has_value());
    EXPECT_FALSE(edits.Assign(profile, 1, 2, 0, 0x30, false));
    EXPECT_FALSE(edits.Reset(profile, records));
    EXPECT_FALSE(edits.FlipMark(profile, 1).has_value());
  }
  // A known profile with record index kRecordsPerBlock, one past the block's last record, must be
  // rejected as well.
  EXPECT_FALSE(edits.Assign(0, kRecordsPerBlock, 2, 0, 0x30, false)) << "a record past the block";
  const std::vector<uint8_t> after(
      reinterpret_cast<const uint8_t*>(store.Block(0).data()),
      reinterpret_cast<const uint8_t*>(store.Block(2).data() + kRecordsPerBlock));
  EXPECT_EQ(after, before);
}

TEST_F(StoreEditsTest, AssignKeepsOrReleasesTheRecordsText) {
  // Store records are indexed flat as profile · kRecordsPerBlock + record, so profile 1, record 5
  // is kRecordsPerBlock + 5.
  store.SetText(1 * kRecordsPerBlock + 5, u"notepad");
  ASSERT_TRUE(edits.Assign(1, 5, 6, 0, 7, true));
  EXPECT_TRUE(store.HasText(1 * kRecordsPerBlock + 5)) << "kept with its type";
  // Type 2 with false in the last argument drops the text the first Assign kept.
  ASSERT_TRUE(edits.Assign(1, 5, 2, 3, 0x30, false));
  EXPECT_FALSE(store.HasText(1 * kRecordsPerBlock + 5));
  const KeyAssignment r = edits.Record(1, 5).value();
  EXPECT_EQ(r.type, 2);
  EXPECT_EQ(r.aux, 3);
  EXPECT_EQ(r.value, 0x30u);
}

TEST_F(StoreEditsTest, ResetAndMarksChangeTheStoreAndShownIsACopy) {
  ASSERT_TRUE(edits.Assign(0, 7, 2, 9, 0x30, false));
  // Taken before the Reset, so it shows whether Shown copies the records or refers to the store.
  const ShownProfile shown = edits.Shown(0);
  const int records[] = {7};
  ASSERT_TRUE(edits.Reset(0, records));
  EXPECT_EQ(store.Block(0)[7].type, 0);
  EXPECT_EQ(store.Block(0)[7].aux, 0) << "the G code goes too";
  EXPECT_EQ(shown.records[7].type, 2) << "the copy stays as it was";

  // FlipMark returns the new state: the first flip of record 300 sets the mark, the second clears
  // it.
  EXPECT_EQ(edits.FlipMark(0, 300), std::optional<bool>(true));
  EXPECT_EQ(edits.FlipMark(0, 300), std::optional<bool>(false));
}

TEST_F(StoreEditsTest, MacrosByPositionAndTheirUse) {
  EXPECT_FALSE(edits.MacroIdAt(0).has_value()) << "no macro to give a key";
  MacroRecord first, second;
  first.macroId = 4;
  second.macroId = 9;
  SetMacroName(second, u"Second");
  store.Macros() = {first, second};
  // MacroIdAt indexes the macro list by position, so position 1 gives the second macro's id 9, not
  // id 1.
  EXPECT_EQ(edits.MacroIdAt(1), std::optional<uint16_t>(9));
  EXPECT_EQ(edits.Shown(0).macros.at(1).name, u"Second");
  EXPECT_FALSE(edits.MacroUsedBy(0, 9));
  ASSERT_TRUE(edits.Assign(0, 20, static_cast<uint16_t>(AssignmentType::kMacro), 1, 9, false));
  EXPECT_TRUE(edits.MacroUsedBy(0, 9));
  // Only profile 0 got the macro assignment, so the same id is unused in profile 1.
  EXPECT_FALSE(edits.MacroUsedBy(1, 9));
}

// A write of the keyboard holds the store lock: a window's change waits for it instead of
// changing records under the write.
TEST_F(StoreEditsTest, AChangeWaitsForTheStoreLock) {
  // The test thread takes the store lock first, so the window thread's FlipMark has to wait for
  // it.
  std::unique_lock held(StoreLock());
  std::atomic<bool> done{false};
  std::thread window([&] {
    edits.FlipMark(0, 300);
    done = true;
  });
  // The 50 ms sleep gives the thread time to reach the lock; while it is held, neither done nor
  // the mark may change.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done.load());
  EXPECT_EQ(store.Block(0)[300].mark, 0u);
  held.unlock();
  // Unlocking lets FlipMark run; join waits for it before the store is checked.
  window.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(store.Block(0)[300].mark, 1u);
}

}  // namespace
}  // namespace raderu
