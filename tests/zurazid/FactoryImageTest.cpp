// The virtual keyboard's factory contents and its image file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "../support/TempDir.h"
#include "virtual/FactoryKeyMap.h"
#include "virtual/ImageFile.h"
#include "virtual/KeyboardImage.h"
#include "virtual/SharedImage.h"

namespace zurazid::vkb {
namespace {

// Modifier entries, where b1 is 0x01, must set exactly one bit of b2, and all of those bits must
// differ. The other entries must have b1 0x02 and distinct usages of at least 0x04. The counts
// then require 104 keys, made up of 8 modifiers and 96 usages.
TEST(FactoryKeyMap, EveryMainKeyOnceWithItsOwnCode) {
  std::set<uint16_t> keys;
  std::set<uint8_t> usages;
  std::set<uint8_t> modifierBits;
  for (const FactoryKey& key : FactoryMainKeys()) {
    EXPECT_TRUE(keys.insert(key.keyId).second) << std::hex << key.keyId;
    EXPECT_EQ(key.entryClass, 0x02);
    if (key.b1 == 0x01) {
      EXPECT_EQ(std::popcount(key.b2), 1) << std::hex << key.keyId;
      EXPECT_TRUE(modifierBits.insert(key.b2).second);
    } else {
      EXPECT_EQ(key.b1, 0x02);
      EXPECT_GE(key.b2, 0x04);
      EXPECT_TRUE(usages.insert(key.b2).second) << std::hex << key.keyId;
    }
  }
  EXPECT_EQ(keys.size(), 104u);
  EXPECT_EQ(modifierBits.size(), 8u);
  EXPECT_EQ(usages.size(), 96u);
  // Spot checks against the keys' HID usages.
  const auto& keysInOrder = FactoryMainKeys();
  // The first key in the list is A; the lookups below assume the searched ids exist, since a miss
  // would dereference end().
  EXPECT_EQ(keysInOrder[0].keyId, 0x01E);  // A
  EXPECT_EQ(keysInOrder[0].b2, 0x04);
  const auto pause = std::find_if(keysInOrder.begin(), keysInOrder.end(),
                                  [](const FactoryKey& k) { return k.keyId == 0x045; });
  EXPECT_EQ(pause->b2, 0x48);
  const auto rightShift = std::find_if(keysInOrder.begin(), keysInOrder.end(),
                                       [](const FactoryKey& k) { return k.keyId == 0x036; });
  EXPECT_EQ(rightShift->b1, 0x01);
  EXPECT_EQ(rightShift->b2, 0x20);
}

TEST(FactoryKeyMap, GKeysInTwoBanksAndFourSpares) {
  const auto map = FactoryDefaultKeyMap();
  // The map holds three bytes per entry, with the 104 main keys first in FactoryMainKeys order.
  for (size_t i = 0; i < 104; ++i) {
    const FactoryKey& key = FactoryMainKeys()[i];
    EXPECT_EQ(map[i * 3], key.entryClass);
    EXPECT_EQ(map[i * 3 + 1], key.b1);
    EXPECT_EQ(map[i * 3 + 2], key.b2);
  }
  for (uint8_t n = 1; n <= 18; ++n) {
    // The G keys follow at entries 104 to 121: for n = 1, at = 104 * 3 = 312, and for n = 18, at =
    // 121 * 3 = 363.
    const size_t at = (103 + n) * 3;
    EXPECT_EQ(map[at], 0x06);
    EXPECT_EQ(map[at + 1], 0xA2);
    EXPECT_EQ(map[at + 2], n);
  }
  // Everything from entry 122 on must be exactly these 12 bytes, so the map is 378 bytes long,
  // which is four three-byte spare entries.
  const std::vector<uint8_t> spares(map.begin() + 122 * 3, map.end());
  EXPECT_EQ(spares, (std::vector<uint8_t>{5, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FactoryImage, DeviceStateSettingsMacrosAndLed) {
  const KeyboardImage image = FactoryImage();
  EXPECT_EQ(image.state[kCurrentProfileByte], 0);
  EXPECT_EQ(image.state[kMacroSpaceByte], 64);
  // State bytes from 12 on must be the effect numbers 1 to 18 and then 20, followed by zeros up to
  // 32 bytes. This also fixes the state at 44 bytes.
  const std::vector<uint8_t> effects(image.state.begin() + 12, image.state.end());
  std::vector<uint8_t> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                   11, 12, 13, 14, 15, 16, 17, 18, 20};
  expected.resize(32, 0);
  EXPECT_EQ(effects, expected);
  for (size_t p = 0; p < kProfileCount; ++p) {
    const uint8_t* block = image.settings.data() + p * kSettingsBlockSize;
    EXPECT_GE(block[0], 1);
    EXPECT_LE(block[1], 4);
    EXPECT_LE(block[2], 4);
    EXPECT_LE(block[15], 3);
    // Each profile's key map must start as a copy of the default map.
    EXPECT_TRUE(std::equal(image.defaultKeyMap.begin(), image.defaultKeyMap.end(),
                           image.keyMaps.begin() + p * kKeyMapSize));
  }
  // An empty macro area: magic 0x55AA, size 16, no macros.
  EXPECT_EQ(std::vector<uint8_t>(image.macros.begin(), image.macros.begin() + 8),
            (std::vector<uint8_t>{0xAA, 0x55, 16, 0, 0, 0, 0, 0}));
  EXPECT_EQ(image.ledReport, (std::array<uint8_t, 2>{5, 2}));
}

TEST(ImageFile, SerializedImageParsesBackAndNothingElseDoes) {
  KeyboardImage image = FactoryImage();
  // The macros and LED fields are moved away from their factory values, so the round trip proves
  // they are carried through the file and not simply rebuilt.
  image.macros[5000] = 0x42;
  image.ledReport[1] = 3;
  const std::vector<uint8_t> bytes = SerializeImage(image);
  EXPECT_EQ(bytes.size(), ImageFileSize());
  const auto parsed = ParseImage(bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->macros, image.macros);
  EXPECT_EQ(parsed->ledReport, image.ledReport);

  // Each corruption changes one thing: the file is one byte short, the first magic byte differs,
  // or byte 4, the version, is raised. Each one must be rejected.
  std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
  std::vector<uint8_t> otherMagic = bytes;
  otherMagic[0] = 'X';
  std::vector<uint8_t> otherVersion = bytes;
  ++otherVersion[4];
  EXPECT_FALSE(ParseImage(shorter));
  EXPECT_FALSE(ParseImage(otherMagic));
  EXPECT_FALSE(ParseImage(otherVersion));
}

TEST(ImageFile, CreatedWhenMissingKeptAcrossReopenAndForeignFilesLeftAlone) {
  raderu::test::TempDir dir;
  ImageLoad load;
  {
    auto shared = SharedImage::Open(dir / "kb.img", load);
    ASSERT_TRUE(shared);
    EXPECT_EQ(load, ImageLoad::kCreated);
    EXPECT_TRUE(std::filesystem::exists(dir / "kb.img"));
    EXPECT_TRUE(shared->Change([](KeyboardImage& image) {
      image.keyMaps[400] = 0x99;
      return true;
    }));
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // Only the image and its lock file may remain; no temporary file may be left behind.
    EXPECT_TRUE(name == "kb.img" || name == "kb.img.lock") << name << " left behind";
  }

  KeyboardImage again;
  EXPECT_EQ(LoadImageFile(dir / "kb.img", again), ImageLoad::kLoaded);
  EXPECT_EQ(again.keyMaps[400], 0x99);

  raderu::test::WriteFile(dir / "notes.txt", "my notes");
  // A file that exists but is not an image must be refused with kNotAnImage, and its bytes must
  // stay unchanged.
  EXPECT_FALSE(SharedImage::Open(dir / "notes.txt", load));
  EXPECT_EQ(load, ImageLoad::kNotAnImage);
  EXPECT_EQ(raderu::test::ReadFile(dir / "notes.txt"), "my notes");

  // A missing parent folder gives kFailed; the folder is not created.
  EXPECT_FALSE(SharedImage::Open(dir / "no-such-folder" / "kb.img", load));
  EXPECT_EQ(load, ImageLoad::kFailed);
}

// A pipe, a folder or a device named as the image is refused at once: opening a pipe would
// wait for a writer forever.
TEST(ImageFile, ANameThatIsNoRegularFileIsRefused) {
  raderu::test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  for (const std::filesystem::path& path :
       {dir / "pipe", dir / "folder", std::filesystem::path("/dev/null")}) {
    // Starting from kLoaded proves that Open itself wrote kNotAFile.
    ImageLoad load = ImageLoad::kLoaded;
    EXPECT_FALSE(SharedImage::Open(path, load)) << path;
    EXPECT_EQ(load, ImageLoad::kNotAFile) << path;
  }
}

}  // namespace
}  // namespace zurazid::vkb
