#pragma once
// The profile store against the virtual keyboard, in-process: the device layer loads
// libZurazid.so the program's way, the store's presence runs are its presence handler and
// the fake window handles PROF and Apply as the main window does.
#include <array>
#include <vector>

#include "../device/VirtualKeyboardFixture.h"
#include "StoreTestSupport.h"
#include "keycodes/KeyCatalogue.h"
#include "profiles/StoreLocks.h"
#include "profiles/StorePresence.h"

namespace raderu::test {

using Entry = std::array<uint8_t, 3>;

class StoreKeyboardTest : public VirtualKeyboardTest {
 protected:
  void SetUp() override {
    VirtualKeyboardTest::SetUp();
    window.context = &context;
    link.SetPresenceHandler(&presence);
  }

  // The main window's start: the first presence run with the keyboard count.
  void Start() {
    link.StartPresenceRun(link.KeyboardCount());
    link.WaitForNotificationThreads();
    window.HandlePosted();
  }
  void Detach() {
    keyboard.Detach();
    WaitForPresence();
  }
  void Attach() {
    keyboard.Attach();
    WaitForPresence();
  }
  void WaitForPresence() {
    ASSERT_EQ(keyboard.WaitIdle(5000), 1) << "the keyboard did not become idle";
    link.WaitForNotificationThreads();
    window.HandlePosted();
  }

  std::vector<uint8_t> KeyMapOf(int profile) const {
    return keyboard.Area(ZURAZID_AREA_KEY_MAPS, static_cast<uint32_t>(profile * 378), 378);
  }
  std::vector<uint8_t> DefaultMap() const {
    return keyboard.Area(ZURAZID_AREA_DEFAULT_KEY_MAP, 0, 378);
  }
  std::vector<uint8_t> MacroArea(uint32_t size) const {
    return keyboard.Area(ZURAZID_AREA_MACROS, 0, size);
  }
  void SetStateByte(uint32_t offset, uint8_t value) const {
    keyboard.WriteArea(ZURAZID_AREA_DEVICE_STATE, offset, &value, 1);
  }
  uint8_t StateByte(uint32_t offset) const {
    return keyboard.Area(ZURAZID_AREA_DEVICE_STATE, offset, 1).at(0);
  }
  // The command numbers of the requests the keyboard received since the last call.
  std::vector<int> Commands() const {
    std::vector<int> commands;
    for (const Report& r : keyboard.Requests()) commands.push_back(r[3]);
    return commands;
  }

  // The position whose default entry is `entry`, found by search in the keyboard's own
  // default map.
  static size_t PositionOf(const std::vector<uint8_t>& defaultMap, Entry entry) {
    for (size_t i = 0; i + 2 < defaultMap.size(); i += 3) {
      if (defaultMap[i] == entry[0] && defaultMap[i + 1] == entry[1] &&
          defaultMap[i + 2] == entry[2]) {
        return i / 3;
      }
    }
    ADD_FAILURE() << "no such default entry";
    return 0;
  }
  static void SetEntry(std::vector<uint8_t>& map, size_t position, Entry entry) {
    std::copy(entry.begin(), entry.end(), map.begin() + static_cast<ptrdiff_t>(position * 3));
  }

  KeyAssignment& RecordOf(int profile, KeyId key) {
    return store.Block(profile)[CatalogueRow(key)];
  }

  StoreEnvironment environment{dir};
  ProfileStore store;
  StoreSnapshot snapshot;
  FakeWindow window;
  StoreContext context{store, snapshot, link, window, window, window};
  StorePresence presence{context};
};

}  // namespace raderu::test
