// From the key setting dialog to the keyboard: what the dialog stores, the store's Apply
// writes, and the virtual keyboard's memory holds it.
#include <gtest/gtest.h>

#include "KeyDialogFixture.h"
#include "macros/MacroArea.h"
#include "profiles/StoreOperations.h"

namespace raderu::test {
namespace {

using namespace composite;

// Panel control ids of the A key and of G1, as the fixture's button tables map them.
constexpr int kButtonA = 1058, kG1 = 1000;

class KeyDialogApply : public KeyDialogTest {};

TEST_F(KeyDialogApply, AKeyOpenedOnAPressedBAndAppliedSendsB) {
  const int profile = link.Values().currentProfile;
  ASSERT_GE(profile, 0);
  const std::vector<uint8_t> defaults = DefaultMap();
  Open(kButtonA);
  // The press is the event that is captured; the release that follows does not replace it.
  SendKey(QEvent::KeyPress, x11::kB);
  SendKey(QEvent::KeyRelease, x11::kB);
  Click(kOk);
  ASSERT_TRUE(window.modified);
  // Apply goes through the store to the virtual keyboard and clears the window's modified mark.
  EXPECT_EQ(ApplyChanges(context), 1);
  EXPECT_FALSE(window.modified);

  std::vector<uint8_t> expected = defaults;
  // Key map entries are three bytes. A's entry is found by its default content, so only its last
  // byte is expected to change.
  SetEntry(expected, PositionOf(defaults, {2, 2, 0x04}), {2, 2, 0x05});  // A sends B's code
  EXPECT_EQ(KeyMapOf(profile), expected);
}

TEST_F(KeyDialogApply, ARecordedMacroOnAGKeyReachesTheKeyboardsMacroArea) {
  const int profile = link.Values().currentProfile;
  const std::vector<uint8_t> before = KeyMapOf(profile);
  Open(kG1);
  Click(kTabMacro);
  Click(kMacroAdd);
  // The delay option is clicked only when it is off, so the recording keeps the gaps between
  // events that are checked below.
  if (!dialog->Macros().DelayOption()) Click(kDelayOption);
  Click(kRecord);
  // Stamps 10000, 10120, 10370 and 10400 become delays to the next event: 120, 250, 30, and 0 for
  // the last. The third field of each event is 0 for a press and 1 for a release.
  SendKey(QEvent::KeyPress, x11::kA, 10000);
  SendKey(QEvent::KeyRelease, x11::kA, 10120);
  SendKey(QEvent::KeyPress, x11::kB, 10370);
  SendKey(QEvent::KeyRelease, x11::kB, 10400);
  Click(kRecord);
  const std::vector<MacroEvent> recorded = dialog->Macros().Events()->Rows();
  ASSERT_EQ(recorded.size(), 4u);
  Click(kOk);
  EXPECT_EQ(ApplyChanges(context), 1);

  const std::vector<uint8_t> header = MacroArea(16);
  // Bytes 2 and 3 of the 16-byte header hold the area's size, low byte first, so the whole area is
  // read in a second call.
  const uint32_t size = header[2] | header[3] << 8;
  const MacroList keyboardMacros = DecodeMacroArea(MacroArea(size));
  ASSERT_EQ(keyboardMacros.size(), 1u);
  const MacroRecord& m = keyboardMacros[0];
  EXPECT_EQ(MacroName(m), u"Macro 1");
  EXPECT_EQ(m.repeatCount, 1);
  EXPECT_EQ(std::vector<MacroEvent>(m.events, m.events + m.eventCount),
            (std::vector<MacroEvent>{{120, 0x1E, 0}, {250, 0x1E, 1}, {30, 0x30, 0}, {0, 0x30, 1}}));
  EXPECT_EQ(std::vector<MacroEvent>(m.events, m.events + m.eventCount), recorded);

  // One key map entry changed: G1's, now playing the macro at position 0.
  const std::vector<uint8_t> after = KeyMapOf(profile);
  std::vector<size_t> changed;
  // The i + 2 bound stops at the last whole three-byte entry; each entry that differs from the
  // earlier map is noted by its offset.
  for (size_t i = 0; i + 2 < after.size(); i += 3) {
    if (!std::equal(after.begin() + i, after.begin() + i + 3, before.begin() + i)) {
      changed.push_back(i);
    }
  }
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(std::vector<uint8_t>(after.begin() + changed[0], after.begin() + changed[0] + 3),
            (std::vector<uint8_t>{5, 1, 0}));
}

}  // namespace
}  // namespace raderu::test
