/*
 * Tests the INI reader and writer against the private-profile rules: case-insensitive, trimmed
 * section and key names, quote stripping, truncation to the caller's buffer, defaults,
 * byte-order-marked UTF-8 and UTF-16LE files, and edits seen at the next lookup. Writes replace a
 * key in place, add new keys at the end of their section's lines, delete keys or whole sections,
 * keep the file's encoding and line endings, and leave no temporary file behind. Batched writes
 * must give the same bytes as the single writes made in turn. A file above kLargestIniFile is
 * neither read nor written.
 */
#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

#include <thread>

#include "../support/TempDir.h"

namespace raderu {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr std::string_view kSample =
    "[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\nname4=a\r\n[section2]\r\n";

struct Read {
  std::u16string value;
  uint32_t length;
};

Read Get(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
         std::u16string_view def = u"default", uint32_t size = 260) {
  // The buffer is filled with '#' one unit past size, so any write beyond the given size would
  // show; the value returned is the first n units.
  std::u16string buffer(size + 1, u'#');
  const uint32_t n = ReadIniString(file, section, key, def, buffer.data(), size);
  return {buffer.substr(0, n), n};
}

TEST(PrivateProfile, LookupsFollowThePrivateProfileRules) {
  TempDir dir;
  WriteFile(dir / "s.ini", kSample);
  struct Case {
    std::u16string_view section, key;
    uint32_t size;
    std::u16string_view value;
    uint32_t length;
  } cases[] = {
      {u"section1", u"name1", 260, u"val1", 4},      {u"section1", u"NaMe1", 260, u"val1", 4},
      {u"SECTION1", u"  name1 ", 260, u"val1", 4},   {u"section1", u"name1", 4, u"val", 3},
      {u"section1", u"name1", 5, u"val1", 4},        {u"section1", u"name4", 1, u"", 0},
      {u"section1", u"name2", 260, u"val2", 4},      {u"section1", u"name3", 260, u"default", 7},
      {u"section1", u"missing", 260, u"default", 7}, {u"section9", u"name1", 260, u"default", 7},
      {u"section2", u"name1", 260, u"default", 7},
  };
  for (const auto& c : cases) {
    const Read r = Get(dir / "s.ini", c.section, c.key, u"default", c.size);
    EXPECT_EQ(r.value, c.value) << std::string(c.key.begin(), c.key.end()) << " size " << c.size;
    EXPECT_EQ(r.length, c.length);
  }
}

TEST(PrivateProfile, ZeroSizedBufferIsLeftAlone) {
  char16_t buffer[2] = {u'x', u'y'};
  // With size 0, nothing is written, not even a terminator, and 0 is returned.
  EXPECT_EQ(ReadIniString("/nonexistent/x.ini", u"s", u"k", u"d", buffer, 0), 0u);
  EXPECT_EQ(buffer[0], u'x');
}

TEST(PrivateProfile, MissingFileGivesTheDefaultWithoutTrailingSpaces) {
  // Trailing spaces of the default are dropped: "one two  " comes back as seven units.
  const Read r = Get("/nonexistent/folder/x.ini", u"any", u"key", u"one two  ");
  EXPECT_EQ(r.value, u"one two");
  EXPECT_EQ(r.length, 7u);
}

TEST(PrivateProfile, TrimmingQuotesCommentsDuplicatesAndEmptyNames) {
  TempDir dir;
  struct Case {
    std::string_view file;
    // Matching double or single quotes around a value are removed and the inside is kept, while
    // unmatched quotes stay. Names are trimmed of spaces and tabs. ';' starts a comment line but
    // '#' does not, and the first of two equal keys wins. Text after ']' is ignored, and a missing
    // ']' still ends the name. Keys before any section are not found under the empty name, and
    // only the first section of a name is searched.
    std::u16string_view section, key, expected;
  } cases[] = {
      {"[ section1 ]\r\nk=  \"   v   \"  \r\n", u"section1", u"k", u"   v   "},
      {"[s]\r\nk=  '\"v\"'\r\n", u"s", u"k", u"\"v\""},
      {"[s]\r\nk=\"v'\r\n", u"s", u"k", u"\"v'"},
      {"[]\r\nkey=v\r\n", u"", u"key", u"v"},
      {"[s]\r\n;k=v\r\n", u"s", u";k", u"default"},
      {"[s]\r\nk=1\r\nk=2\r\n", u"s", u"k", u"1"},
      {"[s]\r\nk=v ;x\r\n", u"s", u"k", u"v ;x"},
      {"[s]\r\n#k=v\r\n", u"s", u"#k", u"v"},
      {"[s] tail\r\nk=v\r\n", u"s", u"k", u"v"},
      {"[s\r\nk=v\r\n", u"s", u"k", u"v"},
      {"k=before\r\n[s]\r\n", u"", u"k", u"default"},
      {"[s]\r\n=v\r\n", u"s", u"", u"v"},
      {"[s]\r\nk=first\r\n[S]\r\nk=second\r\nk2=x\r\n", u"s", u"k2", u"default"},
      {"[s]\nk=lf only\n", u"s", u"k", u"lf only"},
      {"\xEF\xBB\xBF[s]\nk=bom\n", u"s", u"k", u"bom"},
      {"[s]\n\tk\t=\tv\t\n", u"s", u"k", u"v"},
  };
  // A file of its own for each case: what the cache holds of one never stands in for another.
  int number = 0;
  for (const auto& c : cases) {
    const auto file = dir / ("c" + std::to_string(number++) + ".ini");
    WriteFile(file, c.file);
    EXPECT_EQ(Get(file, c.section, c.key).value, c.expected) << c.file;
  }
}

TEST(PrivateProfile, ReadsUtf16LittleEndianFiles) {
  TempDir dir;
  // Each UTF-16 unit is written low byte first, after the FF FE byte-order mark.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : std::u16string(u"[TEXT]\r\nHELLO=\u4F60\u597D\r\n")) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  WriteFile(dir / "u.ini", bytes);
  EXPECT_EQ(Get(dir / "u.ini", u"text", u"hello").value, u"\u4F60\u597D");
}

TEST(PrivateProfile, AFileEditedWhileRunningIsSeenAtTheNextLookup) {
  TempDir dir;
  WriteFile(dir / "e.ini", "[s]\nk=one\n");
  EXPECT_EQ(Get(dir / "e.ini", u"s", u"k").value, u"one");
  WriteFile(dir / "e.ini", "[s]\nk=two\n");  // same size, possibly the same timestamp tick
  // The edit must be seen even though the size and the timestamp may match. After the file is
  // removed, the default returns, so nothing stale comes from the cache.
  EXPECT_EQ(Get(dir / "e.ini", u"s", u"k").value, u"two");
  std::filesystem::remove(dir / "e.ini");
  EXPECT_EQ(Get(dir / "e.ini", u"s", u"k").value, u"default");
}

struct WriteCase {
  const char* name;
  std::string before;  // empty: no file
  // Each write is a section, a key and a value. A missing key deletes the whole section, and a
  // missing value deletes the key.
  std::vector<
      std::tuple<std::u16string, std::optional<std::u16string>, std::optional<std::u16string>>>
      writes;
  std::string after;
};

TEST(PrivateProfile, WritesCreateReplaceAndDeleteInPlace) {
  const std::string twoSections =
      "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n"
      "[App2]\r\nkey4=string4\r\n";
  // A new file gets LF endings, and an existing file keeps its CRLF. New keys go after the
  // section's last key and before its trailing blank lines. A replaced key keeps its place but
  // takes the written name's case (tool), while the header keeps its own.
  const WriteCase cases[] = {
      {"new file", "", {{u"App", u"key", u"string"}}, "[App]\nkey=string\n"},
      {"new section at the end",
       twoSections,
       {{u"App3", u"key5", u"string5"}},
       twoSections + "[App3]\r\nkey5=string5\r\n"},
      {"delete a key",
       twoSections,
       {{u"App1", u"key2", std::nullopt}},
       "[App1]\r\nkey1=string1\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n"},
      {"delete a section",
       twoSections,
       {{u"App1", std::nullopt, std::nullopt}},
       "[App2]\r\nkey4=string4\r\n"},
      {"empty value", "", {{u"App", u"key", u""}}, "[App]\nkey=\n"},
      {"replace in place, append new keys",
       "[s]\r\nb=value\r\na=value\r\n",
       {{u"s", u"z", u""}, {u"s", u"b", u""}, {u"s", u"y", u""}, {u"s", u"a", u""}},
       "[s]\r\nb=\r\na=\r\nz=\r\ny=\r\n"},
      {"names trimmed, value as given",
       "",
       {{u"   sec ", u"  key  ", u" value "}},
       "[sec]\nkey= value \n"},
      {"new key before blank lines of its section",
       "[a]\nx=1\n\n[b]\ny=2\n",
       {{u"A", u"z", u"3"}},
       "[a]\nx=1\nz=3\n\n[b]\ny=2\n"},
      {"case-insensitive replace",
       "[Mode0]\nTool=1\n",
       {{u"mode0", u"tool", u"0"}},
       "[Mode0]\ntool=0\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto file = dir / "w.ini";
    // An empty before means no file exists, so the first write creates it.
    if (!c.before.empty()) WriteFile(file, c.before);
    for (const auto& [section, key, value] : c.writes) {
      std::optional<std::u16string_view> k, v;
      if (key) k = *key;
      if (value) v = *value;
      EXPECT_TRUE(WriteIniString(file, section, k, v)) << c.name;
    }
    EXPECT_EQ(ReadFile(file), c.after) << c.name;
  }
}

TEST(PrivateProfile, WritesKeepUtf16AndAreReadBackAtOnce) {
  TempDir dir;
  const auto file = dir / "u.ini";
  // A UTF-16LE file of 12 bytes: the byte-order mark and one empty section.
  WriteFile(file, std::string("\xFF\xFE[\0s\0]\0\r\0\n\0", 12));
  EXPECT_EQ(Get(file, u"s", u"k").value, u"default");
  ASSERT_TRUE(WriteIniString(file, u"s", u"k", u"\u5B8F"));
  // The added line is written in UTF-16LE too, with CRLF like the line before it, and the next
  // read sees it at once.
  EXPECT_EQ(ReadFile(file), std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\x8F\x5B\r\0\n\0", 22));
  EXPECT_EQ(Get(file, u"s", u"k").value, u"\u5B8F");
}

TEST(PrivateProfile, WriteFailsWithoutItsFolderAndKeepsNothingHalfWritten) {
  TempDir dir;
  // The missing folder is not created. Deleting a key that is not there still succeeds and leaves
  // the bytes unchanged.
  EXPECT_FALSE(WriteIniString(dir / "missing" / "x.ini", u"s", u"k", u"v"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  WriteFile(dir / "x.ini", "[s]\nk=v\n");
  EXPECT_TRUE(WriteIniString(dir / "x.ini", u"s", u"gone", std::nullopt));
  EXPECT_EQ(ReadFile(dir / "x.ini"), "[s]\nk=v\n");
  size_t files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

}  // namespace
}  // namespace raderu

namespace raderu {
namespace {

TEST(PrivateProfile, BatchedWritesEndAsSingleWritesInTurn) {
  test::TempDir dir;
  const std::string before = "[Mode0]\r\ntool=1\r\n64=1,2,3,0\r\n\r\n[Mode1]\r\n64=9,9,9,1\r\n";
  test::WriteFile(dir / "one.ini", before);
  test::WriteFile(dir / "batch.ini", before);
  // " TOOL " is trimmed and replaces tool, and 65 written twice ends with its last value, just as
  // with the single writes.
  const std::vector<IniEntry> entries = {
      {u"64", u"0,0,255,1"}, {u"65", u"0,0,255,1"}, {u" TOOL ", u"0"}, {u"65", u"1,1,1,1"}};
  for (const auto& e : entries)
    ASSERT_TRUE(WriteIniString(dir / "one.ini", u"Mode0", e.key, e.value));
  ASSERT_TRUE(WriteIniStrings(dir / "batch.ini", u"Mode0", entries));
  EXPECT_EQ(test::ReadFile(dir / "batch.ini"), test::ReadFile(dir / "one.ini"));
  EXPECT_EQ(ReadIniValue(dir / "batch.ini", u"mode0", u"65", u""), u"1,1,1,1");

  // A batch into a new file creates it with LF endings, keeping the entries in order; a batch into
  // a missing folder fails.
  ASSERT_TRUE(WriteIniStrings(dir / "new.ini", u"Mode3", {{u"1", u"a"}, {u"2", u"b"}}));
  EXPECT_EQ(test::ReadFile(dir / "new.ini"), "[Mode3]\n1=a\n2=b\n");
  EXPECT_FALSE(WriteIniStrings(dir / "missing" / "x.ini", u"s", {{u"k", u"v"}}));
}

}  // namespace
}  // namespace raderu

namespace raderu {
namespace {

// A settings, language or colour file is read whole: one above the limit is not read at
// all, so a huge file costs no memory; it reads like a missing file and is never rewritten.
TEST(PrivateProfile, AFileAboveTheLimitIsNotRead) {
  test::TempDir dir;
  std::string text = "[s]\nk=v\n";
  // Padding with ';' comment lines keeps k=v readable while the file is exactly kLargestIniFile
  // bytes.
  text.resize(kLargestIniFile, ';');
  test::WriteFile(dir / "at.ini", text);
  EXPECT_EQ(ReadIniValue(dir / "at.ini", u"s", u"k", u"none"), u"v") << "at the limit";

  text.push_back(';');
  test::WriteFile(dir / "over.ini", text);
  EXPECT_EQ(ReadIniValue(dir / "over.ini", u"s", u"k", u"none"), u"none");
  // One byte over the limit, the file reads like a missing one, and a write is refused, leaving
  // its size unchanged.
  EXPECT_FALSE(WriteIniString(dir / "over.ini", u"s", u"k", u"w"));
  EXPECT_EQ(std::filesystem::file_size(dir / "over.ini"), kLargestIniFile + 1);
}

}  // namespace
}  // namespace raderu
