// The user effect's file: number parsing, defaults, what is written, and the copies of the
// template.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "../support/TargetKinds.h"
#include "../support/TempDir.h"
#include "lighting/KeyColorFile.h"
#include "platform/AppPaths.h"
#include "platform/PrivateProfile.h"
#include "platform/TextCodec.h"

namespace raderu::test {
namespace {

// Packs red into the low byte, green into the next and blue into the third, so Rgb(1, 2, 3) is
// 0x030201. Every expected colour below is packed this way.
constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16;
}

// ParseNumberList fills up to four ints and returns how many it read. Blanks may come before a
// number, and it stops at the first item that is not a number followed by a comma: "-5,+6,7x,8"
// still counts the 7 but stops at x, giving 3. Values past int range saturate to INT_MAX or
// INT_MIN, and a fifth number is dropped.
TEST(ParseNumberList, ReadsLikeScanfAndLeavesTheRestZero) {
  struct Case {
    const char* text;
    int count;
    std::array<int, 4> numbers;
  };
  const Case cases[] = {
      {"255,0,0,1", 4, {255, 0, 0, 1}},
      {"", 0, {0, 0, 0, 0}},
      {"12", 1, {12, 0, 0, 0}},
      {"1,2", 2, {1, 2, 0, 0}},
      {" 7, 8,\t9", 3, {7, 8, 9, 0}},  // blanks before a number are allowed
      {"1 ,2", 1, {1, 0, 0, 0}},       // ... but not before a comma
      {"abc", 0, {0, 0, 0, 0}},
      {"-5,+6,7x,8", 3, {-5, 6, 7, 0}},
      {"1,,2,3", 1, {1, 0, 0, 0}},
      {"-", 0, {0, 0, 0, 0}},
      {"1,2,3,4,5", 4, {1, 2, 3, 4}},
      {"99999999999999999999,1", 2, {INT_MAX, 1, 0, 0}},
      {"-99999999999999999999", 1, {INT_MIN, 0, 0, 0}},
      {"-2147483648,2147483647", 2, {INT_MIN, INT_MAX, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::array<int, 4> numbers;
    // No expected array holds -77, so a slot the parser leaves untouched fails the check: each
    // slot not read must come back zero.
    numbers.fill(-77);
    EXPECT_EQ(ParseNumberList(AsciiToUtf16(c.text), numbers), c.count);
    EXPECT_EQ(numbers, c.numbers);
  }
}

// Each part is clamped to 0–255 before packing, so "300,-4,128" becomes 255,0,128. Missing parts
// read as zero: "7" is red 7, and "red" is black.
TEST(ParseColour, PartsOutsideAByteAreClamped) {
  EXPECT_EQ(ParseColour(u"10,20,30"), Rgb(10, 20, 30));
  EXPECT_EQ(ParseColour(u"300,-4,128"), Rgb(255, 0, 128));
  EXPECT_EQ(ParseColour(u"256,99999999999,-99999999999"), Rgb(255, 255, 0));
  EXPECT_EQ(ParseColour(u"7"), Rgb(7, 0, 0));
  EXPECT_EQ(ParseColour(u"red"), Rgb(0, 0, 0));
}

class KeyColorFileTest : public ::testing::Test {
 protected:
  // KeyColorFilePath and KeyColorTemplatePath are formed from the paths set here, so every test in
  // this fixture reads and writes only inside the temporary directory. The folders must exist
  // before a file can be written into them.
  void SetUp() override {
    AppPaths paths = FormAppPaths(dir / "program" / "Raderu");
    FormUserPaths(paths, dir.path());
    std::filesystem::create_directories(paths.skinFolder);
    std::filesystem::create_directories(paths.userFolder);
    SetAppPaths(paths);
  }
  TempDir dir;
};

TEST_F(KeyColorFileTest, PathsAreFormedFromThePrefixes) {
  // The profile number is appended to the user prefix; the template always carries the number 3,
  // in the skins folder.
  EXPECT_EQ(KeyColorFilePath(2), dir / "Dedaziz" / "UserDengColor_2.userd");
  EXPECT_EQ(KeyColorTemplatePath(), dir / "program" / "Skins" / "UserDengColor_3.userd");
}

// With no file, the index and tool read 0, any layout name reads "0", and a key entry reads as red
// and linked.
TEST_F(KeyColorFileTest, MissingFileReadsAsTheDefaults) {
  const KeyColorFile file(KeyColorFilePath(0));
  EXPECT_EQ(file.ReadLayoutIndex(), 0);
  EXPECT_EQ(file.ReadLayoutName(4), u"0");
  const UserTools tools = file.ReadTools(0);
  EXPECT_EQ(tools.tool, 0);
  EXPECT_EQ(tools.baseColour, 0u);
  EXPECT_EQ(tools.paintColour, 0u);
  const KeyColourEntry entry = file.ReadKeyEntry(0, 64);
  EXPECT_EQ(entry.colour, Rgb(255, 0, 0));
  EXPECT_TRUE(entry.linked);
}

// An entry is "r,g,b,flag". A nonzero fourth number (1, -1, 9) means linked; 0 or a missing fourth
// means not. The colour is clamped as in ParseColour (400 gives 255). Text that is not a number
// reads as black and unlinked, and an absent slot falls back to red and linked.
TEST_F(KeyColorFileTest, KeyEntriesReadTheirLinkedFlag) {
  WriteFile(KeyColorFilePath(0),
            "[Mode3]\n1=0,0,255,0\n2=1,2,3,-1\n3=1,2,3\n4=garbage\n5=400,20,30,9\n");
  const KeyColorFile file(KeyColorFilePath(0));
  struct Case {
    int slot;
    uint32_t colour;
    bool linked;
  };
  const Case cases[] = {{1, Rgb(0, 0, 255), false},  {2, Rgb(1, 2, 3), true},
                        {3, Rgb(1, 2, 3), false},    {4, Rgb(0, 0, 0), false},
                        {5, Rgb(255, 20, 30), true}, {6, Rgb(255, 0, 0), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const KeyColourEntry entry = file.ReadKeyEntry(3, c.slot);
    EXPECT_EQ(entry.colour, c.colour);
    EXPECT_EQ(entry.linked, c.linked);
  }
  // Another layout's section is another set of keys.
  EXPECT_EQ(file.ReadKeyEntry(2, 1).colour, Rgb(255, 0, 0));
}

// The layout index goes under PRESENTMODE/mode and the name under MODENAME. Tools and key entries
// go in the section "Mode" plus the layout number, and a linked flag is written as 1 or 0.
TEST_F(KeyColorFileTest, WritesUseTheFilesKeysAndNumberFormat) {
  const KeyColorFile file(KeyColorFilePath(1));
  ASSERT_TRUE(file.WriteLayoutIndex(7));
  ASSERT_TRUE(file.WriteLayoutName(7, u"Night"));
  ASSERT_TRUE(file.WriteTools(7, {1, Rgb(0, 0, 255), Rgb(9, 8, 7)}));
  ASSERT_TRUE(file.WriteKeyEntry(7, 64, {Rgb(0, 0, 255), true}));
  ASSERT_TRUE(file.WriteKeyEntry(7, 110, {Rgb(1, 2, 3), false}));

  // The "<missing>" default tells an absent key apart from an empty value.
  const auto value = [&](std::u16string_view section, std::u16string_view key) {
    return ReadIniValue(file.Path(), section, key, u"<missing>");
  };
  EXPECT_EQ(value(u"PRESENTMODE", u"mode"), u"7");
  EXPECT_EQ(value(u"MODENAME", u"7"), u"Night");
  EXPECT_EQ(value(u"Mode7", u"tool"), u"1");
  EXPECT_EQ(value(u"Mode7", u"jcolor"), u"0,0,255");
  EXPECT_EQ(value(u"Mode7", u"color"), u"9,8,7");
  EXPECT_EQ(value(u"Mode7", u"64"), u"0,0,255,1");
  EXPECT_EQ(value(u"Mode7", u"110"), u"1,2,3,0");
  EXPECT_EQ(file.ReadLayoutIndex(), 7);
}

// Only an absent name falls back to "0"; a name stored as empty reads back as empty.
TEST_F(KeyColorFileTest, AnEmptyNameIsStoredAsEmpty) {
  const KeyColorFile file(KeyColorFilePath(0));
  ASSERT_TRUE(file.WriteLayoutName(2, u""));
  EXPECT_EQ(file.ReadLayoutName(2), u"");
  EXPECT_EQ(file.ReadLayoutName(3), u"0");
}

TEST_F(KeyColorFileTest, TemplateIsCopiedByteForByte) {
  // UTF-16LE with BOM and CR LF: the copies keep every byte.
  constexpr char kBytes[] =
      "\xFF\xFE[\0M\0O\0D\0E\0N\0A\0M\0E\0]\0\r\0\n\0"
      "0\0=\0x\0";
  // sizeof counts the literal's closing NUL, so subtracting one keeps the explicit NUL after "x"
  // and drops only the added one.
  const std::string bytes(kBytes, sizeof kBytes - 1);
  WriteFile(KeyColorTemplatePath(), bytes);
  WriteFile(KeyColorFilePath(1), "old contents");
  // Returns how many of profiles 0–2 got a copy; the old contents of profile 1 are replaced.
  EXPECT_EQ(CreateUserColourFiles(), 3);
  for (int profile = 0; profile < 3; ++profile) {
    EXPECT_EQ(ReadFile(KeyColorFilePath(profile)), bytes) << profile;
  }
  // The copy parses as UTF-16, so layout 0's name is "x".
  EXPECT_EQ(KeyColorFile(KeyColorFilePath(2)).ReadLayoutName(0), u"x");
}

// With no template, a copy fails and leaves an existing file unchanged, and CreateUserColourFiles
// reports 0 and creates nothing.
TEST_F(KeyColorFileTest, MissingTemplateKeepsTheFile) {
  WriteFile(KeyColorFilePath(0), "[MODENAME]\n0=Mine\n");
  EXPECT_FALSE(CopyKeyColorTemplate(KeyColorFilePath(0)));
  EXPECT_EQ(ReadFile(KeyColorFilePath(0)), "[MODENAME]\n0=Mine\n");
  EXPECT_EQ(CreateUserColourFiles(), 0);
  EXPECT_FALSE(std::filesystem::exists(KeyColorFilePath(1)));
}

// A copy into a folder that does not exist fails without creating that folder.
TEST_F(KeyColorFileTest, UnwritableFolderKeepsNothingHalfWritten) {
  WriteFile(KeyColorTemplatePath(), "[MODENAME]\n0=T\n");
  const std::filesystem::path inMissingFolder = dir / "nowhere" / "UserDengColor_0.userd";
  EXPECT_FALSE(CopyKeyColorTemplate(inMissingFolder));
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

// A colour save writes only over a regular file (or the file a link names) and leaves
// anything else alone.
class KeyColorFileTarget : public KeyColorFileTest,
                           public ::testing::WithParamInterface<TargetCase> {};

// c.written says whether WriteKeyEntry must succeed for this kind of object at the path.
// DescribeTarget reports what is left there, compared with KindAfterWrite, and fills contents.
TEST_P(KeyColorFileTarget, AKeyColourIsSavedOnlyIntoARegularFile) {
  const TargetCase& c = GetParam();
  const std::filesystem::path target = KeyColorFilePath(0);
  RADERU_MAKE_TARGET_OR_SKIP(target, c.kind);

  const KeyColorFile file(target);
  EXPECT_EQ(file.WriteKeyEntry(3, 64, {Rgb(0, 0, 255), true}), c.written);

  std::string contents;
  EXPECT_EQ(DescribeTarget(target, &contents), KindAfterWrite(c.kind));
  if (c.written) {
    // A successful write stores the entry under [Mode3] with "\n" line endings.
    EXPECT_NE(contents.find("[Mode3]\n64=0,0,255,1\n"), std::string::npos) << contents;
    EXPECT_EQ(file.ReadKeyEntry(3, 64).colour, Rgb(0, 0, 255));
  }
  if (c.kind == TargetKind::kLinkToFile) {
    // For a link, the file it names holds exactly what was read through the link.
    EXPECT_EQ(ReadFile(LinkedFile(target)), contents);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyColorFileTarget, ::testing::ValuesIn(kTargetCases),
                         TargetCaseName);

}  // namespace
}  // namespace raderu::test
