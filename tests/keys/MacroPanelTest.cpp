// The macro panel inside the key setting dialog: recording from synthetic X11 key events,
// the delay cells, Add, Delete and applying.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "KeyDialogFixture.h"
#include "keys/MacroEventDelegate.h"
#include "keys/MacroEventModel.h"
#include "keys/MacroGaugeBar.h"
#include "platform/LangText.h"
#include "platform/TextCodec.h"
#include "platform/TextFormat.h"

namespace raderu::test {
namespace {

using namespace composite;

constexpr KeyId kA = 0x01E, kB = 0x030, kPrintScreen = 0x137;
constexpr int kButtonA = 1058;

MacroEvent Ev(KeyId key, uint16_t action, uint32_t delay) {
  return {delay, key, action};
}

class MacroPanelTest : public KeyDialogTest {
 protected:
  // Opens the dialog on A in the macro view with one new macro selected.
  void OpenWithNewMacro() {
    {
      std::lock_guard lock(StoreLock());
      store.Macros().clear();
    }
    Open(kButtonA);
    Click(kTabMacro);
    Click(kMacroAdd);
    ASSERT_EQ(panel().SelectedItem(), 0);
  }
  MacroPanel& panel() { return dialog->Macros(); }
  std::vector<MacroEvent> Rows() { return panel().Events()->Rows(); }
  void SetDelayOption(bool on) {
    if (panel().DelayOption() != on) Click(kDelayOption);
  }
};

TEST_F(MacroPanelTest, RecordsAPressAndReleaseWithTheMeasuredOrTheFixedDelay) {
  for (bool option : {true, false}) {
    OpenWithNewMacro();
    SetDelayOption(option);
    Click(kRecord);
    ASSERT_TRUE(panel().Recording());
    EXPECT_FALSE(Control<QWidget>(kMacroAdd)->isEnabled());
    EXPECT_FALSE(Control<QWidget>(kMacroList)->isEnabled());
    // Recorded keys reach no window of the program.
    EXPECT_TRUE(SendKey(QEvent::KeyPress, x11::kA, 5000, false, Control<QLineEdit>(kRepeatCount)));
    EXPECT_TRUE(SendKey(QEvent::KeyRelease, x11::kA, 5120));
    EXPECT_EQ(Rows(), (std::vector<MacroEvent>{Ev(kA, 0, option ? 120 : 50), Ev(kA, 1, 0)}));
    EXPECT_EQ(Control<QLineEdit>(kRepeatCount)->text(), QStringLiteral("1"));
    Click(kRecord);
    EXPECT_FALSE(panel().Recording());
    EXPECT_TRUE(Control<QWidget>(kMacroAdd)->isEnabled());
    EXPECT_FALSE(SendKey(QEvent::KeyPress, x11::kB, 6000));  // not recording: passed on
    Click(kCancel);
  }
  // The option is kept under the looked-up text's name, as "0" or "1".
  EXPECT_EQ(settings->value("PROFILES/MacroRecordDelay").toString(), QStringLiteral("0"));
}

// From the keyboard alone: Space or Enter on the focused Record button starts the recording and
// stops it, and is not recorded; elsewhere they are recorded like any key.
TEST_F(MacroPanelTest, SpaceOrEnterOnTheFocusedRecordButtonStopsTheRecordingUnrecorded) {
  constexpr uint32_t kSpaceCode = 57 + 8;
  constexpr KeyId kSpace = 0x039;
  const std::pair<uint32_t, Qt::Key> stopKeys[] = {{kSpaceCode, Qt::Key_Space},
                                                   {x11::kEnter, Qt::Key_Return}};
  for (const auto& [code, key] : stopKeys) {
    OpenWithNewMacro();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* record = Control<QWidget>(kRecord);
    record->setFocus();
    ASSERT_TRUE(record->hasFocus());
    SendQtKey(QEvent::KeyPress, code, key, record);
    SendQtKey(QEvent::KeyRelease, code, key, record);
    ASSERT_TRUE(panel().Recording()) << code;
    SendKey(QEvent::KeyPress, x11::kA, 1000, false, record);
    SendKey(QEvent::KeyRelease, x11::kA, 1100, false, record);
    SendQtKey(QEvent::KeyPress, code, key, record);
    SendQtKey(QEvent::KeyRelease, code, key, record);
    EXPECT_FALSE(panel().Recording()) << code;
    EXPECT_EQ(Rows().size(), 2u) << code;  // A's press and release only
    Click(kCancel);
  }
  // With the focus elsewhere Space is recorded.
  OpenWithNewMacro();
  Click(kRecord);
  SendKey(QEvent::KeyPress, kSpaceCode, 1000, false, Control<QLineEdit>(kRepeatCount));
  SendKey(QEvent::KeyRelease, kSpaceCode, 1050, false, Control<QLineEdit>(kRepeatCount));
  EXPECT_TRUE(panel().Recording());
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0].keyId, kSpace);
  Click(kRecord);
  Click(kCancel);
}

// The delay option applies to each event as it is recorded: ticked or cleared in the middle
// of a recording, it decides the delays from the next event on.
TEST_F(MacroPanelTest, TheDelayOptionChangedWhileRecordingAppliesToTheNextEvents) {
  OpenWithNewMacro();
  SetDelayOption(true);
  Click(kRecord);
  Tap(x11::kA, 5000);  // released 1 ms later
  SendKey(QEvent::KeyPress, x11::kB, 5100);
  Click(kDelayOption);  // off: 50 ms each from here
  ASSERT_FALSE(panel().DelayOption());
  ASSERT_TRUE(panel().Recording());
  SendKey(QEvent::KeyRelease, x11::kB, 5220);
  SendKey(QEvent::KeyPress, x11::kA, 6000);
  Click(kDelayOption);  // on again: measured
  ASSERT_TRUE(panel().DelayOption());
  SendKey(QEvent::KeyRelease, x11::kA, 6040);
  // Each delay is the pause after its row, measured up to the next event.
  EXPECT_EQ(Rows(), (std::vector<MacroEvent>{Ev(kA, 0, 1), Ev(kA, 1, 99), Ev(kB, 0, 50),
                                             Ev(kB, 1, 50), Ev(kA, 0, 40), Ev(kA, 1, 0)}));
  EXPECT_EQ(settings->value("PROFILES/MacroRecordDelay").toString(), QStringLiteral("1"));
}

TEST_F(MacroPanelTest, AHeldKeyIsRecordedOnceAndPrintScreenGetsItsPress) {
  OpenWithNewMacro();
  SetDelayOption(true);
  Click(kRecord);
  SendKey(QEvent::KeyPress, x11::kB, 1000);
  for (uint32_t t = 1500; t < 2000; t += 33) {  // X11 auto-repeat: release and press pairs
    SendKey(QEvent::KeyRelease, x11::kB, t, true);
    SendKey(QEvent::KeyPress, x11::kB, t, true);
  }
  SendKey(QEvent::KeyRelease, x11::kB, 2100);
  SendKey(QEvent::KeyRelease, x11::kPrint, 2300);  // only the release arrives
  EXPECT_EQ(Rows(), (std::vector<MacroEvent>{Ev(kB, 0, 1100), Ev(kB, 1, 2),
                                             Ev(kPrintScreen, 0, 200), Ev(kPrintScreen, 1, 0)}));
}

TEST_F(MacroPanelTest, RecordingStopsWhenADelayCellOpensAndOnApply) {
  OpenWithNewMacro();
  Click(kRecord);
  Tap(x11::kA, 100);
  ASSERT_EQ(Rows().size(), 2u);
  QTableView* list = panel().EventList();
  list->edit(panel().Events()->index(0, MacroEventModel::kDelayColumn));
  EXPECT_FALSE(panel().Recording());
  panel().FinishCellEdit();

  Click(kRecord);
  Click(kApply);
  EXPECT_FALSE(panel().Recording());
  ASSERT_EQ(store.Count(), 1);
  EXPECT_EQ(store.Macros()[0].eventCount, 2);
}

TEST_F(MacroPanelTest, TypedDelaysAreCappedAndRoundedDown) {
  OpenWithNewMacro();
  panel().InsertEvent(Ev(kA, 0, 0), false, true, false);
  panel().InsertEvent(Ev(kA, 1, 0), false, true, false);
  MacroEventDelegate* editors = panel().Editors();
  const QModelIndex cell = panel().Events()->index(0, MacroEventModel::kDelayColumn);
  const struct {
    const char* typed;
    uint32_t kept;
    bool message;
  } cases[] = {{"40005", 40000, true}, {"1234", 1230, false}};
  for (const auto& c : cases) {
    window.prompts.Clear();
    QLineEdit* edit =
        qobject_cast<QLineEdit*>(editors->createEditor(panel().EventList()->viewport(), {}, cell));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromLatin1(c.typed));
    editors->setModelData(edit, panel().Events(), cell);
    delete edit;
    EXPECT_EQ(Rows()[0].delayMs, c.kept) << c.typed;
    EXPECT_EQ(panel().Events()->data(cell, Qt::DisplayRole).toString(), QString::number(c.kept));
    const std::vector<std::u16string> expected =
        c.message ? std::vector<std::u16string>{FormatText(LangText("MACRO_ACTION_ERR_DELAY_MAX"),
                                                           {int64_t{40000}})}
                  : std::vector<std::u16string>{};
    EXPECT_EQ(window.PromptTexts(), expected) << c.typed;
  }
}

TEST_F(MacroPanelTest, AddSkipsNumbersInUse) {
  {
    std::lock_guard lock(StoreLock());
    store.Macros() = {};
    MacroRecord one{}, two{};
    SetMacroName(one, u"Macro 1");
    one.macroId = 1;
    SetMacroName(two, u"Macro 2");
    two.macroId = 2;
    store.Macros() = {one, two};
  }
  Open(kButtonA);
  Click(kTabMacro);
  Click(kMacroAdd);
  ASSERT_EQ(panel().WorkingCopies().size(), 3u);
  EXPECT_EQ(MacroName(panel().WorkingCopies()[2]), u"Macro 3");
  EXPECT_EQ(panel().WorkingCopies()[2].macroId, 3);
  EXPECT_EQ(panel().MacroCombo()->currentText(), QStringLiteral("Macro 3"));
}

TEST_F(MacroPanelTest, DeletingAMacroAddingOneAndApplyingUnassignsTheOldKeys) {
  {
    std::lock_guard lock(StoreLock());
    MacroRecord old{};
    SetMacroName(old, u"old");
    old.macroId = 1;
    old.repeatCount = 1;
    store.Macros() = {old};
  }
  const int profile = link.Values().currentProfile;
  SetRecord(CatalogueRow(kB), {4, 1, 1, 0, 0});
  SetRecord(256 + 3, {4, 1, 1, 0, 0});
  {
    std::lock_guard lock(StoreLock());
    store.Block((profile + 1) % 3)[CatalogueRow(kB)] = {4, 1, 1, 0, 0};
  }
  window.answer = PromptAnswer::kYes;
  Open(kButtonA);
  Click(kTabMacro);
  Click(kMacroDelete);
  EXPECT_EQ(window.PromptTexts(),
            std::vector<std::u16string>{LangText("MACRO_DELETE_CONFIRM_OF_KEYS")});
  EXPECT_TRUE(panel().WorkingCopies().empty());
  Click(kMacroAdd);
  ASSERT_EQ(panel().WorkingCopies().size(), 1u);
  EXPECT_EQ(panel().WorkingCopies()[0].macroId, 1);  // the freed identifier
  Click(kTabKey);
  Click(kOk);

  EXPECT_EQ(Record(CatalogueRow(kB)).type, 0);
  EXPECT_EQ(Record(256 + 3).type, 0);
  std::lock_guard lock(StoreLock());
  EXPECT_EQ(store.Block((profile + 1) % 3)[CatalogueRow(kB)].type, 0);
  // Only the keys of the current profile have buttons to refresh.
  EXPECT_EQ(host.keyTooltips, (std::vector<int>{CatalogueRow(kB), 256 + 3}));
  ASSERT_EQ(store.Count(), 1);
  EXPECT_EQ(store.Macros()[0].isUnapplied, 0);
}

TEST_F(MacroPanelTest, DeleteAsksOnlyWhenKeysOfTheProfileUseTheMacro) {
  {
    std::lock_guard lock(StoreLock());
    MacroRecord m{};
    SetMacroName(m, u"m");
    m.macroId = 4;
    store.Macros() = {m};
  }
  SetRecord(CatalogueRow(kB), {4, 1, 4, 0, 0});
  window.answer = PromptAnswer::kNo;
  Open(kButtonA);
  Click(kTabMacro);
  Click(kMacroDelete);
  EXPECT_EQ(panel().WorkingCopies().size(), 1u);  // No keeps it
  SetRecord(CatalogueRow(kB), {});
  window.prompts.Clear();
  Click(kMacroDelete);
  EXPECT_TRUE(window.PromptTexts().empty());
  EXPECT_TRUE(panel().WorkingCopies().empty());
}

TEST_F(MacroPanelTest, TypingIntoAnEmptyListMakesAMacroAndRenames) {
  {
    std::lock_guard lock(StoreLock());
    store.Macros().clear();
  }
  Open(kButtonA);
  Click(kTabMacro);
  QLineEdit* name = panel().MacroCombo()->lineEdit();
  name->setText(QString());
  QTest::keyClicks(name, "Jump");
  ASSERT_EQ(panel().WorkingCopies().size(), 1u);
  EXPECT_EQ(MacroName(panel().WorkingCopies()[0]), u"Jump");
  EXPECT_EQ(panel().WorkingCopies()[0].isUnapplied, 1);
  EXPECT_EQ(panel().MacroCombo()->count(), 1);
  EXPECT_EQ(panel().MacroCombo()->lineEdit()->maxLength(), 249);
}

// Typing into the macro list renames the selected macro only: the cursor stays where the
// user types, and neither Qt's completion nor its matching of the typed text against the
// other names (Tab, Return) selects another macro for the key.
TEST_F(MacroPanelTest, TypingInTheMacroListRenamesOnlyTheSelectedMacro) {
  const struct {
    int item;
    int cursor;  // -1: the whole name selected
    const char* typed;
    Qt::Key finish;
    std::u16string stored;
  } cases[] = {
      {1, 6, "XY", Qt::Key_Tab, u"Macro XY2"},  // before the "2" of "Macro 2"
      {2, -1, "M", Qt::Key_Tab, u"M"},          // the start of "Macro 1" over "Macro X2Y"
      {2, -1, "Macro 1", Qt::Key_Return, u"Macro 1"},
  };
  const std::u16string names[] = {u"Macro 1", u"Macro 2", u"Macro X2Y"};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.stored));
    {
      std::lock_guard lock(StoreLock());
      store.Macros().clear();
      for (uint16_t id = 1; id <= 3; ++id) {
        MacroRecord m{};
        SetMacroName(m, names[id - 1]);
        m.macroId = id;
        m.repeatCount = 1;
        store.Macros().push_back(m);
      }
    }
    SetRecord(CatalogueRow(kA), {4, 1, static_cast<uint32_t>(c.item + 1), 0, 0});
    Open(kButtonA);
    ASSERT_EQ(panel().SelectedItem(), c.item);
    QLineEdit* edit = panel().MacroCombo()->lineEdit();
    dialog->activateWindow();
    edit->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
    if (c.cursor < 0) {
      edit->selectAll();
    } else {
      edit->setCursorPosition(c.cursor);
    }
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit->text().toStdU16String(), c.stored);
    QTest::keyClick(edit, c.finish);
    if (c.finish == Qt::Key_Tab) {
      EXPECT_FALSE(edit->hasFocus());
    }

    EXPECT_EQ(panel().SelectedItem(), c.item);
    EXPECT_EQ(edit->text().toStdU16String(), c.stored);
    EXPECT_EQ(panel().MacroCombo()->itemText(c.item).toStdU16String(), c.stored);
    EXPECT_TRUE(dialog->Modified());
    Click(kOk);
    // The key keeps the macro it was opened with, under its new name.
    EXPECT_EQ(Record(CatalogueRow(kA)).type, 4);
    EXPECT_EQ(Record(CatalogueRow(kA)).value, static_cast<uint32_t>(c.item + 1));
    std::lock_guard lock(StoreLock());
    ASSERT_EQ(store.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(MacroName(store.Macros()[i]), i == c.item ? c.stored : names[i]) << i;
    }
  }
}

TEST_F(MacroPanelTest, MoveDeleteAndClearKeepTheDelaysOfTheirEvents) {
  OpenWithNewMacro();
  MacroEventModel* events = panel().Events();
  events->SetRows(std::vector<MacroEvent>{Ev(1, 0, 10), Ev(2, 0, 20), Ev(3, 0, 30)}.data(), 3);
  panel().EventList()->selectRow(2);
  Click(kEventTop);
  EXPECT_EQ(Rows(), (std::vector<MacroEvent>{Ev(3, 0, 30), Ev(1, 0, 10), Ev(2, 0, 20)}));
  Click(kEventDown);
  EXPECT_EQ(Rows(), (std::vector<MacroEvent>{Ev(1, 0, 10), Ev(3, 0, 30), Ev(2, 0, 20)}));
  Click(kEventDelete);
  EXPECT_EQ(Rows(), (std::vector<MacroEvent>{Ev(1, 0, 10), Ev(2, 0, 20)}));
  window.answer = PromptAnswer::kNo;
  Click(kEventClear);
  EXPECT_EQ(Rows().size(), 2u);
  window.answer = PromptAnswer::kYes;
  Click(kEventClear);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(MacroPanelTest, TheGaugeFollowsTheRecordingAgainstTheKeyboardsSpace) {
  link.Values().macroSpace = 64;  // bytes
  OpenWithNewMacro();
  MacroGaugeBar* gauge = panel().Gauge();
  EXPECT_TRUE(gauge->isVisible());
  // 16 + 2 + 4 = 22 bytes without names, + 2 × 7 for "Macro 1".
  EXPECT_EQ(gauge->Gauge().fit, MacroFit::kFits);
  EXPECT_EQ(gauge->Gauge().Used(), 36u);
  Click(kRecord);
  for (uint32_t t = 0; t < 3; ++t) Tap(x11::kA, 100 + t * 10);  // 6 events: 60 with names
  QCoreApplication::processEvents();  // the gauge is measured once per pass of the loop
  EXPECT_EQ(gauge->Gauge().fit, MacroFit::kFits);
  Tap(x11::kA, 200);  // 8 events: 54 without names, 68 with
  QCoreApplication::processEvents();
  EXPECT_EQ(gauge->Gauge().fit, MacroFit::kNamesLeftOut);
  EXPECT_EQ(gauge->Gauge().Used(), 54u);
  EXPECT_TRUE(gauge->Text().contains(QStringLiteral("54")));
  for (uint32_t t = 0; t < 3; ++t) Tap(x11::kA, 300 + t * 10);  // 78 bytes without names
  QCoreApplication::processEvents();
  EXPECT_EQ(gauge->Gauge().fit, MacroFit::kTooLong);
  EXPECT_NE(gauge->Text(), QString());
  EXPECT_NE(gauge->BarColor(), QColor(60, 170, 80));
}

}  // namespace
}  // namespace raderu::test
