// lighting, rate and colours run as processes against a virtual keyboard.
#include <sys/stat.h>

#include <array>
#include <thread>

#include "CtlFixture.h"

namespace raderu::test {
namespace {

class CtlLighting : public CtlTest {
 protected:
  // Lists effects 1, 6, 17 and 20 from offset 12 of the device state, with zeros up to 32 bytes.
  // The tests depend on 7 being missing and 20 being present.
  void SetUp() override {
    std::vector<uint8_t> effects = {1, 6, 17, 20};
    effects.resize(32);
    WriteArea(ZURAZID_AREA_DEVICE_STATE, 12, effects);
  }
  std::vector<uint8_t> Block(int profile) const {
    // Each profile has a 42-byte settings block; profile 1 starts at 42.
    return Area(ZURAZID_AREA_SETTINGS, static_cast<uint32_t>(profile * 42), 42);
  }
  std::vector<uint8_t> KeyColours(int profile, int slot, uint32_t count = 3) const {
    // 512 bytes per profile and 3 per slot: profile 1, slot 64 starts at 512 + 192 = 704.
    return Area(ZURAZID_AREA_KEY_COLOURS, static_cast<uint32_t>(profile * 512 + slot * 3), count);
  }
};

TEST_F(CtlLighting, ChangesAreWrittenInOrderAndPrintedBack) {
  const std::vector<uint8_t> profile0 = Block(0);
  ChildResult r = RunVirtual({"lighting", "--profile", "1", "--effect", "6", "--brightness", "1",
                              "--colour", "102030", "--multicolour", "on", "--grid", "3",
                              "--direction", "right", "--speed", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.out, "");
  const std::vector<uint8_t> block = Block(1);
  // The bytes follow the arguments: effect 6, brightness 1, speed 3, direction right as 0,
  // multicolour 1, then the colour 10 20 30. The grid colour 3 is in byte 17.
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 8),
            (std::vector<uint8_t>{6, 1, 3, 0x00, 1, 0x10, 0x20, 0x30}));
  EXPECT_EQ(block[17], 3);
  // Profile 0 is left unchanged, so only the named profile was written.
  EXPECT_EQ(Block(0), profile0);

  r = RunVirtual({"lighting", "--profile", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Holds(r.out,
                    "profile: 1\neffect: 6 ([Static])\nbrightness: 1\nspeed: 3\n"
                    "direction: right\nmulticolour: on\ncolour: 102030\n"))
      << r.out;
  EXPECT_TRUE(Holds(r.out, "grid colour: 3 (blue)\n")) << r.out;

  // The colour turns multicolour off when it comes last.
  r = RunVirtual({"lighting", "--profile", "1", "--multicolour", "on", "--colour", "ff0000",
                  "--direction", "left"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  r = RunVirtual({"--json", "lighting", "--profile", "1"});
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_FALSE((*doc)["multicolour"].boolean);
  EXPECT_EQ((*doc)["colour"].text, "FF0000");
  EXPECT_EQ((*doc)["direction"].text, "left");
  EXPECT_EQ((*doc)["effectName"].text, "[Static]");
}

TEST_F(CtlLighting, WithoutProfileTheCurrentOneIsEdited) {
  // Byte 10 of the device state holds the current profile, so the edit below goes to profile 2.
  WriteArea(ZURAZID_AREA_DEVICE_STATE, 10, {2});
  const ChildResult r = RunVirtual({"lighting", "--brightness", "0", "--brightness", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // Of the two --brightness options, the later one wins.
  EXPECT_EQ(Block(2)[1], 2);
}

TEST_F(CtlLighting, AnEffectTheKeyboardDoesNotListWritesNothing) {
  const std::vector<uint8_t> before = Block(0);
  // Effect 7 is not in the list written in SetUp, so even the brightness given before it is not
  // written.
  const ChildResult r = RunVirtual({"lighting", "--brightness", "0", "--effect", "7"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errors, "radeructl: the keyboard does not list effect 7\n");
  EXPECT_EQ(Block(0), before);
}

TEST_F(CtlLighting, DefaultsWriteTheDefaultBlockAndResetTheUserColourFile) {
  ASSERT_EQ(RunVirtual({"lighting", "--effect", "17", "--grid", "2", "--speed", "0"}).exitCode, 0);
  std::filesystem::create_directories(UserFolder());
  WriteFile(UserFolder() / "UserDengColor_0.userd", "[Mode0]\n0=9,9,9,0\n");

  const ChildResult r = RunVirtual({"lighting", "--defaults"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const std::vector<uint8_t> block = Block(0);
  // The default block starts 1, 4, 2, 0, FF, FF, FF, FF, and bytes 8 to 34 are zero.
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 8),
            (std::vector<uint8_t>{1, 4, 2, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 8, block.begin() + 35),
            std::vector<uint8_t>(27, 0));
  EXPECT_EQ(ReadFile(UserFolder() / "UserDengColor_0.userd"),
            ReadFile(SharedProgramFolder() / "Skins" / "UserDengColor_3.userd"));
  // The template's layout was sent: key slot 0 of profile 0 is 1, 2, 3.
  EXPECT_EQ(KeyColours(0, 0), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(CtlLighting, RateIsWrittenAndReadPerProfile) {
  // Byte 15 of a block holds the report rate.
  const uint8_t profile0Rate = Block(0)[15];
  ChildResult r = RunVirtual({"rate", "--profile", "1", "2"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(Block(1)[15], 2);
  EXPECT_EQ(Block(0)[15], profile0Rate);
  r = RunVirtual({"rate", "--profile", "1"});
  EXPECT_EQ(r.out, "report rate of profile 1: 2\n");

  r = RunVirtual({"rate", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  r = RunVirtual({"--json", "rate"});
  const auto doc = ParseJson(r.out);
  ASSERT_TRUE(doc) << r.out;
  EXPECT_EQ((*doc)["profile"].number, 0);
  EXPECT_EQ((*doc)["reportRate"].number, 3);
}

TEST_F(CtlLighting, ColoursSendALayoutOfAUserColourFile) {
  const std::filesystem::path file = home / "mine.userd";
  // With no --layout, the PRESENTMODE entry mode=2 picks [Mode2]; the [Mode7] section is used only
  // when asked for below.
  WriteFile(file, "[PRESENTMODE]\nmode=2\n[Mode2]\n0=1,2,3,0\n64=4,5,6,1\n[Mode7]\n0=9,8,7,0\n");
  ChildResult r = RunVirtual({"colours", "--profile", "1", file.string()});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(KeyColours(1, 0), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(KeyColours(1, 64), (std::vector<uint8_t>{4, 5, 6}));
  // A slot the layout does not name reads 255, 0, 0 after the run.
  EXPECT_EQ(KeyColours(1, 65), (std::vector<uint8_t>{255, 0, 0}));  // not in the layout

  // The file may come before --profile, and --layout 7 takes the place of the file's mode=2.
  r = RunVirtual({"colours", file.string(), "--profile", "1", "--layout", "7"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // Read back with the keyboard's own command 16.
  KeyboardImage keyboard(Image());
  std::array<uint8_t, 3> colour{};
  ASSERT_EQ(keyboard.Link().ReadKeyColours(1, 0, colour), TransactResult::kSuccess);
  EXPECT_EQ(colour, (std::array<uint8_t, 3>{9, 8, 7}));
}

TEST_F(CtlLighting, ColoursAreRefusedWithoutAFileOrAUserEffect) {
  // The first 378 bytes of profile 0's key colours, compared at the end to show nothing was
  // written.
  const std::vector<uint8_t> before = KeyColours(0, 0, 378);
  ChildResult r = RunVirtual({"colours", (home / "missing.userd").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errors,
            "radeructl: " + (home / "missing.userd").string() + ": there is no such file\n");

  WriteFile(home / "mine.userd", "[Mode0]\n0=1,1,1,0\n");
  // With every listed effect set to 1, effect 20 is missing, so colours are refused.
  WriteArea(ZURAZID_AREA_DEVICE_STATE, 12, std::vector<uint8_t>(32, 1));
  r = RunVirtual({"colours", (home / "mine.userd").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errors,
            "radeructl: the keyboard has no user effect (effect 20), so it takes no key colours\n");
  EXPECT_EQ(KeyColours(0, 0, 378), before);
}

TEST_F(CtlLighting, ColoursRefuseAFileWithoutKeyColoursOrTooLarge) {
  const std::vector<uint8_t> before = KeyColours(0, 0, 378);
  WriteFile(home / "notes.txt", "my shopping list\n");
  ChildResult r = RunVirtual({"colours", (home / "notes.txt").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Holds(r.errors, "it holds no key colours for layout 0")) << r.errors;

  std::string large = "[Mode0]\n0=1,2,3,0\n";
  // 5242880 bytes, more than the 4 MiB limit.
  large.resize(size_t{5} << 20, ';');
  WriteFile(home / "large.userd", large);
  r = RunVirtual({"colours", (home / "large.userd").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Holds(r.errors, "such a file has at most 4 MiB")) << r.errors;
  EXPECT_EQ(KeyColours(0, 0, 378), before) << "nothing painted";
}

// A pipe named as the image would hold the library's start forever.
TEST_F(CtlLighting, AnImageThatIsAPipeIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((home / "pipe").c_str(), 0600), 0);
  // Run, not RunVirtual, so the pipe is the only image given.
  const ChildResult r = Run({"--virtual", (home / "pipe").string(), "status"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errors, "radeructl: " + (home / "pipe").string() +
                          ": it is a pipe; no virtual keyboard image\n");
}

// A change the keyboard answered is seen by the next radeructl, and radeructl runs that
// overlap lose none of their changes.
TEST_F(CtlLighting, OverlappingRunsOnOneImageKeepEveryChange) {
  std::vector<std::thread> runs;
  std::array<ChildResult, 3> results;
  // Each thread runs one child for its own profile and writes only its own element of results;
  // everything is read only after all the joins.
  for (int p = 0; p < 3; ++p) {
    runs.emplace_back([&, p] {
      results[static_cast<size_t>(p)] =
          RunVirtual({"lighting", "--profile", std::to_string(p), "--brightness",
                      std::to_string(p + 1), "--speed", std::to_string(3 - p)});
    });
  }
  for (std::thread& t : runs) t.join();
  for (int p = 0; p < 3; ++p) {
    ASSERT_EQ(results[static_cast<size_t>(p)].exitCode, 0)
        << results[static_cast<size_t>(p)].errors;
    const ChildResult r = RunVirtual({"--json", "lighting", "--profile", std::to_string(p)});
    const auto doc = ParseJson(r.out);
    ASSERT_TRUE(doc) << r.out;
    // Each profile keeps the values of its own run: brightness p + 1 and speed 3 − p.
    EXPECT_EQ((*doc)["brightness"].number, p + 1) << "profile " << p;
    EXPECT_EQ((*doc)["speed"].number, 3 - p) << "profile " << p;
  }
}

}  // namespace
}  // namespace raderu::test
