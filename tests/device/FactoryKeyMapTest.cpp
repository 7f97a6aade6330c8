// The virtual keyboard's factory key map as the program reads and understands it: the key
// catalogue finds every main key at its position with the key's own code, and the G keys.
#include <set>

#include "VirtualKeyboardFixture.h"
#include "keycodes/KeyCatalogue.h"
#include "profiles/KeyMap.h"

namespace raderu::test {
namespace {

static_assert(kKeyMapBytes == kKeyMapSize, "the device layer and the key-map codec agree");

class FactoryKeyMap : public VirtualKeyboardTest {};

TEST_F(FactoryKeyMap, MainKeysAndGKeysAsTheCatalogueKnowsThem) {
  std::array<uint8_t, kKeyMapBytes> bytes{};
  ASSERT_EQ(link.ReadDefaultKeyMap(bytes), TransactResult::kSuccess);
  const KeyMapBlock map = KeyMapFromBytes(bytes);

  std::set<KeyId> mainKeys;
  for (int i = 0; i < 104; ++i) {
    const KeyId k = PositionKey(map, i);
    ASSERT_TRUE(IsCatalogueKey(k)) << "position " << i;
    EXPECT_TRUE(mainKeys.insert(k).second) << "key " << std::hex << k << " twice";
    const KeyMapEntry entry = map.entries[i];
    if (ModifierBitOf(k) != 0) {
      EXPECT_EQ(entry, (KeyMapEntry{0x02, 0x01, ModifierBitOf(k)})) << std::hex << k;
    } else {
      ASSERT_EQ(ClassifyKey(k).keyClass, KeyClass::Key) << std::hex << k;
      EXPECT_EQ(entry, (KeyMapEntry{0x02, 0x02, ClassifyKey(k).code})) << std::hex << k;
    }
  }
  for (int n = 1; n <= kGKeyCount; ++n) {
    EXPECT_EQ(PositionKey(map, 103 + n), static_cast<KeyId>(0x1FF + n)) << "G" << n;
  }
  for (int i = 122; i < kKeyMapEntryCount; ++i) EXPECT_EQ(PositionKey(map, i), 0) << i;
}

}  // namespace
}  // namespace raderu::test
