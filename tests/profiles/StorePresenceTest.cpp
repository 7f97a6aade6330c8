// Attach and detach runs, the store rebuilt when the keyboard cannot be read, and backup
// and restore against the keyboard.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <condition_variable>
#include <future>
#include <mutex>
#include <utility>
#include <vector>

#include "StoreKeyboardFixture.h"
#include "macros/MacroArea.h"
#include "profiles/KeyboardMacros.h"
#include "profiles/ProfileBackup.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfileFromKeyboard.h"
#include "profiles/UserFolder.h"

namespace raderu::test {
namespace {

constexpr KeyId kA = 0x01E;

class StorePresenceRuns : public StoreKeyboardTest {};

TEST_F(StorePresenceRuns, DetachAndAttachAgain) {
  Start();
  Detach();
  EXPECT_EQ(link.Values().currentProfile, -1);
  EXPECT_EQ(presence.Presence(), 0);
  EXPECT_EQ(window.hides, 1);
  Attach();
  const std::vector<WindowMessage> messages = {
      {msg::kOpen, code::kVer, 0, false},  {msg::kProfile, code::kProf, 0, false},
      {msg::kOpen, code::kOpen, 0, false}, {msg::kDetach, 0, 0, false},
      {msg::kOpen, code::kVer, 0, false},  {msg::kProfile, code::kProf, 0, false}};
  EXPECT_EQ(window.messages.Now(), messages) << "the window opens by itself once";
  EXPECT_EQ(window.tray.Now(), (std::vector<int>{141, 128, 141}));
  EXPECT_EQ(presence.Presence(), 1);

  presence.OnKeyboardPresence(1);
  EXPECT_EQ(window.messages.Now().size(), messages.size()) << "the same presence: nothing";
}

// A window whose thread is busy until it is told to go on, as a real window thread is while
// it waits for the notification threads: a Send waits for it, a Post does not.
class BusyWindow : public MainWindowLink {
 public:
  intptr_t Send(uint32_t message, uint32_t wParam, intptr_t lParam) override {
    messages.Add({message, wParam, lParam, true});
    std::unique_lock lock(mutex_);
    free_.wait(lock, [&] { return isFree_; });
    return 0;
  }
  void Post(uint32_t message, uint32_t wParam, intptr_t lParam) override {
    messages.Add({message, wParam, lParam, false});
  }
  void GoOn() {
    {
      std::lock_guard lock(mutex_);
      isFree_ = true;
    }
    free_.notify_all();
  }
  Recording<WindowMessage> messages;

 private:
  std::mutex mutex_;
  std::condition_variable free_;
  bool isFree_ = false;
};

TEST_F(StorePresenceRuns, TheWindowThreadCanWaitForThePresenceRuns) {
  BusyWindow busy;
  StoreContext busyContext{store, snapshot, link, window, window, busy};
  StorePresence runs(busyContext);
  link.SetPresenceHandler(&runs);
  link.StartPresenceRun(1);
  link.StartPresenceRun(0);
  auto waited = std::async(std::launch::async, [&] { link.WaitForNotificationThreads(); });
  const bool ended = waited.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  busy.GoOn();  // whatever happened, nothing stays blocked
  EXPECT_TRUE(ended) << "a presence run waited for the window's thread";
  waited.wait();
  for (const WindowMessage& m : busy.messages.Now()) EXPECT_FALSE(m.sent) << m.message;
  EXPECT_EQ(busy.messages.Now().size(), 4u) << "VER, PROF, OPEN, then the detach";
}

TEST_F(StorePresenceRuns, NoOpeningWhenItWasSuppressed) {
  presence.SuppressAutoOpen();
  Start();
  const std::vector<WindowMessage> messages = window.messages.Now();
  ASSERT_FALSE(messages.empty()) << "the start reached the window";
  for (const WindowMessage& m : messages) EXPECT_NE(m.wParam, code::kOpen);
}

TEST_F(StorePresenceRuns, UnreadableDefaultMapAndStateBlockKeepWhatWasThere) {
  // The default map's first chunk is refused three times.
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  Start();
  EXPECT_EQ(window.PromptTexts(), std::vector<std::u16string>{Shown("MAIN_DEFAULT_MATRIX_PROMPT")});
  EXPECT_EQ(KeyboardDefaultKeyMap(), BuiltInDefaultKeyMap());

  Detach();
  link.Values().macroSpace = 1234;
  // The default map is read in seven chunks; then the state block read is refused.
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 7, 0);
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  Attach();
  EXPECT_EQ(link.Values().macroSpace, 1234u);
  EXPECT_NE(KeyboardDefaultKeyMap(), BuiltInDefaultKeyMap()) << "read this time";
  EXPECT_EQ(presence.Presence(), 1);
}

// A window that notes the presence the store gives when each message reaches it.
class PresenceNotingWindow : public MainWindowLink {
 public:
  intptr_t Send(uint32_t message, uint32_t, intptr_t) override {
    Note(message);
    return 0;
  }
  void Post(uint32_t message, uint32_t, intptr_t) override { Note(message); }
  void Note(uint32_t message) {
    std::lock_guard lock(mutex);
    seen.emplace_back(message, runs != nullptr ? runs->Presence() : -1);
  }
  StorePresence* runs = nullptr;
  std::mutex mutex;
  std::vector<std::pair<uint32_t, int>> seen;
};

// The window may act on an attach's messages (an OPEN from a second start, say) while the
// run still waits for the window's start: by then the store already says what is attached,
// or the window would report no keyboard beside a filled keyboard panel.
TEST_F(StorePresenceRuns, TheWindowSeesThePresenceFromTheRunsFirstMessage) {
  PresenceNotingWindow noting;
  StoreContext notingContext{store, snapshot, link, window, window, noting};
  StorePresence runs(notingContext);
  noting.runs = &runs;
  runs.OnKeyboardPresence(1);
  runs.OnKeyboardPresence(0);
  std::lock_guard lock(noting.mutex);
  ASSERT_EQ(noting.seen.size(), 4u) << "VER, PROF, OPEN, then the detach";
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(noting.seen[i].second, 1) << noting.seen[i].first;
  EXPECT_EQ(noting.seen[3].first, msg::kDetach);
  EXPECT_EQ(noting.seen[3].second, 0);
}

TEST_F(StorePresenceRuns, TrayWaitsForTheWindowsStart) {
  window.initDone = false;
  StorePresence impatient(context, std::chrono::milliseconds(10));
  impatient.OnKeyboardPresence(1);
  EXPECT_TRUE(window.tray.Now().empty());
  EXPECT_EQ(impatient.Presence(), 1);
}

// Most attaches find the keyboard as the working file describes it: the file is then left
// as it is (no new file, no flush to the disk); a keyboard that differs is written, and the
// store follows it either way.
TEST_F(StorePresenceRuns, AReloadRewritesTheWorkingFileOnlyWhenTheKeyboardDiffers) {
  Start();
  const std::filesystem::path working = WorkingFilePath();
  const auto inode = [&] {
    struct stat st {};
    EXPECT_EQ(::stat(working.c_str(), &st), 0);
    return st.st_ino;
  };
  const ino_t first = inode();
  ReloadStore(context, false);
  EXPECT_EQ(inode(), first) << "the same keyboard: the file was replaced all the same";

  // Key A of profile 0 sends B, on the keyboard itself.
  const KeyAssignment aBefore = RecordOf(0, kA);
  std::vector<uint8_t> map = KeyMapOf(0);
  SetEntry(map, PositionOf(DefaultMap(), {2, 2, 0x04}), {2, 2, 0x05});
  keyboard.WriteArea(ZURAZID_AREA_KEY_MAPS, 0, map.data(), static_cast<uint32_t>(map.size()));
  const std::string before = ReadFile(working);
  ReloadStore(context, false);
  EXPECT_NE(inode(), first);
  EXPECT_NE(ReadFile(working), before);
  std::lock_guard lock(StoreLock());
  EXPECT_NE(RecordOf(0, kA), aBefore);
  ProfileStore onDisk;
  ASSERT_EQ(LoadProfileFile(working, onDisk), 1);
  for (int p = 0; p < 3; ++p) {
    EXPECT_TRUE(std::ranges::equal(onDisk.Block(p), store.Block(p))) << p;
  }
}

TEST_F(StorePresenceRuns, ABuildThatCannotReadEverythingLeavesTheFileWhole) {
  Start();
  const std::filesystem::path working = WorkingFilePath();
  const std::string before = ReadFile(working);
  ASSERT_FALSE(before.empty());

  // Key map 0 is read, the first chunk of key map 1 is refused.
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 7, 0);
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  EXPECT_EQ(BuildProfileFileFromKeyboard(working, link), 0);
  EXPECT_EQ(ReadFile(working), before);

  // An area that claims more than the keyboard holds cannot be read.
  const std::vector<uint8_t> claim = {0xAA, 0x55, 0xFF, 0xFF, 100, 0};
  keyboard.WriteArea(ZURAZID_AREA_MACROS, 0, claim.data(), static_cast<uint32_t>(claim.size()));
  EXPECT_EQ(BuildProfileFileFromKeyboard(working, link), 0);
  EXPECT_EQ(ReadFile(working), before);

  // The store then becomes an empty profile.
  {
    std::lock_guard lock(StoreLock());
    RecordOf(0, kA) = {1, 0, 0, 0, 0};
  }
  ReloadStore(context, false);
  std::lock_guard lock(StoreLock());
  EXPECT_EQ(RecordOf(0, kA), KeyAssignment{});
  EXPECT_EQ(store.Block(0)[256].aux, 0x0301);
  EXPECT_EQ(store.Count(), 0);
}

TEST_F(StorePresenceRuns, AnAreaWithoutItsMarkHoldsNoMacros) {
  const std::vector<uint8_t> area = {0x55, 0xAA, 30, 0, 1, 0};
  keyboard.WriteArea(ZURAZID_AREA_MACROS, 0, area.data(), static_cast<uint32_t>(area.size()));
  Start();
  const std::string file = ReadFile(WorkingFilePath());
  ASSERT_EQ(file.size(), 32832u);
  EXPECT_EQ(file[14], 0);
  std::lock_guard lock(StoreLock());
  EXPECT_EQ(store.Count(), 0);
}

TEST_F(StorePresenceRuns, BackupKeepsTheStoreAndRestoreWritesAllThreeProfiles) {
  Start();
  const std::string working = ReadFile(WorkingFilePath());
  {
    std::lock_guard lock(StoreLock());
    store.Block(2)[CatalogueRow(kA)] = {4, 1, 1, 0, 0};
    store.Block(1)[CatalogueRow(kA)] = {6, 0, 0, 0, 0};
    store.SetText(512 + CatalogueRow(kA), u"typed text");
    MacroRecord m;
    SetMacroName(m, u"m");
    m.macroId = 1;
    m.repeatCount = 1;
    m.eventCount = 1;
    m.events[0] = {0, kA, 0};
    store.Macros() = {m};
  }
  const auto backup = dir / "backup.vkp";
  ASSERT_TRUE(BackupProfileFile(context, backup));
  EXPECT_EQ(ReadFile(WorkingFilePath()), working) << "a backup leaves the working file";
  ProfileStore copy;
  ASSERT_EQ(LoadProfileFile(backup, copy), 1);
  EXPECT_EQ(copy.Text(512 + CatalogueRow(kA)).text, u"typed text");

  {
    std::lock_guard lock(StoreLock());
    store.FreeStore();
    CreateEmptyProfile(store);
  }
  window.modified = true;
  keyboard.Requests();
  EXPECT_EQ(RestoreProfileFile(context, backup), kRestoreDone);
  EXPECT_FALSE(window.modified);
  EXPECT_EQ(ReadFile(WorkingFilePath()), ReadFile(backup));
  const std::vector<int> commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 8), 21) << "three key maps";
  const std::vector<uint8_t> defaults = DefaultMap();
  const size_t a = PositionOf(defaults, {2, 2, 0x04});
  const std::vector<uint8_t> map1 = KeyMapOf(1);
  const std::vector<uint8_t> map2 = KeyMapOf(2);
  EXPECT_EQ(std::vector<uint8_t>(map2.begin() + a * 3, map2.begin() + a * 3 + 3),
            (std::vector<uint8_t>{5, 1, 0}));
  EXPECT_EQ(std::vector<uint8_t>(map1.begin() + a * 3, map1.begin() + a * 3 + 3),
            (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(MacroArea(2), (std::vector<uint8_t>{0xAA, 0x55}));
  std::lock_guard lock(StoreLock());
  EXPECT_EQ(store.Text(512 + CatalogueRow(kA)).text, u"typed text");
}

// The one reader of the macro area, shared by the store and radeructl.
TEST_F(StorePresenceRuns, MacrosAreReadOnlyFromAnAreaThatCanBeRead) {
  MacroRecord macro;
  SetMacroName(macro, u"M");
  macro.macroId = 1;
  macro.eventCount = 2;
  macro.events[0] = {10, 0x1E, static_cast<uint16_t>(MacroAction::kPress)};
  macro.events[1] = {20, 0x1E, static_cast<uint16_t>(MacroAction::kRelease)};
  const MacroList list{macro};
  std::vector<uint8_t> area(MeasureMacroArea(list).withNames);
  ASSERT_EQ(BuildMacroArea(list, area, true), 1);
  keyboard.WriteArea(ZURAZID_AREA_MACROS, 0, area.data(), static_cast<uint32_t>(area.size()));

  const std::optional<MacroList> read = ReadKeyboardMacros(link);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0].eventCount, 2);
  EXPECT_EQ((*read)[0].events[1].keyId, 0x1E);

  // The header refused on every attempt: a failed read, not an empty list.
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  EXPECT_EQ(ReadKeyboardMacros(link), std::nullopt);
  // So the profile built on attach fails too, and the working file keeps its macros.
  Start();
  const std::string before = ReadFile(WorkingFilePath());
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 21, 0);  // the three key maps
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);
  EXPECT_EQ(BuildProfileFileFromKeyboard(WorkingFilePath(), link), 0);
  EXPECT_EQ(ReadFile(WorkingFilePath()), before);

  // Without the mark the area holds no macros.
  const uint8_t noMark[2] = {0, 0};
  keyboard.WriteArea(ZURAZID_AREA_MACROS, 0, noMark, 2);
  const std::optional<MacroList> none = ReadKeyboardMacros(link);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace raderu::test

namespace raderu::test {
namespace {

// One refused read of the macro area's first 16 bytes while the store is rebuilt: the build
// fails as a whole, the working file keeps the keyboard's macros, and the store follows the
// rule for unreadable keyboards (an empty profile that nothing writes until it is changed).
TEST_F(StorePresenceRuns, AnUnreadableMacroHeaderFailsTheRebuildAndKeepsTheWorkingFile) {
  MacroRecord macro;
  SetMacroName(macro, u"kept");
  macro.macroId = 1;
  macro.repeatCount = 1;
  macro.eventCount = 1;
  macro.events[0] = {0, kA, 0};
  std::vector<uint8_t> area(MeasureMacroArea(MacroList{macro}).withNames);
  ASSERT_EQ(BuildMacroArea(MacroList{macro}, area, true), 1);
  keyboard.WriteArea(ZURAZID_AREA_MACROS, 0, area.data(), static_cast<uint32_t>(area.size()));
  Start();
  {
    std::lock_guard lock(StoreLock());
    ASSERT_EQ(store.Count(), 1);
  }
  const std::string working = ReadFile(WorkingFilePath());

  keyboard.Requests();
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 21, 0);      // the three key maps
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);  // every attempt at the area's header
  ReloadStore(context, false);
  EXPECT_EQ(Commands().back(), 9) << "the header read was the last request";
  EXPECT_EQ(ReadFile(WorkingFilePath()), working);
  {
    std::lock_guard lock(StoreLock());
    EXPECT_EQ(store.Count(), 0);
  }
  EXPECT_FALSE(window.modified);
  EXPECT_EQ(ApplyChanges(context), 1);
  EXPECT_TRUE(Commands().empty()) << "nothing modified, nothing written";
  EXPECT_EQ(MacroArea(static_cast<uint32_t>(area.size())), area);
}

// A restore whose write failed leaves Apply enabled; that Apply writes all three profiles,
// as the restore would have, and the one after it only the current profile again.
TEST_F(StorePresenceRuns, TheApplyAfterAFailedRestoreWritesAllThreeProfiles) {
  Start();
  {
    std::lock_guard lock(StoreLock());
    for (int p = 0; p < 3; ++p) store.Block(p)[CatalogueRow(kA)] = {1, 0, 0, 0, 0};
  }
  const auto file = dir / "restore.vkp";
  ASSERT_TRUE(BackupProfileFile(context, file));
  {
    std::lock_guard lock(StoreLock());
    store.FreeStore();
    CreateEmptyProfile(store);
  }
  keyboard.Requests();
  keyboard.InjectFault(ZURAZID_FAULT_NONE, 1, 0);       // command 1
  keyboard.InjectFault(ZURAZID_FAULT_STATUS_FE, 3, 0);  // the macro area, every attempt
  EXPECT_EQ(RestoreProfileFile(context, file), kRestoreNotWritten);
  EXPECT_TRUE(window.modified);
  std::vector<int> commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 8), 0);

  const size_t a = PositionOf(DefaultMap(), {2, 2, 0x04});
  EXPECT_EQ(ApplyChanges(context), 1);
  EXPECT_FALSE(window.modified);
  commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 8), 21) << "three key maps";
  for (int p = 0; p < 3; ++p) {
    const std::vector<uint8_t> map = KeyMapOf(p);
    EXPECT_EQ(std::vector<uint8_t>(map.begin() + a * 3, map.begin() + a * 3 + 3),
              (std::vector<uint8_t>{0, 0, 0}))
        << "profile " << p;
  }

  window.modified = true;
  EXPECT_EQ(ApplyChanges(context), 1);
  commands = Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 8), 7) << "the current profile only";
}

}  // namespace
}  // namespace raderu::test
