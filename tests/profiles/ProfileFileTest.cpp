// Profile files: the header check, loading (also of damaged and crafted files), saving and
// the empty profile.
#include "profiles/ProfileFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <functional>

#include "ProfileFileBytes.h"
#include "StoreTestSupport.h"
#include "profiles/ProfileBackup.h"

namespace raderu {
namespace {

using namespace test;

// The file helpers deal in std::string, so these two convert between raw bytes and chars one byte
// at a time.
std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}
std::string Chars(const std::vector<uint8_t>& b) {
  return {b.begin(), b.end()};
}

// Each test gets its own temporary folder and store environment, and a FakeWindow that records
// every prompt shown.
class ProfileFileTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::vector<uint8_t>& bytes, const char* name = "p.vkp") {
    WriteFile(dir / name, Chars(bytes));
    return dir / name;
  }

  TempDir dir;
  StoreEnvironment environment{dir};
  FakeWindow window;
};

// Header fields as ProfileBytes lays them out: magic at 0, header size 32 at 2, format constant at
// 6, total size at 8, record count 2048 at 12, macro count n at 14, string area size S at 16, a
// flag at 30 and at 31 the low byte of the sum of bytes 0–30. The block is 64 + 16 × 2048 = 32832
// bytes.
TEST_F(ProfileFileTest, ValidationChecksTheHeader) {
  using Change = std::function<void(std::vector<uint8_t>&)>;
  struct Case {
    const char* what;
    Change change;
    int result;
    bool formatError;
  };
  // Result 1 means valid and 0 means refused. formatError says whether the refusal must name the
  // file in a PROFILE_FORMAT_ERROR prompt: the damaged header fields do, while a file too short to
  // hold the header block is refused without a prompt.
  const Case cases[] = {
      {"exactly 32832 bytes, n 0, S 0", [](auto&) {}, 1, false},
      {"flag 1",
       [](auto& b) {
         b[30] = 1;
         FixChecksum(b);
       },
       1, false},
      {"longer than its total size", [](auto& b) { b.resize(b.size() + 100); }, 1, false},
      {"shorter than its total size",
       [](auto& b) {
         // The header claims one macro record that the file does not contain, and validation still
         // passes, so the file length is checked only against the 32832-byte block and not against
         // the total size.
         PutU16At(b, 14, 1);
         PutU32At(b, 8, kBlockBytes + kMacroBytes);
         FixChecksum(b);
       },
       1, false},
      {"flag 2",
       [](auto& b) {
         b[30] = 2;
         FixChecksum(b);
       },
       0, true},
      {"n 101",
       [](auto& b) {
         // The total size is kept consistent with n = 101, so the refusal comes from the count
         // itself going above 100.
         PutU16At(b, 14, 101);
         PutU32At(b, 8, kBlockBytes + 101 * kMacroBytes);
         FixChecksum(b);
       },
       0, true},
      {"2047 records",
       [](auto& b) {
         PutU16At(b, 12, 2047);
         FixChecksum(b);
       },
       0, true},
      {"checksum off by one", [](auto& b) { ++b[31]; }, 0, true},
      {"magic",
       [](auto& b) {
         PutU16At(b, 0, 0x4447);
         FixChecksum(b);
       },
       0, true},
      {"header size",
       [](auto& b) {
         PutU16At(b, 2, 31);
         FixChecksum(b);
       },
       0, true},
      {"format constant",
       [](auto& b) {
         PutU16At(b, 6, 2);
         FixChecksum(b);
       },
       0, true},
      {"total size off by one",
       [](auto& b) {
         // The total size must equal exactly 32832 + n × 16512 + S.
         PutU32At(b, 8, kBlockBytes + 1);
         FixChecksum(b);
       },
       0, true},
      {"S that the total size does not count",
       [](auto& b) {
         // S = 2 while the total size still counts no string area, so the two fields disagree and
         // the header is refused.
         PutU32At(b, 16, 2);
         FixChecksum(b);
       },
       0, true},
      {"32831 bytes", [](auto& b) { b.resize(kBlockBytes - 1); }, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = ProfileBytes();
    c.change(bytes);
    const auto path = Write(bytes);
    // A fresh window for each case keeps one case's prompts out of the next case's check.
    FakeWindow prompts;
    EXPECT_EQ(ValidateProfileFile(path, prompts), c.result) << c.what;
    const std::vector<std::u16string> expected =
        c.formatError
            ? std::vector<std::u16string>{u"[PROFILE_FORMAT_ERROR " + path.u16string() + u"]"}
            : std::vector<std::u16string>{};
    EXPECT_EQ(prompts.PromptTexts(), expected) << c.what;
  }
  std::filesystem::resize_file(Write(ProfileBytes(), "huge.vkp"), uintmax_t{1} << 32);
  EXPECT_EQ(ValidateProfileFile(dir / "huge.vkp", window), 0) << "4 GiB";
  EXPECT_EQ(ValidateProfileFile(dir / "missing.vkp", window), 0);
  // A folder gives -2, a result different from the 0 of a missing file.
  EXPECT_EQ(ValidateProfileFile(dir.path(), window), -2) << "a folder cannot be read as a file";
  ASSERT_EQ(::mkfifo((dir / "pipe.vkp").c_str(), 0600), 0);
  // mkfifo creates a named pipe with no writer, and validation must return rather than block
  // waiting for one.
  EXPECT_EQ(ValidateProfileFile(dir / "pipe.vkp", window), 0) << "a pipe is refused without a wait";
  EXPECT_TRUE(window.PromptTexts().empty());
}

TEST_F(ProfileFileTest, SavePacksTheTextsInRecordOrder) {
  ProfileStore store;
  ASSERT_EQ(CreateEmptyProfile(store), 1);
  const int last = kRecordCount - 1;
  // Records are filled out of order and with stale values, such as 77 and 99, so the test can show
  // that saving lays out the texts by record number and rewrites each value as an offset.
  store.Header()->records[900] = {6, 0, 77, 0, 0};
  store.Header()->records[5] = {3, 0, 99, 0, 0};
  store.Header()->records[last] = {3, 0, 1, 0, 0};
  store.Header()->records[0] = {6, 0, 2, 0, 0};
  store.SetText(900, u"xy");
  store.SetText(5, u"abcdef");
  store.SetText(last, u"z");
  store.SetText(0, u"q");
  // Record 3 is type 3 like record 5, but has no text in the store.
  store.Header()->records[3] = {3, 0, 14, 0, 0};  // a launch without its text
  // Each text takes two bytes per unit plus a two-byte terminator: "q" 4, "abcdef" 14, "xy" 6 and
  // "z" 4, which adds up to 28.
  EXPECT_EQ(store.StringBytes(), 28u);

  ASSERT_TRUE(SaveProfileFile(dir / "t.vkp", store, true));
  const std::vector<uint8_t> file = Bytes(ReadFile(dir / "t.vkp"));
  ASSERT_EQ(file.size(), kBlockBytes + 28);
  EXPECT_EQ(U32At(file, 8), kBlockBytes + 28) << "total size";
  EXPECT_EQ(U16At(file, 14), 0u) << "n";
  EXPECT_EQ(U32At(file, 16), 28u) << "S";
  EXPECT_EQ(U32At(file, RecordAt(0) + 4), 0u);
  EXPECT_EQ(U32At(file, RecordAt(5) + 4), 4u);
  EXPECT_EQ(U32At(file, RecordAt(900) + 4), 18u);
  // The offsets add up in record order: 0, then 0+4 = 4, then 4+14 = 18, then 18+6 = 24.
  EXPECT_EQ(U32At(file, RecordAt(last) + 4), 24u);
  // A record without a text points at S, the end of the string area.
  EXPECT_EQ(U32At(file, RecordAt(3) + 4), 28u) << "no text: the end of the string area";
  std::vector<uint8_t> area;
  for (const char* text : {"q", "abcdef", "xy", "z"}) {
    const std::vector<uint8_t> bytes = Utf16Z(text);
    area.insert(area.end(), bytes.begin(), bytes.end());
  }
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + kBlockBytes, file.end()), area);
  // Saving changes the store it was given as well as the file, writing the new offsets into the
  // store's records.
  EXPECT_EQ(store.Header()->records[5].value, 4u) << "the store's own records get the offsets";
  EXPECT_EQ(store.Header()->records[900].value, 18u);
  EXPECT_EQ(ValidateProfileFile(dir / "t.vkp", window), 1);
  ProfileStore loaded;
  ASSERT_EQ(LoadProfileFile(dir / "t.vkp", loaded), 1);
  EXPECT_EQ(loaded.Text(0).text, u"q");
  EXPECT_EQ(loaded.Text(5).text, u"abcdef");
  EXPECT_EQ(loaded.Text(900).text, u"xy");
  EXPECT_EQ(loaded.Text(last).text, u"z");
  // After loading, the offset 28, which equals S, yields no text.
  EXPECT_FALSE(loaded.HasText(3));
  EXPECT_EQ(loaded.StringBytes(), 28u);
}

// The event values grow with i, so any event read from the wrong place in the file shows up as a
// mismatch.
MacroRecord SampleMacro(uint16_t id, std::u16string_view name, int events) {
  MacroRecord m;
  SetMacroName(m, name);
  m.repeatCount = 3;
  m.macroId = id;
  m.eventCount = static_cast<uint16_t>(events);
  for (int i = 0; i < events; ++i) {
    m.events[i] = {static_cast<uint32_t>(10 * i + 70000), static_cast<uint16_t>(0x1E + i),
                   static_cast<uint16_t>(i % 2)};
  }
  return m;
}

TEST_F(ProfileFileTest, LoadReadsBackWhatSaveWroteInTheFileLayout) {
  ProfileStore store;
  ASSERT_EQ(CreateEmptyProfile(store), 1);
  // Each record is 16 bytes: type at +0, the 0x1234 field at +2, 0x030 at +4, 0xA5A5A5A5 at +8 and
  // 0x01020304 at +12.
  store.Header()->records[512 + 30] = {2, 0x1234, 0x030, 0xA5A5A5A5, 0x01020304};
  store.Header()->records[1500] = {3, 0, 0, 0, 0};
  store.SetText(1500, u"/usr/bin/xcalc");
  // 2000 events fill the second macro record exactly: the events start at byte 512 and take 8
  // bytes each, so 512 + 8 × 2000 = 16512 = kMacroBytes.
  store.Macros() = {SampleMacro(4, u"first", 3), SampleMacro(9, u"second", 2000)};
  ASSERT_TRUE(SaveProfileFile(dir / "m.vkp", store, true));

  const std::vector<uint8_t> file = Bytes(ReadFile(dir / "m.vkp"));
  // Macro records follow the 32832-byte block in order, so the second record begins 16512 bytes
  // after the first.
  const size_t second = kBlockBytes + kMacroBytes;
  EXPECT_EQ(U16At(file, 14), 2u);
  EXPECT_EQ(U16At(file, RecordAt(512 + 30) + 2), 0x1234u);
  EXPECT_EQ(U32At(file, RecordAt(512 + 30) + 8), 0xA5A5A5A5u);
  // The macro name is stored as UTF-16 from the start of the record, so its first unit is the 's'
  // of "second".
  EXPECT_EQ(U16At(file, second), u's');
  EXPECT_EQ(file[second + 500], 3) << "repeat count";
  EXPECT_EQ(U16At(file, second + 506), 9u) << "macro id";
  EXPECT_EQ(U16At(file, second + 508), 2000u) << "event count";
  // In the last event, 512 + 8 × 1999 = 16504, its first value is 1999 × 10 + 70000, the second
  // sits at +4 and the third at +6.
  EXPECT_EQ(U32At(file, second + 512 + 8 * 1999), 10u * 1999 + 70000);
  EXPECT_EQ(U16At(file, second + 512 + 8 * 1999 + 4), 0x1Eu + 1999);
  EXPECT_EQ(U16At(file, second + 512 + 8 * 1999 + 6), 1u);

  ProfileStore loaded;
  ASSERT_EQ(LoadProfileFile(dir / "m.vkp", loaded), 1);
  EXPECT_EQ(loaded.Header()->records, store.Header()->records);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(MacroName(loaded.Macros()[1]), u"second");
  // Comparing whole records with memcmp also catches differences in bytes that the named fields do
  // not cover.
  EXPECT_EQ(std::memcmp(&loaded.Macros()[1], &store.Macros()[1], sizeof(MacroRecord)), 0);
  EXPECT_EQ(loaded.Text(1500).text, u"/usr/bin/xcalc");
  EXPECT_EQ(loaded.StringBytes(), store.StringBytes());
  ASSERT_TRUE(SaveProfileFile(dir / "again.vkp", loaded, true));
  // Loading a saved file and saving it again must give the same bytes.
  EXPECT_EQ(ReadFile(dir / "again.vkp"), ReadFile(dir / "m.vkp"));
}

// The string offsets come from the file: whatever they say, nothing outside the string
// area is read, and a text that does not fit is dropped while its record stays as it was.
TEST_F(ProfileFileTest, TextsOutsideTheStringAreaAreDropped) {
  struct Case {
    const char* what;
    std::vector<uint8_t> area;
    std::vector<std::pair<int, uint32_t>> records;  // record, value (all type 3)
    std::vector<std::pair<int, std::u16string>> texts;
  };
  // "abcdef" with its terminator is 14 bytes, so in these cases S = 14.
  const std::vector<uint8_t> abcdef = Utf16Z("abcdef");
  // Four UTF-16 units with no terminating zero unit inside the string area.
  std::vector<uint8_t> unterminated = Bytes("a\0b\0c\0d\0");
  // One stray byte makes S odd (15), and the load must ignore it.
  std::vector<uint8_t> oddArea = abcdef;
  oddArea.push_back('!');
  const Case cases[] = {
      {"offset at S", abcdef, {{5, 14}}, {}},
      {"offset far beyond S", abcdef, {{5, 0xFFFFFFF0u}}, {}},
      {"no terminator before S", unterminated, {{5, 0}}, {}},
      {"no string area", {}, {{5, 0}}, {}},
      {"odd offset counts from the even one before it", abcdef, {{5, 1}}, {{5, u"abcdef"}}},
      {"offset inside a text", abcdef, {{5, 4}}, {{5, u"cdef"}}},
      {"odd S", oddArea, {{5, 0}}, {{5, u"abcdef"}}},
      {"two records on one text: more text than S", abcdef, {{5, 0}, {6, 0}}, {{5, u"abcdef"}}},
  };
  for (const Case& c : cases) {
    // ProfileBytes sets S and the total size from the area length, so every case passes the header
    // checks and the load itself must return 1.
    std::vector<uint8_t> file = ProfileBytes(0, static_cast<uint32_t>(c.area.size()));
    for (const auto& [record, value] : c.records) SetRecord(file, record, 3, value);
    std::copy(c.area.begin(), c.area.end(), file.begin() + kBlockBytes);
    ProfileStore store;
    ASSERT_EQ(LoadProfileFile(Write(file), store), 1) << c.what;
    std::vector<std::pair<int, std::u16string>> texts;
    for (int r = 0; r < kRecordCount; ++r) {
      if (store.HasText(r)) texts.emplace_back(r, store.Text(r).text);
    }
    EXPECT_EQ(texts, c.texts) << c.what;
    for (const auto& [record, value] : c.records) {
      // A text that is dropped still leaves its record's type and value as the file had them.
      EXPECT_EQ(store.Header()->records[record].type, 3) << c.what;
      EXPECT_EQ(store.Header()->records[record].value, value) << c.what;
    }
    // However the offsets overlap or overshoot, the texts kept never take more bytes than the
    // string area has.
    EXPECT_LE(store.StringBytes(), c.area.size()) << c.what;
  }
}

TEST_F(ProfileFileTest, AFileShorterThanItsHeaderSaysLeavesTheStoreAsItWas) {
  using Change = std::function<void(std::vector<uint8_t>&)>;
  // Each change leaves the file shorter than its header's counts need, or shorter than the header
  // block itself.
  const std::pair<const char*, Change> cases[] = {
      {"n 1 without its macro record", [](auto& b) { PutU16At(b, 14, 1); }},
      {"S past the end", [](auto& b) { PutU32At(b, 16, 4); }},
      {"n 101",
       [](auto& b) {
         PutU16At(b, 14, 101);
         b.resize(kBlockBytes + 101 * kMacroBytes);
       }},
      {"shorter than the header block", [](auto& b) { b.resize(kBlockBytes - 16); }},
  };
  for (const auto& [what, change] : cases) {
    std::vector<uint8_t> bytes = ProfileBytes();
    change(bytes);
    ProfileStore store;
    // The store is marked with record 7 of type 2 and one macro, so any partial load would show in
    // the checks below.
    CreateEmptyProfile(store);
    store.Header()->records[7].type = 2;
    store.Macros().push_back(SampleMacro(1, u"kept", 1));
    EXPECT_EQ(LoadProfileFile(Write(bytes), store), 0) << what;
    EXPECT_EQ(store.Header()->records[7].type, 2) << what;
    EXPECT_EQ(store.Count(), 1) << what;
  }
  ProfileStore store;
  EXPECT_EQ(LoadProfileFile(dir / "missing", store), 0);
}

TEST_F(ProfileFileTest, EmptyProfileFile) {
  ASSERT_EQ(CreateEmptyProfile(dir / "empty.vkp"), 1);
  const std::vector<uint8_t> file = Bytes(ReadFile(dir / "empty.vkp"));
  ASSERT_EQ(file.size(), kBlockBytes);
  // These are the first 16 header bytes, little-endian: 0x8040 = 32832 is the total size and
  // 0x0800 = 2048 the record count. n and S are zero.
  const std::vector<uint8_t> header = {0x46, 0x44, 0x20, 0, 3,    0,    1, 0,
                                       0x40, 0x80, 0,    0, 0x00, 0x08, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 16), header);
  // The sum of 0x46, 0x44, 0x20, 3, 1, 0x40, 0x80 and 0x08 is 363, and 363 mod 256 = 107.
  EXPECT_EQ(file[31], (0x46 + 0x44 + 0x20 + 3 + 1 + 0x40 + 0x80 + 0x08) % 256);
  const std::vector<uint8_t> section = {0x4B, 0x48, 0x20, 0,    0x20, 0x80, 0,    0,
                                        4,    0,    0,    2,    0,    0,    0,    0,
                                        0x45, 0x0C, 0x20, 0x85, 0x4F, 0x1C, 0x0E, 0};
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 32, file.begin() + 56), section);
  // Only records 256–264 and 265–273 start with a field at +2 that is not zero. Record 258, for
  // example, gets 0x0301 + 2 = 0x0303 and record 266 gets 0x1302.
  for (int r = 0; r < 2048; ++r) {
    const uint32_t aux = U16At(file, RecordAt(r) + 2);
    const uint32_t expected = r >= 256 && r < 265   ? 0x0301 + (r - 256)
                              : r >= 265 && r < 274 ? 0x1301 + (r - 265)
                                                    : 0;
    ASSERT_EQ(aux, expected) << r;
  }
  EXPECT_EQ(ValidateProfileFile(dir / "empty.vkp", window), 1);
}

// The process may write files of at most `bytes` while it lives: a write past that fails
// (EFBIG) the way a full disk fails it.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered, and the hard limit stays at its saved value.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // SIGXFSZ is ignored so that a write past the limit returns an error (EFBIG) and does not end
    // the test process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is put back before the handler, so no write after this can raise SIGXFSZ while it is
  // still ignored.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(ProfileFileTest, ASaveThatFailsHalfWayKeepsThePreviousFile) {
  ProfileStore store;
  CreateEmptyProfile(store);
  store.Macros() = {SampleMacro(1, u"one", 10)};
  const auto path = dir / "backup.vkp";
  ASSERT_TRUE(SaveProfileFile(path, store, true));
  const std::string before = ReadFile(path);

  store.Macros().push_back(SampleMacro(2, u"two", 10));
  {
    // The one-macro file of 32832 + 16512 bytes fits under this limit, but the two-macro file is
    // 16412 bytes too big, so the save fails part way through the write.
    FileSizeLimit limit(kBlockBytes + kMacroBytes + 100);
    EXPECT_FALSE(SaveProfileFile(path, store, true));
  }
  EXPECT_EQ(ReadFile(path), before);
  // Names starting with "backup.vkp." would be the temporary file the save writes beside the
  // target, and none of them may remain after a failure.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("backup.vkp."))
        << "temporary file left behind: " << entry.path();
  }

  EXPECT_FALSE(SaveProfileFile(dir / "no-such-folder" / "p.vkp", store, true));
  // Once the limit is gone, the same store saves in full with both macro records.
  EXPECT_TRUE(SaveProfileFile(path, store, true));
  EXPECT_EQ(ReadFile(path).size(), kBlockBytes + 2 * kMacroBytes);
}

TEST_F(ProfileFileTest, ASavedFileKeepsThePermissionsOfTheOneItReplaces) {
  ProfileStore store;
  CreateEmptyProfile(store);
  const auto path = dir / "p.vkp";
  ASSERT_TRUE(SaveProfileFile(path, store, true));
  // Mode 0640. The second save must keep these bits on the file that replaces this one.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  ASSERT_TRUE(SaveProfileFile(path, store, true));
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
}

// A file someone else planted hands on nothing: the new file gets the user's own mode.
TEST_F(ProfileFileTest, APlantedFileOfAnotherUserDoesNotLendItsPermissions) {
  // Only root can chown the file to uid 65534.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  ProfileStore store;
  CreateEmptyProfile(store);
  const auto path = dir / "p.vkp";
  WriteFile(path, "planted");
  // The planted file is given every permission bit and is then handed to another owner.
  std::filesystem::permissions(path, std::filesystem::perms::all);
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  // With umask 022, a file created new gets 0666 & ~022 = 0644, which the check at 591 expects in
  // place of the planted file's bits.
  const mode_t savedMask = umask(022);
  const bool saved = SaveProfileFile(path, store, true);
  umask(savedMask);
  ASSERT_TRUE(saved);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, geteuid());
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(ProfileFileTest, SpecialBitsOfTheReplacedFileAreNotCarriedOver) {
  ProfileStore store;
  CreateEmptyProfile(store);
  const auto path = dir / "p.vkp";
  ASSERT_TRUE(SaveProfileFile(path, store, true));
  // 04750 adds setuid to 0750, and after the save only 0750 may remain.
  ASSERT_EQ(chmod(path.c_str(), 04750), 0);
  ASSERT_TRUE(SaveProfileFile(path, store, true));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0750u);
}

// A restore that cannot use the file changes nothing and says so; a malformed one is named
// first.
TEST_F(ProfileFileTest, RestoreOfAFileThatCannotBeUsed) {
  CDeviceLink noKeyboard;
  ProfileStore store;
  StoreSnapshot snapshot;
  // The same FakeWindow fills the last three context slots, and its context points back at this
  // context.
  StoreContext context{store, snapshot, noKeyboard, window, window, window};
  window.context = &context;
  CreateEmptyProfile(store);
  // Type 8 on record 3 marks the store, so a refused restore can be seen to leave it unchanged.
  store.Header()->records[3].type = 8;

  std::vector<uint8_t> flag2 = ProfileBytes();
  flag2[30] = 2;
  FixChecksum(flag2);
  // The header of this file passes validation with n = 1, but the file holds only 100 of its macro
  // record's 16512 bytes, so the failure comes at load time.
  std::vector<uint8_t> truncated = ProfileBytes(1);
  truncated.resize(kBlockBytes + 100);
  std::vector<uint8_t> tooShort = ProfileBytes();
  // 1000 bytes is less than the header block, so no format error is shown, as with the 32831-byte
  // case above.
  tooShort.resize(1000);
  const auto malformed = Write(flag2, "flag2.vkp");
  const struct {
    std::filesystem::path path;
    std::vector<std::u16string> prompts;
  } cases[] = {
      {malformed,
       {u"[PROFILE_FORMAT_ERROR " + malformed.u16string() + u"]", u"[MAIN_PROMPT_INPORT]"}},
      {Write(tooShort, "short.vkp"), {u"[MAIN_PROMPT_INPORT]"}},
      {dir / "missing.vkp", {u"[MAIN_PROMPT_INPORT]"}},
      {Write(truncated, "truncated.vkp"), {u"[MAIN_PROMPT_INPORT]"}},
  };
  for (const auto& c : cases) {
    FakeWindow prompts;
    StoreContext quiet{store, snapshot, noKeyboard, prompts, prompts, prompts};
    // The modified flag starts true, and a refused restore must leave it that way.
    prompts.modified = true;
    EXPECT_EQ(RestoreProfileFile(quiet, c.path), kRestoreRejected) << c.path;
    EXPECT_EQ(prompts.PromptTexts(), c.prompts) << c.path;
    EXPECT_EQ(store.Header()->records[3].type, 8) << c.path;
    EXPECT_TRUE(prompts.modified) << c.path;
  }

  // A good file without a keyboard to take it: loaded, but Apply must stay possible.
  noKeyboard.Values().macroSpace = 8192;
  // The good file replaces the store's contents and clears the type-8 mark, but with no keyboard
  // it cannot be written, and window.modified stays true.
  EXPECT_EQ(RestoreProfileFile(context, Write(ProfileBytes(), "good.vkp")), kRestoreNotWritten);
  EXPECT_EQ(store.Header()->records[3].type, 0);
  EXPECT_TRUE(window.modified);
}

}  // namespace
}  // namespace raderu
