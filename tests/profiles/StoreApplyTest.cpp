// The store against the virtual keyboard: rebuilt on attach, written by Apply byte for
// byte, read back after the next attach, and the failures of a write.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "StoreKeyboardFixture.h"
#include "profiles/KeyboardWrite.h"
#include "profiles/ProfileFile.h"
#include "profiles/UserFolder.h"

namespace raderu::test {
namespace {

// Tests the profile store against the virtual keyboard through the StoreKeyboardTest fixture. Each
// test starts the session, edits the store under StoreLock, calls ApplyChanges or WriteToKeyboard,
// and compares the key-map bytes, the macro area and the command bytes the keyboard received; many
// then detach and attach to read the store back. Injected faults (refused status, late or missing
// answers) drive the failure paths, and window.modified tells whether the write counted as done.
// Calling keyboard.Requests() before a measured step drains the log, so Commands() afterwards
// holds only that step's commands.
constexpr KeyId kA = 0x01E, kB = 0x030, kC = 0x02E, kD = 0x020, kE = 0x012, kF = 0x021, kG = 0x022,
                kH = 0x023, kI = 0x017, kJ = 0x024, kK = 0x025;
constexpr int kG1 = 256;  // record of G1 of bank A

// The events are copied into the record's fixed array and eventCount is set from the vector's
// size, so callers must not pass more events than that array holds.
MacroRecord Macro(uint16_t id, std::u16string_view name, uint8_t repeat,
                  std::vector<MacroEvent> events) {
  MacroRecord m;
  SetMacroName(m, name);
  m.macroId = id;
  m.repeatCount = repeat;
  m.eventCount = static_cast<uint16_t>(events.size());
  std::copy(events.begin(), events.end(), m.events);
  return m;
}

// Field order is type, aux, value, then two zeroed fields; aux stays 0 unless a test needs a
// repeat count or G code in it.
KeyAssignment Assign(AssignmentType type, uint32_t value, uint16_t aux = 0) {
  return {static_cast<uint16_t>(type), aux, value, 0, 0};
}

class StoreApply : public StoreKeyboardTest {};

TEST_F(StoreApply, AttachRebuildsTheStoreFromTheKeyboard) {
  const std::vector<uint8_t> defaults = DefaultMap();
  std::vector<uint8_t> map = defaults;
  // Entries are three bytes each and are found by their default bytes, so the same position is
  // changed whatever the keyboard's layout order is.
  SetEntry(map, PositionOf(defaults, {2, 2, 0x04}), {5, 1, 0});     // A plays macro 0
  SetEntry(map, PositionOf(defaults, {2, 2, 0x05}), {3, 0xE9, 0});  // B: media 6
  // Offset 378 is the second profile's key map, one 378-byte map per profile, matching the current
  // profile 1 set below.
  keyboard.WriteArea(ZURAZID_AREA_KEY_MAPS, 378, map.data(), 378);
  // One macro named "ab" that presses A after 25 ms, played twice.
  const std::vector<uint8_t> area = {0xAA, 0x55, 30,   0,    1,    0,    1,   0, 0,   0,
                                     0,    0,    0,    0,    0,    0,    18,  0, 1,   0,
                                     2,    2,    0x02, 0xA0, 0x02, 0x04, 'a', 0, 'b', 0};
  keyboard.WriteArea(ZURAZID_AREA_MACROS, 0, area.data(), static_cast<uint32_t>(area.size()));
  // After Start the link reports profile 1, which is why the changes are expected in RecordOf(1,
  // ...) while profile 0 stays all zero.
  SetStateByte(10, 1);
  // Set so that the check below shows that the attach's rebuild clears it.
  window.modified = true;

  Start();

  const std::vector<WindowMessage> messages = {{msg::kOpen, code::kVer, 0, false},
                                               {msg::kProfile, code::kProf, 0, false},
                                               {msg::kOpen, code::kOpen, 0, false}};
  EXPECT_EQ(window.messages.Now(), messages);
  EXPECT_EQ(window.tray.Now(), std::vector<int>{kTrayPictureKeyboard});
  EXPECT_EQ(presence.Presence(), 1);
  // The macro space is counted in units of 128 bytes: 64 units give 8192 bytes.
  EXPECT_EQ(link.Values().macroSpace, 64u * 128);
  EXPECT_EQ(link.Values().currentProfile, 1);
  const auto defaultInUse = KeyMapBytes(KeyboardDefaultKeyMap());
  EXPECT_EQ(std::vector<uint8_t>(defaultInUse.begin(), defaultInUse.end()), defaults);
  EXPECT_FALSE(window.modified);
  EXPECT_TRUE(window.PromptTexts().empty());

  std::lock_guard lock(StoreLock());
  EXPECT_EQ(RecordOf(1, kA), Assign(AssignmentType::kMacro, 1));
  EXPECT_EQ(RecordOf(1, kB), Assign(AssignmentType::kMedia, 6));
  EXPECT_EQ(RecordOf(0, kA), KeyAssignment{});
  ASSERT_EQ(store.Count(), 1);
  const MacroRecord& m = store.Macros()[0];
  EXPECT_EQ(MacroName(m), u"ab");
  EXPECT_EQ(m.macroId, 1);
  EXPECT_EQ(m.repeatCount, 2);
  ASSERT_EQ(m.eventCount, 1);
  EXPECT_EQ(m.events[0].keyId, kA);
  EXPECT_EQ(m.events[0].delayMs, 20u);
  EXPECT_EQ(m.events[0].action, 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(WorkingFilePath()));
}

TEST_F(StoreApply, EveryKindOfAssignmentReachesTheKeyboardAndComesBackAsItKeepsIt) {
  Start();
  {
    std::lock_guard lock(StoreLock());
    RecordOf(0, kA) = Assign(AssignmentType::kKey, kB);
    RecordOf(0, kB) = Assign(AssignmentType::kKey, 0x02A);  // left Shift
    RecordOf(0, kC) = Assign(AssignmentType::kKey, 0x172);  // right mouse button
    RecordOf(0, kD) = Assign(AssignmentType::kMacro, 7, 1);
    store.Block(0)[kG1] = Assign(AssignmentType::kMacro, 3, 5);
    RecordOf(0, kE) = Assign(AssignmentType::kStopMacro, 0);
    RecordOf(0, kF) = Assign(AssignmentType::kMedia, 6);
    RecordOf(0, kG) = Assign(AssignmentType::kKeyboardFunction, 3);
    RecordOf(0, kH) = Assign(AssignmentType::kDisabled, 0);
    RecordOf(0, kI) = Assign(AssignmentType::kLaunch, 0);
    store.SetText(CatalogueRow(kI), u"/usr/bin/xterm");
    RecordOf(0, kJ) = Assign(AssignmentType::kTextBlock, 0);
    store.SetText(CatalogueRow(kJ), u"Hello");
    RecordOf(0, kK) = Assign(AssignmentType::kMacro, 42, 1);  // no such macro
    store.Macros() = {Macro(3, u"ab", 2, {{25, kA, 0}}),
                      Macro(7, u"c", 1, {{0, 0x02A, 0}, {100, 0x02A, 1}})};
  }
  window.modified = true;
  // Profiles 1 and 2 are read before Apply to prove that only the current profile's map is
  // rewritten.
  const std::vector<uint8_t> others[] = {KeyMapOf(1), KeyMapOf(2)};

  // ApplyChanges returns 1 when the write succeeded and 0 otherwise, as every test here checks.
  ASSERT_EQ(ApplyChanges(context), 1);
  EXPECT_FALSE(window.modified);

  const std::vector<uint8_t> defaults = DefaultMap();
  std::vector<uint8_t> expected = defaults;
  // The launch on kI has no pair here, so its key keeps its default bytes on the keyboard; a text
  // block and a disabled key both become zero bytes.
  const std::pair<Entry, Entry> changes[] = {
      {{2, 2, 0x04}, {2, 2, 0x05}}, {{2, 2, 0x05}, {2, 1, 0x02}}, {{2, 2, 0x06}, {1, 1, 0x02}},
      {{2, 2, 0x07}, {5, 1, 1}},    {{6, 0xA2, 1}, {5, 1, 0}},    {{2, 2, 0x08}, {5, 2, 0}},
      {{2, 2, 0x09}, {3, 0xE9, 0}}, {{2, 2, 0x0A}, {5, 5, 3}},    {{2, 2, 0x0B}, {0, 0, 0}},
      {{2, 2, 0x0D}, {0, 0, 0}},    {{2, 2, 0x0E}, {5, 1, 0}},
  };
  // Each pair finds the default entry by its bytes in the default map and puts the expected entry
  // at that position.
  for (const auto& [at, entry] : changes) SetEntry(expected, PositionOf(defaults, at), entry);
  EXPECT_EQ(KeyMapOf(0), expected);
  EXPECT_EQ(KeyMapOf(1), others[0]) << "only the current profile is written";
  EXPECT_EQ(KeyMapOf(2), others[1]);
  const std::vector<uint8_t> area = {0xAA, 0x55, 46,   0,    2,    0,    1,    0,    0,   0, 0, 0,
                                     0,    0,    0,    0,    20,   0,    32,   0,    1,   0, 2, 2,
                                     0x02, 0xA0, 0x02, 0x04, 'a',  0,    'b',  0,    2,   0, 1, 1,
                                     0x00, 0xA0, 0x01, 0x02, 0x0A, 0x20, 0x01, 0x02, 'c', 0};
  EXPECT_EQ(MacroArea(static_cast<uint32_t>(area.size())), area);

  // Detaching and attaching rebuilds the store from what the keyboard holds, so the checks below
  // show what survives a round trip.
  Detach();
  Attach();
  std::lock_guard lock(StoreLock());
  EXPECT_EQ(RecordOf(0, kA), Assign(AssignmentType::kKey, kB));
  EXPECT_EQ(RecordOf(0, kB), Assign(AssignmentType::kKey, 0x02A));
  EXPECT_EQ(RecordOf(0, kC), Assign(AssignmentType::kKey, 0x172));
  // Macros are renumbered by their place in the list: macro 3 was first and comes back as 1, macro
  // 7 was second and comes back as 2.
  EXPECT_EQ(RecordOf(0, kD), Assign(AssignmentType::kMacro, 2)) << "renumbered by position";
  EXPECT_EQ(store.Block(0)[kG1], Assign(AssignmentType::kMacro, 1, 0x0301))
      << "the G code comes back, the repeat count does not";
  EXPECT_EQ(RecordOf(0, kE), Assign(AssignmentType::kStopMacro, 0));
  EXPECT_EQ(RecordOf(0, kF), Assign(AssignmentType::kMedia, 6));
  EXPECT_EQ(RecordOf(0, kG), Assign(AssignmentType::kKeyboardFunction, 3));
  EXPECT_EQ(RecordOf(0, kH), Assign(AssignmentType::kDisabled, 0));
  // Launch paths and text blocks are not kept by the keyboard, which is also why StringBytes is 0
  // below.
  EXPECT_EQ(RecordOf(0, kI), KeyAssignment{}) << "a launch comes back as the default";
  EXPECT_EQ(RecordOf(0, kJ), Assign(AssignmentType::kDisabled, 0)) << "a text block as disabled";
  // The missing macro 42 was written as the same entry as a play of the first macro, so it reads
  // back as macro 1.
  EXPECT_EQ(RecordOf(0, kK), Assign(AssignmentType::kMacro, 1));
  EXPECT_EQ(store.StringBytes(), 0u);
  EXPECT_EQ(store.Block(0)[257].aux, 0x0302);
  EXPECT_EQ(store.Block(2)[265].aux, 0x1301);
  ASSERT_EQ(store.Count(), 2);
  EXPECT_EQ(store.Macros()[0].macroId, 1);
  EXPECT_EQ(MacroName(store.Macros()[0]), u"ab");
  EXPECT_EQ(store.Macros()[1].macroId, 2);
  EXPECT_EQ(MacroName(store.Macros()[1]), u"c");
  EXPECT_EQ(store.Macros()[1].events[1].delayMs, 100u);
  EXPECT_EQ(store.Macros()[1].events[1].action, 1);
}

TEST_F(StoreApply, TheMacroSpaceDecidesWhatIsWritten) {
  struct Case {
    const char* what;
    uint8_t spaceUnits;  // x 128 bytes
    int events;
    size_t nameLength;
    int result;
    std::vector<ShownPrompt> prompts;
    uint8_t namesFlag;  // of the area the keyboard holds afterwards
  };
  const Case cases[] = {
      {"events do not fit",
       1,
       40,
       3,
       0,
       {{Shown("EXTRA_MACRO_TOO_LONG"), PromptKind::kOk, true}},
       0},
      {"names do not fit",
       1,
       10,
       60,
       1,
       {{Shown("EXTRA_PROFILE_SPACE_TIGHT"), PromptKind::kOk, true}},
       0},
      {"everything fits", 2, 10, 60, 1, {}, 1},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Byte 11 of the state block sets the macro space; the detach and attach make the link read it
    // again.
    SetStateByte(11, c.spaceUnits);
    Detach();
    Attach();
    ASSERT_EQ(link.Values().macroSpace, c.spaceUnits * 128u);
    const std::vector<uint8_t> areaBefore = MacroArea(64);
    const std::vector<uint8_t> mapBefore = KeyMapOf(0);
    {
      std::lock_guard lock(StoreLock());
      // Every event presses A after 10 ms; name length and event count are the only things that
      // vary from case to case.
      store.Macros() = {Macro(1, std::u16string(c.nameLength, u'n'), 1,
                              std::vector<MacroEvent>(c.events, {10, kA, 0}))};
      RecordOf(0, kA) = Assign(AssignmentType::kMacro, 1, 1);
    }
    // Only the prompts shown after this point belong to this case, since earlier cases' prompts
    // stay in the list.
    const size_t shownBefore = window.prompts.Now().size();
    window.modified = true;
    keyboard.Requests();

    // By the size formula below, 40 events need 16+2+4+160 = 182 bytes, over 128, so nothing is
    // written; 10 events need 62 bytes, and the 60-character name adds 120 more, so with one unit
    // the macros go without names and a warning, and with two units (256 bytes) the names fit and
    // the flag is 1.
    EXPECT_EQ(ApplyChanges(context), c.result);
    const std::vector<ShownPrompt> shown = window.prompts.Now();
    EXPECT_EQ(std::vector<ShownPrompt>(shown.begin() + shownBefore, shown.end()), c.prompts);
    EXPECT_EQ(window.modified, c.result != 1);
    if (c.result != 1) {
      EXPECT_TRUE(Commands().empty()) << "nothing is sent";
      EXPECT_EQ(MacroArea(64), areaBefore);
      EXPECT_EQ(KeyMapOf(0), mapBefore);
      continue;
    }
    // Worked example for the third case: 16 + 2 + 4 + 4*10 + 2*60 = 182 bytes.
    const uint32_t size = 16 + 2 + 4 + 4 * c.events + (c.namesFlag ? 2 * c.nameLength : 0);
    const std::vector<uint8_t> area = MacroArea(size);
    // The area's own length field, little-endian in bytes 2 and 3, must equal the computed size.
    EXPECT_EQ(area[2] | (area[3] << 8), size);
    EXPECT_EQ(area[6], c.namesFlag);
    EXPECT_EQ(area[18 + 3], c.namesFlag ? c.nameLength : 0) << "name length in the block";
  }
}

TEST_F(StoreApply, AFailedCommandKeepsTheModifiedStateAndApplyCanBeRepeated) {
  Start();
  {
    std::lock_guard lock(StoreLock());
    RecordOf(0, kA) = Assign(AssignmentType::kKey, kB);
  }
  const struct {
    const char* what;
    int goodBefore;  // requests answered before the one refused three times
    std::vector<int> commands;
  } cases[] = {
      // A macro area that did not arrive is not followed by key maps that play from it.
      {"macro area refused", 1, {1, 10, 10, 10, 2}},
      {"second key-map chunk refused", 3, {1, 10, 8, 8, 8, 8, 2}},
  };
  // The command lists show the order of a write: 1 opens the group, 10 writes the macro area, 8
  // writes each key-map chunk and 2 closes the group.
  for (const auto& c : cases) {
    window.modified = true;
    keyboard.Requests();
    // The first goodBefore requests are answered normally, then the next request is refused three
    // times, which the lists show as three attempts.
    keyboard.InjectFault(ZURAZID_FAULT_NONE, c.goodBefore, 0);
    keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
    EXPECT_EQ(ApplyChanges(context), 0) << c.what;
    EXPECT_TRUE(window.modified) << c.what;
    EXPECT_EQ(Commands(), c.commands) << c.what << ": the group is closed all the same";
  }

  // After both failures a plain retry succeeds, so a failed Apply leaves nothing that blocks the
  // next one.
  EXPECT_EQ(ApplyChanges(context), 1);
  EXPECT_FALSE(window.modified);
  const std::vector<uint8_t> defaults = DefaultMap();
  // The third byte of A's entry becomes 0x05, the code B carries in the default map.
  EXPECT_EQ(KeyMapOf(0)[PositionOf(defaults, {2, 2, 0x04}) * 3 + 2], 0x05);

  // Without the working file the keyboard is still written, but Apply is not done.
  std::filesystem::remove(WorkingFilePath());
  {
    std::lock_guard lock(StoreLock());
    RecordOf(0, kA) = Assign(AssignmentType::kKey, kC);
  }
  window.modified = true;
  EXPECT_EQ(ApplyChanges(context), 0);
  EXPECT_TRUE(window.modified);
  EXPECT_EQ(KeyMapOf(0)[PositionOf(defaults, {2, 2, 0x04}) * 3 + 2], 0x06);
  EXPECT_FALSE(std::filesystem::exists(WorkingFilePath())) << "not created by a save";
}

// Apply off the window's thread: while the keyboard is written (slowed here by late
// answers), another thread reads the store; the write is not over when it gets in.
TEST_F(StoreApply, TheStoreIsFreeWhileTheKeyboardIsWritten) {
  Start();
  {
    std::lock_guard lock(StoreLock());
    RecordOf(1, kA) = Assign(AssignmentType::kKey, kB);
  }
  window.modified = true;
  keyboard.Requests();
  // Four answers are delayed 120 ms each, keeping the write in progress long enough for the reader
  // below to get in.
  keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 4, 120);
  auto apply = std::async(std::launch::async, [&] { return ApplyChanges(context); });

  std::vector<int> commands;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls until the first request appears, so the reader starts only once the write is under way.
  while (commands.empty() && std::chrono::steady_clock::now() < deadline) {
    for (const Report& r : keyboard.Requests()) commands.push_back(r[3]);
    std::this_thread::yield();
  }
  ASSERT_FALSE(commands.empty()) << "the write never started";
  // Taking StoreLock on another thread must succeed while the keyboard is still being written.
  auto reader = std::async(std::launch::async, [&] {
    std::lock_guard lock(StoreLock());
    return RecordOf(1, kA);
  });
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(reader.get(), Assign(AssignmentType::kKey, kB));
  for (const Report& r : keyboard.Requests()) commands.push_back(r[3]);
  // No group end (command 2) had been sent by the time the reader held the lock, so the write was
  // still running.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 2), 0)
      << "the store lock was taken only after the group had ended";

  ASSERT_EQ(apply.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(apply.get(), 1);
  EXPECT_FALSE(window.modified);
}

// The answer test compares only the command byte. A key-map chunk whose first answer comes
// late is sent again; the late answer then stands in for the second attempt's, and the
// second attempt's for the next chunk's, which was lost: that chunk never reached the
// keyboard, yet every command succeeded.
TEST_F(StoreApply, AWriteAnsweredWithAnotherRequestsAnswerIsNotDone) {
  Start();
  {
    std::lock_guard lock(StoreLock());
    RecordOf(0, kA) = Assign(AssignmentType::kKey, kB);
  }
  // The 0xEE fill marks any chunk of profile 0 that the write fails to replace.
  const std::vector<uint8_t> stale(378, 0xEE);
  keyboard.WriteArea(ZURAZID_AREA_KEY_MAPS, 0, stale.data(), 378);
  window.modified = true;
  keyboard.Requests();
  // Three normal answers, one 400 ms late answer, one normal, then one request that gets no answer
  // at all.
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 3, 0);  // commands 1, 10 and the first chunk
  // Later than the wait (250 ms), earlier than the end of the wait for the lost chunk.
  keyboard.InjectFault(ZURAZID_FAULT_LATE_ANSWER, 1, 400);
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 1, 0);
  keyboard.InjectFault(ZURAZID_FAULT_NO_ANSWER, 1, 0);

  EXPECT_EQ(ApplyChanges(context), 0);
  EXPECT_TRUE(window.modified);
  keyboard.WaitIdle(5000);
  const std::vector<uint8_t> left = KeyMapOf(0);
  // Chunks carry 56 bytes, so the third one covers bytes 112 to 167 of the map.
  ASSERT_EQ(std::vector<uint8_t>(left.begin() + 112, left.begin() + 168),
            std::vector<uint8_t>(56, 0xEE))
      << "the third chunk never reached the keyboard";
  const std::vector<int> commands = Commands();
  EXPECT_EQ(std::vector<int>(commands.end() - 8, commands.end()),
            (std::vector<int>{9, 7, 7, 7, 7, 7, 7, 7}))
      << "the macro area and the key map were read back after the group";

  // Without a retry nothing is read back, and the write is done.
  EXPECT_EQ(ApplyChanges(context), 1);
  EXPECT_FALSE(window.modified);
  // A clean write is 1, 10, seven 8s for the 378-byte map, and 2.
  EXPECT_EQ(Commands(), (std::vector<int>{1, 10, 8, 8, 8, 8, 8, 8, 8, 2}));
  EXPECT_NE(KeyMapOf(0), stale);
}

TEST_F(StoreApply, AFailedGroupEndIsAFailedWrite) {
  Start();
  window.modified = true;
  keyboard.Requests();
  // Nine requests are answered, so only the group end is refused, three times.
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 9, 0);  // 1, 10 and seven key-map chunks
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  EXPECT_EQ(ApplyChanges(context), 0);
  EXPECT_TRUE(window.modified);
  EXPECT_EQ(Commands(), (std::vector<int>{1, 10, 8, 8, 8, 8, 8, 8, 8, 2, 2, 2}))
      << "nothing is read back after a failure";
}

TEST_F(StoreApply, WritingOnlyTheCurrentProfileNeedsToKnowIt) {
  Start();
  // An unknown current profile makes WriteToKeyboard ask the keyboard for it first with command 3.
  link.Values().currentProfile = -1;
  keyboard.Requests();
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  // All three tries of command 3 are refused, so no write starts and the call returns 0.
  EXPECT_EQ(WriteToKeyboard(context, false), 0);
  EXPECT_EQ(Commands(), (std::vector<int>{3, 3, 3})) << "nothing written";
  // With command 3 answered, the write proceeds as a normal group right after it.
  EXPECT_EQ(WriteToKeyboard(context, false), 1) << "read from the keyboard while unknown";
  EXPECT_EQ(Commands(), (std::vector<int>{3, 1, 10, 8, 8, 8, 8, 8, 8, 8, 2}));
}

}  // namespace
}  // namespace raderu::test
