/*
 * Checks the table of panel key buttons and its lookup. Positions must run 0, 1, 2… in table order
 * up to kPanelKeyCount. Each button maps to a catalogue key that is not a G key, and no two
 * buttons share a control id or a key id. The panel's control ids must be exactly the slot table's
 * control ids without Fn. Lookup by control id returns the matching button, or null for ids that
 * have no main key button.
 */
#include "keys/PanelKeys.h"

#include <gtest/gtest.h>

#include <set>

#include "lighting/KeySlots.h"

namespace raderu {
namespace {

TEST(PanelKeys, EveryButtonIsOneCatalogueKeyAndOneControl) {
  std::set<int> controls;
  std::set<KeyId> keys;
  int position = 0;
  for (const PanelKeyButton& b : PanelKeyButtons()) {
    // Positions must have no gaps and follow table order: the n-th button yielded must carry
    // position n.
    EXPECT_EQ(b.position, position++);
    EXPECT_TRUE(IsCatalogueKey(b.keyId)) << b.position;
    EXPECT_FALSE(IsGKey(b.keyId)) << b.position;
    controls.insert(b.controlId);
    keys.insert(b.keyId);
  }
  EXPECT_EQ(position, kPanelKeyCount);
  // A repeated control or key id would shrink its set below kPanelKeyCount, so these two checks
  // catch duplicates.
  EXPECT_EQ(controls.size(), static_cast<size_t>(kPanelKeyCount));
  EXPECT_EQ(keys.size(), static_cast<size_t>(kPanelKeyCount));
}

// The lighting matrix names the same 104 buttons (plus Fn), written down independently.
TEST(PanelKeys, ControlsAreTheMainButtonsOfTheSlotTable) {
  std::set<int> slotButtons;
  for (const KeySlotEntry& e : kKeySlotTable) {
    if (e.controlId != kFnButtonId) slotButtons.insert(e.controlId);
  }
  std::set<int> panelButtons;
  for (const PanelKeyButton& b : PanelKeyButtons()) panelButtons.insert(b.controlId);
  // Set equality fails if either table holds a control the other lacks.
  EXPECT_EQ(panelButtons, slotButtons);
}

TEST(PanelKeys, LookupByControl) {
  struct Case {
    int controlId;
    int position;  // -1: no main key button
  };
  // The cases cover the first and last positions, 0 and 103, and ids with no main button,
  // including 0.
  const Case cases[] = {{1058, 0},  {1022, 37}, {1089, 80}, {1111, 103},
                        {1000, -1}, {1174, -1}, {1016, -1}, {0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controlId);
    const PanelKeyButton* b = PanelKeyButtonOfControl(c.controlId);
    if (c.position < 0) {
      EXPECT_EQ(b, nullptr);
    } else {
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->position, c.position);
      EXPECT_EQ(b->controlId, c.controlId);
    }
  }
  EXPECT_EQ(PanelKeyButtonOfControl(1089)->keyId, 0x11D);  // right Ctrl
}

}  // namespace
}  // namespace raderu
