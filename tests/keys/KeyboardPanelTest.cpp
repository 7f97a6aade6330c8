// The keyboard panel on a window with the default skin, against a real store and the virtual
// keyboard: placement, tooltips of every kind of assignment, the bank, the colour view, the
// routing of clicks and restoring the defaults.
#include <QAccessible>

#include "KeyPanelFixture.h"
#include "keys/PanelKeys.h"
#include "platform/TextFormat.h"
#include "skin/SkinLayout.h"

namespace raderu::test {
namespace {

// Row of key A's record in a profile block; the tests set Record(0, kRowA) and read the result on
// button kKeyA, so here the row equals the key's KeyId.
constexpr int kKeyA = 1058;  // main position 0, KeyId 0x01E
constexpr int kRowA = 0x01E;
// Control id of G1; its bank A record is row 256 and its bank B record row 265 in the tests below.
constexpr int kG1 = 1000;
// D3's control id; in the key view its handler does nothing, in the lighting view it is painted
// like any key.
constexpr int kD3 = 1018;

// Builds a record with only type, value and aux set; G-key records in these tests carry an aux
// such as 0x0301 (bank A) or 0x1301 (bank B).
KeyAssignment Assign(AssignmentType type, uint32_t value, uint16_t aux = 0) {
  KeyAssignment r;
  r.type = static_cast<uint16_t>(type);
  r.value = value;
  r.aux = aux;
  return r;
}

MacroRecord Macro(uint16_t id, std::u16string_view name) {
  MacroRecord m;
  m.macroId = id;
  SetMacroName(m, name);
  return m;
}

// Each table key is looked up in the skin by its catalogue row as three hex digits, e.g. row 0x01E
// reads entry "KEY_01E"; the picture offset equals the button's top-left so it draws its own slice
// of the skin.
TEST_F(KeyPanelTest, EveryButtonSitsAtItsRecordInTheDefaultSkin) {
  for (const PanelKeyButton& key : PanelKeyButtons()) {
    const std::u16string layoutKey =
        FormatText(u"KEY_%03X", {static_cast<int64_t>(CatalogueRow(key.keyId))});
    const SkinButtonInfo info = ReadSkinButtonInfo(skin, u"BUTTONINFO", layoutKey);
    CPngButton& button = Key(key.controlId);
    EXPECT_FALSE(info.IsUnused()) << key.position;
    EXPECT_FALSE(button.isHidden()) << key.position;
    EXPECT_EQ(button.geometry(), QRect(info.x, info.y, info.w, info.h)) << key.position;
    EXPECT_EQ(button.PictureOffset(), QPoint(info.x, info.y)) << key.position;
  }
  // Controls outside the key table (G keys, Fn, bank indicator, macro button and others) must be
  // shown and more than one pixel wide.
  for (int id :
       {1000, 1001, 1002, 1003, 1004, 1140, 1141, 1142, 1143, 1174, 1016, 1021, 1128, 1007}) {
    EXPECT_FALSE(Key(id).isHidden()) << id;
    EXPECT_GT(Key(id).width(), 1) << id;
  }
  // The total is summed group by group: 122 controls in all.
  EXPECT_EQ(panel->Controls().size(), 9u + 104u + 1u + 6u + 2u);
}

TEST_F(KeyPanelTest, TooltipsSayWhatEachKindOfAssignmentDoes) {
  store.Macros().push_back(Macro(3, u"Combo"));
  struct Case {
    KeyAssignment record;
    const char16_t* tooltip;
    bool chosen;
  };
  // A tooltip is the key name, " set" for any type but kDefault, then a detail only for key,
  // macro, media and function records; kDefault is also the only type not shown as chosen.
  const Case cases[] = {
      {Assign(AssignmentType::kDefault, 0), u"A", false},
      {Assign(AssignmentType::kDisabled, 0), u"A set", true},
      {Assign(AssignmentType::kKey, 0x02A), u"A set (key: Left Shift)", true},
      {Assign(AssignmentType::kLaunch, 64), u"A set", true},
      {Assign(AssignmentType::kMacro, 3, 1), u"A set (macro: Combo)", true},
      // A macro id that no macro has: nothing between the prompt and ")".
      {Assign(AssignmentType::kMacro, 7, 1), u"A set (macro: )", true},
      {Assign(AssignmentType::kStopMacro, 0), u"A set", true},
      {Assign(AssignmentType::kTextBlock, 0), u"A set", true},
      {Assign(AssignmentType::kMedia, 6), u"A set (media: Volume up)", true},
      {Assign(AssignmentType::kKeyboardFunction, 2), u"A set (function: Windows key lock)", true},
  };
  for (const Case& c : cases) {
    Record(0, kRowA) = c.record;
    panel->RefreshPanel();
    EXPECT_EQ(Key(kKeyA).TooltipText(), QString::fromStdU16String(c.tooltip)) << c.record.type;
    EXPECT_EQ(Key(kKeyA).Chosen(), c.chosen) << c.record.type;
  }
  // Row 256 with aux 0x0301 is G1 in bank A; value 0x030 is named "B" by the language file.
  Record(0, 256) = Assign(AssignmentType::kKey, 0x030, 0x0301);
  panel->RefreshPanel();
  EXPECT_EQ(Key(kG1).TooltipText(), u"G1 set (key: B)");
  EXPECT_TRUE(Key(kG1).Chosen());
  // G9 has no assignment, so only its bare name shows.
  EXPECT_EQ(Key(1143).TooltipText(), u"G9");
  // RefreshPanel ends by asking the host to apply the flip.
  EXPECT_EQ(host.calls.back(), "ApplyFlip");
}

// "A set (macro: " is 14 characters, plus 249 gives 263; the cut keeps 14 + 245 and drops the
// closing ")".
TEST_F(KeyPanelTest, ALongTooltipIsCutAt259Characters) {
  store.Macros().push_back(Macro(1, std::u16string(249, u'm')));
  Record(0, kRowA) = Assign(AssignmentType::kMacro, 1, 1);
  panel->RefreshPanel();
  const QString expected = QStringLiteral("A set (macro: ") + QString(249, u'm');
  EXPECT_EQ(Key(kKeyA).TooltipText(), expected.left(259));
}

// RefreshTooltips rewrites only the texts, so the chosen look set by the last RefreshPanel stays
// even after the record is cleared.
TEST_F(KeyPanelTest, RefreshTooltipsLeavesTheChosenLooksAlone) {
  Record(0, kRowA) = Assign(AssignmentType::kKey, 0x030);
  panel->RefreshPanel();
  ASSERT_TRUE(Key(kKeyA).Chosen());
  Record(0, kRowA) = KeyAssignment{};
  panel->RefreshTooltips();
  EXPECT_EQ(Key(kKeyA).TooltipText(), u"A");
  EXPECT_TRUE(Key(kKeyA).Chosen());
}

// RefreshKeyTooltip shows the button of the given row as unassigned whatever its record holds; row
// 256 reaches G1, and a row with no button is ignored.
TEST_F(KeyPanelTest, RefreshKeyTooltipShowsTheKeyAsUnassigned) {
  Record(0, kRowA) = Assign(AssignmentType::kMacro, 1, 1);
  Record(0, 256) = Assign(AssignmentType::kMacro, 1, 1);
  panel->RefreshPanel();
  panel->RefreshKeyTooltip(kRowA);
  EXPECT_EQ(Key(kKeyA).TooltipText(), u"A");
  EXPECT_FALSE(Key(kKeyA).Chosen());
  EXPECT_EQ(Key(kG1).TooltipText(), u"G1 set (macro: )");
  panel->RefreshKeyTooltip(256);
  EXPECT_EQ(Key(kG1).TooltipText(), u"G1");
  panel->RefreshKeyTooltip(300);  // no button: nothing changes, nothing breaks
}

// With profile -1 no block is read, so every key is shown unassigned.
TEST_F(KeyPanelTest, AnUnknownProfileShowsEveryKeyUnassigned) {
  Record(0, kRowA) = Assign(AssignmentType::kKey, 0x030);
  host.profile = -1;
  panel->RefreshPanel();
  EXPECT_EQ(Key(kKeyA).TooltipText(), u"A");
  EXPECT_FALSE(Key(kKeyA).Chosen());
}

// Captions follow the bank: A1… in bank A, B1… in bank B, G7 none; the chosen look follows the
// record of the shown bank.
TEST_F(KeyPanelTest, BankBCaptionsTheGKeysAndShowsItsRecords) {
  Record(0, 265) = Assign(AssignmentType::kKey, 0x030, 0x1301);  // G1 of bank B
  Record(0, 256) = Assign(AssignmentType::kDefault, 0, 0x0301);
  panel->RefreshPanel();
  panel->ShowBank();
  EXPECT_EQ(Key(kG1).text(), u"A1");
  EXPECT_FALSE(Key(kG1).Chosen());

  FlipBank();
  EXPECT_EQ(Key(kG1).text(), u"B1");
  EXPECT_EQ(Key(1004).text(), u"B5");
  EXPECT_EQ(Key(1141).text(), u"");  // G7
  EXPECT_TRUE(Key(kG1).Chosen());
  panel->RefreshPanel();
  EXPECT_EQ(Key(kG1).TooltipText(), u"G1 set (key: B)");

  FlipBank();
  EXPECT_EQ(Key(kG1).text(), u"A1");
  EXPECT_FALSE(Key(kG1).Chosen());
}

// The indicator's pixels are compared with the whole surfaces at its geometry moved one pixel up
// and left: normal in bank A, over in bank B.
TEST_F(KeyPanelTest, TheBankIndicatorShowsTheOverPictureInBankB) {
  panel->ShowBank();
  const QImage bankA = Key(1128).grab().toImage();
  FlipBank();
  const QImage bankB = Key(1128).grab().toImage();
  EXPECT_NE(bankA, bankB);
  const QRect r = Key(1128).geometry().translated(-1, -1);
  EXPECT_EQ(bankB, whole.over.copy(r).toImage().convertToFormat(bankB.format()));
  EXPECT_EQ(bankA, whole.normal.copy(r).toImage().convertToFormat(bankA.format()));
}

// In the colour view G1 and key A both show the mark of record 0; each click toggles it between 0
// and 1 and reports SetModified(1).
TEST_F(KeyPanelTest, G1AndKeyAShareOneColourViewMark) {
  host.colourView = true;
  panel->ShowColourViewMarks();
  EXPECT_EQ(Key(kKeyA).CurrentLook(), CPngButton::Look::kFirst);

  Key(kG1).click();
  EXPECT_EQ(Record(0, 0).mark, 1u);
  EXPECT_EQ(Key(kG1).CurrentLook(), CPngButton::Look::kSecond);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"SetModified(1)"}));
  panel->ShowColourViewMarks();
  EXPECT_EQ(Key(kKeyA).CurrentLook(), CPngButton::Look::kSecond);

  Key(kKeyA).click();
  EXPECT_EQ(Record(0, 0).mark, 0u);
  EXPECT_EQ(Key(kKeyA).CurrentLook(), CPngButton::Look::kFirst);
  EXPECT_EQ(Record(0, kRowA).mark, 0u);  // the key's own record is not the mark's

  host.colourView = false;
  panel->ShowColourViewMarks();
  EXPECT_EQ(Key(kG1).CurrentLook(), CPngButton::Look::kNormal);
}

// In bank B the G1 mark lives in record 9 instead of record 0.
TEST_F(KeyPanelTest, InBankBG1MarksRecord9) {
  host.colourView = true;
  FlipBank();
  Key(kG1).click();
  EXPECT_EQ(Record(0, 9).mark, 1u);
  EXPECT_EQ(Record(0, 0).mark, 0u);
}

// In the key view only main and G keys reach OpenForKey; Fn, the disabled D3 and an unknown G id
// call nothing.
TEST_F(KeyPanelTest, KeyViewOpensMainAndGKeysOnly) {
  Key(kKeyA).click();
  Key(kG1).click();
  Key(1007).click();        // the macro button opens as G9
  Key(1174).click();        // Fn: nothing
  panel->OnKeyButton(kD3);  // D3 is disabled; its handler does nothing either
  panel->OnGKeyButton(4242);
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"OpenForKey(1058)", "OpenForKey(1000)", "OpenForKey(1143)"}));
}

// In the lighting view main keys, Fn and D3 are painted, while G keys still open the dialog.
TEST_F(KeyPanelTest, LightingViewPaintsKeysButOpensGKeys) {
  host.lightingView = true;
  Key(kKeyA).click();
  Key(1174).click();
  panel->OnKeyButton(kD3);
  Key(kG1).click();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PaintKey(1058)", "PaintKey(1174)",
                                                  "PaintKey(1018)", "OpenForKey(1000)"}));
}

// whileOpen runs inside OpenForKey, so its grab sees the key while the dialog is open; after the
// call returns the normal picture is back.
TEST_F(KeyPanelTest, AnOpenedKeyShowsItsOverPictureUntilTheDialogCloses) {
  window.show();
  const QRect r = Key(kKeyA).geometry().translated(-1, -1);
  const QImage over = whole.over.copy(r).toImage();
  const QImage normal = whole.normal.copy(r).toImage();
  ASSERT_NE(over, normal);
  QImage whileOpen;
  host.whileOpen = [&](int) { whileOpen = Key(kKeyA).grab().toImage(); };
  Key(kKeyA).click();
  EXPECT_EQ(whileOpen, over.convertToFormat(whileOpen.format()));
  const QImage after = Key(kKeyA).grab().toImage();
  EXPECT_EQ(after, normal.convertToFormat(after.format()));
}

// Only profile 0's bank A records that have buttons are cleared: row 256 and A, not row 265, the
// buttonless SysReq row 0x054 or profile 1.
TEST_F(KeyPanelTest, RestoreDefaultsClearsOnlyTheCurrentProfileAndBank) {
  Record(0, 256) = Assign(AssignmentType::kKey, 0x030, 0x0301);  // G1, bank A
  Record(0, 265) = Assign(AssignmentType::kKey, 0x030, 0x1301);  // G1, bank B
  Record(0, kRowA) = Assign(AssignmentType::kKey, 0x030);
  Record(0, 0x054) = Assign(AssignmentType::kKey, 0x030);  // SysReq: no button
  Record(1, kRowA) = Assign(AssignmentType::kKey, 0x030);
  panel->RefreshPanel();
  host.calls.clear();

  host.answer = PromptAnswer::kNo;
  // Answering No changes nothing and calls nothing on the host; type 2 below is kKey.
  EXPECT_FALSE(panel->AskAndResetKeyAssignments());
  EXPECT_EQ(Record(0, kRowA).type, 2);
  EXPECT_TRUE(host.calls.empty());

  host.answer = PromptAnswer::kYes;
  EXPECT_TRUE(panel->AskAndResetKeyAssignments());
  // Two prompts: one from each call, both default-No questions.
  EXPECT_EQ(host.prompts, (std::vector<std::u16string>(2, u"Restore the default key functions?")));
  EXPECT_EQ(host.promptKinds.back(), PromptKind::kYesNoDefaultNo);
  EXPECT_EQ(Record(0, 256), KeyAssignment{});  // the G code goes too
  EXPECT_EQ(Record(0, kRowA), KeyAssignment{});
  EXPECT_EQ(Record(0, 265).type, 2);
  EXPECT_EQ(Record(0, 0x054).type, 2);
  EXPECT_EQ(Record(1, kRowA).type, 2);
  EXPECT_FALSE(Key(kKeyA).Chosen());
  EXPECT_EQ(Key(kKeyA).TooltipText(), u"A");
  EXPECT_FALSE(Key(kG1).Chosen());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"SetModified(1)"}));

  // The bank B record of G1 was kept, so flipping shows it chosen.
  FlipBank();
  EXPECT_TRUE(Key(kG1).Chosen());
}

// ClearKeyLooks turns off the chosen look and the colour frame, and resets the frame to black at
// intensity 50.
TEST_F(KeyPanelTest, ClearKeyLooksTakesFramesAndChosenLooksOff) {
  Record(0, kRowA) = Assign(AssignmentType::kKey, 0x030);
  Record(0, 256) = Assign(AssignmentType::kKey, 0x030);
  panel->RefreshPanel();
  Key(kKeyA).SetColorFrame(QColor(255, 0, 0), 80, true);
  Key(1174).SetColorFrame(QColor(0, 255, 0), 80, true);
  panel->ClearKeyLooks();
  for (int id : {kKeyA, kG1, 1174}) {
    EXPECT_FALSE(Key(id).Chosen()) << id;
    EXPECT_FALSE(Key(id).ColorFrameOn()) << id;
    EXPECT_EQ(Key(id).ColorFrameColor(), QColor(0, 0, 0)) << id;
    EXPECT_EQ(Key(id).ColorFrameIntensity(), 50) << id;
  }
}

// Names must exist before the store is first shown and still after RefreshPanel and ShowBank,
// which gives the macro button the PROFILE_MACRO text.
TEST_F(KeyPanelTest, EveryControlHasAnAccessibleNameFromTheStart) {
  auto expectNames = [this] {
    for (const auto& [id, button] : panel->Controls()) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
      ASSERT_NE(a, nullptr) << id;
      EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << id;
    }
  };
  expectNames();  // before the store was ever shown
  EXPECT_EQ(Key(kKeyA).TooltipText(), u"A");
  panel->RefreshPanel();
  panel->ShowBank();
  expectNames();
  EXPECT_EQ(Key(1007).text(), u"Macros");
}

}  // namespace
}  // namespace raderu::test
