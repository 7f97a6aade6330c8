// The key setting dialog against the virtual keyboard: capture from synthetic X11 key
// events, the views a record reopens in, macro-only mode, Clear, placement and the buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <csignal>
#include <fstream>

#include "KeyDialogFixture.h"
#include "keycodes/KeyLists.h"
#include "keycodes/KeyNames.h"
#include "keys/OnScreenKeyboard.h"
#include "platform/LangText.h"
#include "platform/TextFormat.h"
#include "platform/qt/QtText.h"

namespace raderu::test {
namespace {

using namespace composite;

// kA and kB are the evdev codes to which the fixture adds 8 to get their X11 key codes.
constexpr KeyId kA = 0x01E, kB = 0x030, kPrintScreen = 0x137, kLeftWindows = 0x15B;
// Panel control ids; kG9 is the ninth of the fixture's G buttons.
constexpr int kButtonA = 1058, kG1 = 1000, kG9 = 1143;

// Puts a folder in front of PATH for the life of the object.
class ScopedPath {
 public:
  // Prepends the folder and keeps the old PATH after a colon.
  explicit ScopedPath(const std::filesystem::path& folder) : ScopedPath(folder, false) {}
  // `only`: the folder alone.
  ScopedPath(const std::filesystem::path& folder, bool only) : old_(std::getenv("PATH")) {
    ::setenv("PATH", only ? folder.c_str() : (folder.string() + ":" + old_).c_str(), 1);
  }
  // Restores the PATH read at construction.
  ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  // PATH as it was before this object changed it.
  std::string old_;
};

// Builds a record with the type cast to its 16-bit field, aux next and the value third; the last
// two fields stay 0.
KeyAssignment Assign(AssignmentType type, uint32_t value, uint16_t aux = 0) {
  return {static_cast<uint16_t>(type), aux, value, 0, 0};
}

class KeyDialog : public KeyDialogTest {};

TEST_F(KeyDialog, CapturesThePhysicalKeyAndApplyStoresIt) {
  Open(kButtonA);
  EXPECT_TRUE(dialog->CaptureInstalled());
  EXPECT_EQ(host.openedLooks, (std::vector<std::pair<int, bool>>{{kButtonA, true}}));
  // SendKey reports acceptance, so true means the dialog kept B from its widgets. The capture then
  // shows at once in the field, the modified state and Apply.
  EXPECT_TRUE(SendKey(QEvent::KeyPress, x11::kB));  // swallowed
  EXPECT_EQ(dialog->CapturedKey(), kB);
  EXPECT_EQ(Control<QLineEdit>(kKeyInput)->text(), ToQString(KeyName(kB)));
  EXPECT_TRUE(dialog->Modified());
  EXPECT_TRUE(Control<QWidget>(kApply)->isEnabled());
  SendKey(QEvent::KeyRelease, x11::kB);
  EXPECT_EQ(dialog->CapturedKey(), kB);

  // Ok closes the dialog, removes the capture and writes only to the store. The window is marked
  // modified, tooltips refresh once, and the button gets its chosen look while its opened look is
  // taken back.
  Click(kOk);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->OpenCount(), 0);
  EXPECT_FALSE(dialog->CaptureInstalled());
  EXPECT_EQ(Record(CatalogueRow(kA)), Assign(AssignmentType::kKey, kB));
  EXPECT_TRUE(window.modified);
  EXPECT_EQ(host.tooltipRefreshes, 1);
  EXPECT_EQ(host.chosen, (std::vector<std::pair<int, bool>>{{kButtonA, true}}));
  EXPECT_EQ(host.openedLooks.back(), std::make_pair(kButtonA, false));
}

// The key field takes the next key, whatever it is, while it captures; afterwards the keys
// that move the focus do so, and Enter on the field (or a click on it) captures again.
TEST_F(KeyDialog, TheKeyFieldTakesTabWhileCapturingAndLetsTabMoveOnAfterwards) {
  // Key ids of Tab and Escape, which the field takes while it captures.
  constexpr KeyId kTab = 0x00F, kEscape = 0x001;
  Open(kButtonA);
  // The window must be active for focus to land on the field and for Tab to move it.
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  auto* field = Control<QLineEdit>(kKeyInput);
  ASSERT_TRUE(field->hasFocus());
  EXPECT_TRUE(dialog->Capturing());
  EXPECT_FALSE(field->placeholderText().isEmpty());  // it says that it waits

  // Carrying Qt::Key_Tab, the event would move the focus if the field let it through. Because it
  // is accepted, it becomes the assignment and capture ends.
  EXPECT_TRUE(SendQtKey(QEvent::KeyPress, x11::kTab, Qt::Key_Tab, field));
  EXPECT_EQ(dialog->CapturedKey(), kTab);
  EXPECT_EQ(field->text(), ToQString(KeyName(kTab)));
  EXPECT_FALSE(dialog->Capturing());
  EXPECT_TRUE(field->hasFocus());
  EXPECT_TRUE(field->placeholderText().isEmpty());
  // Its repeat and release belong to the key taken.
  EXPECT_TRUE(SendQtKey(QEvent::KeyPress, x11::kTab, Qt::Key_Tab, field, true));
  EXPECT_TRUE(field->hasFocus());
  SendQtKey(QEvent::KeyRelease, x11::kTab, Qt::Key_Tab, field);

  // Not capturing: Tab moves on and is no assignment.
  SendQtKey(QEvent::KeyPress, x11::kTab, Qt::Key_Tab, field);
  // Capture has ended, so this Tab moves the focus away, and the captured key and the field's text
  // stay Tab.
  EXPECT_FALSE(field->hasFocus());
  EXPECT_EQ(dialog->CapturedKey(), kTab);
  EXPECT_EQ(field->text(), ToQString(KeyName(kTab)));
  // Escape neither closes the dialog nor is taken.
  SendQtKey(QEvent::KeyPress, x11::kEscape, Qt::Key_Escape, QApplication::focusWidget());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->CapturedKey(), kTab);

  // Enter on the field captures again; then Escape is the assignment.
  field->setFocus();
  // Enter is accepted and only restarts capture; its release does not end the capture, as the next
  // check shows.
  EXPECT_TRUE(SendQtKey(QEvent::KeyPress, x11::kEnter, Qt::Key_Return, field));
  SendQtKey(QEvent::KeyRelease, x11::kEnter, Qt::Key_Return, field);
  EXPECT_TRUE(dialog->Capturing());
  EXPECT_TRUE(dialog->isVisible());
  // While capturing, Escape is taken as the key instead of closing the dialog.
  EXPECT_TRUE(SendQtKey(QEvent::KeyPress, x11::kEscape, Qt::Key_Escape, field));
  EXPECT_EQ(dialog->CapturedKey(), kEscape);
  EXPECT_TRUE(dialog->isVisible());
  SendQtKey(QEvent::KeyRelease, x11::kEscape, Qt::Key_Escape, field);

  // A click on the field captures again.
  QTest::mouseClick(field, Qt::LeftButton);
  // A mouse click restarts capture, and the next B becomes the stored assignment after Ok.
  EXPECT_TRUE(dialog->Capturing());
  SendQtKey(QEvent::KeyPress, x11::kB, Qt::Key_B, field);
  EXPECT_EQ(dialog->CapturedKey(), kB);
  Click(kOk);
  EXPECT_EQ(Record(CatalogueRow(kA)), Assign(AssignmentType::kKey, kB));
}

// In mouse mode the field is off and nothing traps the keyboard: Tab moves on.
TEST_F(KeyDialog, InMouseModeTabMovesOn) {
  // Checking mouse ends capture. With the window active, Tab from the checkbox moves the focus and
  // leaves no key captured.
  Open(kButtonA);
  Click(kMouseCheck);
  EXPECT_FALSE(dialog->Capturing());
  auto* check = Control<QCheckBox>(kMouseCheck);
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  check->setFocus();
  SendQtKey(QEvent::KeyPress, x11::kTab, Qt::Key_Tab, check);
  EXPECT_FALSE(check->hasFocus());
  EXPECT_EQ(dialog->CapturedKey(), 0);
}

// With A mapped to B, capturing A itself stores the default type 0 rather than A, and the button
// loses its chosen look.
TEST_F(KeyDialog, CapturingTheKeyItselfGivesTheDefault) {
  SetRecord(CatalogueRow(kA), Assign(AssignmentType::kKey, kB));
  Open(kButtonA);
  SendKey(QEvent::KeyPress, x11::kA);
  EXPECT_EQ(dialog->CapturedKey(), kA);
  Click(kOk);
  EXPECT_EQ(Record(CatalogueRow(kA)).type, 0);
  EXPECT_EQ(host.chosen.back(), std::make_pair(kButtonA, false));
}

// Print Screen is taken on its release alone. SendKey returning false for Volume Up shows the
// event was left to the widgets, and the earlier capture is kept.
TEST_F(KeyDialog, PrintScreenIsCapturedOnItsReleaseAndVolumeUpPassesOn) {
  Open(kButtonA);
  EXPECT_TRUE(SendKey(QEvent::KeyRelease, x11::kPrint));
  EXPECT_EQ(dialog->CapturedKey(), kPrintScreen);
  EXPECT_EQ(Control<QLineEdit>(kKeyInput)->text(), ToQString(KeyName(kPrintScreen)));

  EXPECT_FALSE(SendKey(QEvent::KeyPress, x11::kVolumeUp));  // not swallowed
  EXPECT_EQ(dialog->CapturedKey(), kPrintScreen);
}

// In mouse mode B is not taken, while the left Super key still fills the field. Ok nevertheless
// stores the mouse list's choice: index 2 gives key 0x173, not the Windows key.
TEST_F(KeyDialog, TheWindowsKeyIsCapturedWhileMouseIsCheckedButApplyStoresTheMouseChoice) {
  Open(kButtonA);
  Click(kMouseCheck);
  Control<QComboBox>(kMouseList)->setCurrentIndex(2);  // middle button
  EXPECT_FALSE(SendKey(QEvent::KeyPress, x11::kB) && dialog->CapturedKey() == kB);
  EXPECT_EQ(dialog->CapturedKey(), 0);  // B is swallowed, not taken, in mouse mode
  EXPECT_TRUE(SendKey(QEvent::KeyPress, x11::kLeftSuper));
  EXPECT_EQ(Control<QLineEdit>(kKeyInput)->text(), ToQString(KeyName(kLeftWindows)));
  EXPECT_TRUE(Control<QCheckBox>(kMouseCheck)->isChecked());
  Click(kOk);
  EXPECT_EQ(Record(CatalogueRow(kA)), Assign(AssignmentType::kKey, 0x173));
}

// Each assignment type reopens its own view. A media record shows view 7 with no capture and its
// list at the stored row 5. Stop-macro opens the key view with capture on and the keyboard box
// checked. A key record of 0x172 reopens with mouse checked at list index 1.
TEST_F(KeyDialog, RecordsReopenInTheirViews) {
  SetRecord(CatalogueRow(kA), Assign(AssignmentType::kMedia, 5));
  Open(kButtonA);
  EXPECT_EQ(dialog->ViewType(), 7);
  EXPECT_FALSE(dialog->CaptureInstalled());
  EXPECT_TRUE(Control<QWidget>(kMediaList)->isVisible());
  EXPECT_FALSE(Control<QWidget>(kKeyInput)->isVisible());
  EXPECT_FALSE(Control<QWidget>(kEventList)->isVisible());
  EXPECT_EQ(Control<QListWidget>(kMediaList)->currentRow(), 5);
  EXPECT_TRUE(Control<CPngButton>(kTabMedia)->Chosen());
  EXPECT_FALSE(Control<CPngButton>(kTabKey)->Chosen());
  Click(kCancel);

  SetRecord(CatalogueRow(kA), Assign(AssignmentType::kStopMacro, 0));
  Open(kButtonA);
  EXPECT_EQ(dialog->ViewType(), 5);
  EXPECT_TRUE(dialog->CaptureInstalled());
  EXPECT_TRUE(Control<QWidget>(kKeyInput)->isVisible());
  EXPECT_TRUE(Control<QCheckBox>(kKeyboardCheck)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(kMouseCheck)->isChecked());
  EXPECT_TRUE(Control<CPngButton>(kTabKey)->Chosen());
  Click(kCancel);
  EXPECT_EQ(Record(CatalogueRow(kA)),
            Assign(AssignmentType::kStopMacro, 0));  // Cancel stores nothing

  SetRecord(CatalogueRow(kA), Assign(AssignmentType::kKey, 0x172));
  Open(kButtonA);
  EXPECT_TRUE(Control<QCheckBox>(kMouseCheck)->isChecked());
  EXPECT_EQ(Control<QComboBox>(kMouseList)->currentIndex(), 1);
}

// Clearing the macros first makes G9 open with an empty macro list.
TEST_F(KeyDialog, TheMacroButtonShowsOnlyTheMacroView) {
  {
    std::lock_guard lock(StoreLock());
    store.Macros().clear();
  }
  // G9 opens the macro view alone: the other view tabs and Clear are disabled, and the single-key
  // label is hidden.
  Open(kG9);
  EXPECT_TRUE(dialog->MacroOnly());
  EXPECT_EQ(dialog->ViewType(), 4);
  for (int id : {kTabKey, kTabMedia, kTabFunction, kClear}) {
    EXPECT_FALSE(Control<QWidget>(id)->isEnabled()) << id;
  }
  EXPECT_FALSE(Control<QWidget>(kSingleLabel)->isVisible());
  EXPECT_TRUE(Control<QWidget>(kEventList)->isVisible());
  Click(kOk);  // an empty macro list: the key is left unassigned
  // Record 256 + 8 is G9 in bank A; the fixture maps G button n, counted from 0, to 256 + n + 9 ×
  // bank.
  EXPECT_EQ(Record(256 + 8).type, 0);

  Open(kG9);
  // Two macros are added and the second is selected. Ok then assigns that macro's id with the
  // repeat count 3 as aux, and also stores 3 in the macro itself.
  Click(kMacroAdd);
  Click(kMacroAdd);
  dialog->Macros().SelectItem(1);
  Control<QLineEdit>(kRepeatCount)->setText(QStringLiteral("3"));
  Click(kOk);
  ASSERT_EQ(store.Count(), 2);
  EXPECT_EQ(Record(256 + 8), Assign(AssignmentType::kMacro, store.Macros()[1].macroId, 3));
  EXPECT_EQ(store.Macros()[1].repeatCount, 3);

  host.bank = 1;  // bank B: G9 is record 256 + 17
  Open(kG9);
  Click(kOk);
  // Ok with nothing else changed still writes bank B's G9 record, as type 4 with aux 1.
  EXPECT_EQ(Record(256 + 17).type, 4);
  EXPECT_EQ(Record(256 + 17).aux, 1);
}

// On an unassigned key, Clear stays in view 0 and marks nothing modified, so Ok leaves type 0.
TEST_F(KeyDialog, ClearGivesTheKeyBackItsOwnFunction) {
  Open(kButtonA);  // a key without assignment: Clear changes nothing
  Click(kClear);
  EXPECT_EQ(dialog->ViewType(), 0);
  EXPECT_FALSE(dialog->Modified());
  Click(kOk);
  EXPECT_EQ(Record(CatalogueRow(kA)).type, 0);

  {
    std::lock_guard lock(StoreLock());
    // An empty list makes the macro added next the one at index 0.
    store.Macros() = {};
  }
  Open(kButtonA);
  Click(kTabMacro);
  Click(kMacroAdd);
  Click(kOk);
  const uint16_t id = store.Macros().at(0).macroId;
  EXPECT_EQ(Record(CatalogueRow(kA)), Assign(AssignmentType::kMacro, id, 1));

  // The macro assignment reopens in view 4. Clear returns to the key view with an empty field, and
  // Ok stores type 0 again.
  Open(kButtonA);
  EXPECT_EQ(dialog->ViewType(), 4);
  Click(kClear);
  EXPECT_EQ(dialog->ViewType(), 0);
  EXPECT_TRUE(Control<QWidget>(kKeyInput)->isVisible());
  EXPECT_TRUE(Control<QLineEdit>(kKeyInput)->text().isEmpty());
  Click(kOk);
  EXPECT_EQ(Record(CatalogueRow(kA)).type, 0);
}

TEST_F(KeyDialog, EnterAndEscapeDoNotCloseIt) {
  SetRecord(CatalogueRow(kA), Assign(AssignmentType::kMedia, 1));  // no capture in this view
  Open(kButtonA);
  // A native Enter press and then Qt's Return and Escape events all leave the dialog open, still
  // counted as open once.
  SendKey(QEvent::KeyPress, x11::kEnter);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(dialog.get(), &enter);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(dialog.get(), &escape);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->OpenCount(), 1);
}

TEST_F(KeyDialog, OtherIdsAndTheColourView) {
  // Control id 1016 has no record in the fixture's host, so OpenForKey returns -1.
  EXPECT_EQ(dialog->OpenForKey(1016), -1);  // D1
  host.colourView = true;
  // In the colour view a key button only flips its colour mark, returns 0 and shows no dialog.
  EXPECT_EQ(dialog->OpenForKey(kButtonA), 0);
  EXPECT_EQ(host.flipped, std::vector<int>{kButtonA});
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(KeyDialog, OpensNextToTheKeyButtonByTheRoomAroundIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The dialog is opened once to learn its size, because the expected positions subtract it.
  Open(kButtonA);
  const QSize size = dialog->size();
  dialog->CloseIfOpen();
  const struct {
    const char* where;
    QRect key;
    QPoint expected;
  } cases[] = {
      {"top left", QRect(area.left() + 10, area.top() + 10, 40, 40),
       QPoint(area.left() + 50, area.top() + 50)},
      {"top right", QRect(area.right() - 50, area.top() + 10, 40, 40),
       QPoint(area.right() - 50 - size.width(), area.top() + 50)},
      {"bottom left", QRect(area.left() + 10, area.bottom() - 50, 40, 40),
       QPoint(area.left() + 50, area.bottom() - 50 - size.height())},
      {"bottom right", QRect(area.right() - 50, area.bottom() - 50, 40, 40),
       QPoint(area.right() - 50 - size.width(), area.bottom() - 50 - size.height())},
  };
  // QRect's right() and bottom() are the last pixel inside, so a key at right() − 50 with width 40
  // ends 10 pixels from the edge. The dialog goes below at key top + 40 or above at key top −
  // height, and left of the key at key left − width.
  for (const auto& c : cases) {
    host.buttonRect = c.key;
    Open(kButtonA);
    EXPECT_EQ(dialog->pos(), c.expected) << c.where;
    dialog->CloseIfOpen();
  }
  Open(kG9);  // the macro button: centred
  EXPECT_EQ(dialog->geometry().center().x(), area.center().x());
}

TEST_F(KeyDialog, CloseIfOpenCancels) {
  Open(kButtonA);
  // A captured but unapplied B is dropped by CloseIfOpen, which also removes the capture; a second
  // call on a closed dialog changes nothing.
  SendKey(QEvent::KeyPress, x11::kB);
  dialog->CloseIfOpen();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->OpenCount(), 0);
  EXPECT_EQ(Record(CatalogueRow(kA)).type, 0);
  EXPECT_FALSE(dialog->CaptureInstalled());
  dialog->CloseIfOpen();  // closed: nothing
  EXPECT_EQ(dialog->OpenCount(), 0);
}

TEST_F(KeyDialog, WithTheProfileUnknownNothingIsReadOrWritten) {
  // Snapshot of all records, taken under the store lock.
  std::array<KeyAssignment, kRecordCount> before{};
  {
    std::lock_guard lock(StoreLock());
    std::copy(store.Header()->records.begin(), store.Header()->records.end(), before.begin());
  }
  // With no current profile the dialog opens in view 0, and the capture and Ok that follow must
  // leave every record unchanged.
  link.Values().currentProfile = -1;
  Open(kButtonA);
  EXPECT_EQ(dialog->ViewType(), 0);
  SendKey(QEvent::KeyPress, x11::kB);
  Click(kOk);
  std::lock_guard lock(StoreLock());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), store.Header()->records.begin()));
}

TEST_F(KeyDialog, AHundredMacrosAreTheMost) {
  {
    std::lock_guard lock(StoreLock());
    // Filling the store to kMaxMacros with distinct ids 1 to kMaxMacros makes Add refuse a new
    // macro: the working copies keep that count and one prompt shows the limit of 100.
    store.Macros().assign(kMaxMacros, MacroRecord{});
    for (int i = 0; i < kMaxMacros; ++i) store.Macros()[i].macroId = static_cast<uint16_t>(i + 1);
  }
  Open(kButtonA);
  Click(kTabMacro);
  Click(kMacroAdd);
  EXPECT_EQ(dialog->Macros().WorkingCopies().size(), static_cast<size_t>(kMaxMacros));
  EXPECT_EQ(window.PromptTexts(),
            std::vector<std::u16string>{FormatText(LangText("MACRO_ERR_MAX"), {int64_t{100}})});
}

TEST_F(KeyDialog, TheOnScreenKeyboardButtonStartsTheDesktopsKeyboardOnce) {
  // A stand-in "onboard" that notes its process id and stays running.
  const std::filesystem::path bin = dir / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path started = dir / "started";
  // The script appends its process id to a file and then replaces itself with a 30-second sleep,
  // so one start leaves one running process and one line.
  WriteFile(bin / "onboard", "#!/bin/sh\necho $$ >> '" + started.string() + "'\nexec sleep 30\n");
  std::filesystem::permissions(bin / "onboard", std::filesystem::perms::owner_all);
  // The scope keeps bin first in PATH until the test ends.
  ScopedPath path(bin);

  Open(kButtonA);
  Click(kOnScreenKeyboard);
  // Up to 5 seconds are allowed for the start. A second start is then reported as already running,
  // and the file must hold a single id.
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(started); }, 5000));
  EXPECT_EQ(StartOnScreenKeyboard(), OnScreenKeyboardStart::kAlreadyRunning);
  std::ifstream in(started);
  std::vector<long> pids;
  for (long pid = 0; in >> pid;) pids.push_back(pid);
  // The single process that was started is ended with SIGTERM.
  ASSERT_EQ(pids.size(), 1u);
  ::kill(static_cast<pid_t>(pids[0]), SIGTERM);
}

TEST_F(KeyDialog, WithoutAnOnScreenKeyboardTheButtonSaysSo) {
  std::filesystem::create_directories(dir / "empty");
  // PATH holds only an empty folder, so no keyboard program can be found. StartOnScreenKeyboard is
  // then polled for up to 5 seconds until it reports none installed, which covers a process from
  // another test that has not yet exited.
  ScopedPath path(dir / "empty", true);
  // A keyboard started by another test has ended.
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return StartOnScreenKeyboard() == OnScreenKeyboardStart::kNoneInstalled; }, 5000));
  Open(kButtonA);
  Click(kOnScreenKeyboard);
  EXPECT_EQ(window.PromptTexts(), std::vector<std::u16string>{LangText("COMPOSITE_OSK_NONE")});
  // The text must not be empty, so that the prompt comparison is not between two empty texts.
  EXPECT_NE(LangText("COMPOSITE_OSK_NONE"), u"");
}

// Choosing with the keyboard in the lists of the views (and choosing another macro) is a
// change to apply, as a click is.
TEST_F(KeyDialog, ChoosingWithTheKeyboardInAListEnablesApply) {
  {
    // Two macros with ids 1 and 2, each repeating once, so that Down in the macro list moves from
    // id 1 to id 2.
    std::lock_guard lock(StoreLock());
    store.Macros() = {MacroRecord{}, MacroRecord{}};
    store.Macros()[0].macroId = 1;
    store.Macros()[1].macroId = 2;
    store.Macros()[0].repeatCount = 1;
    store.Macros()[1].repeatCount = 1;
  }
  const struct {
    const char* view;
    KeyAssignment opened;
    int list;
    KeyAssignment stored;
  } cases[] = {
      {"media", Assign(AssignmentType::kMedia, 0), kMediaList, Assign(AssignmentType::kMedia, 1)},
      {"function", Assign(AssignmentType::kKeyboardFunction, 0), kFunctionList,
       Assign(AssignmentType::kKeyboardFunction, 1)},
      {"mouse", Assign(AssignmentType::kKey, MouseChoiceAt(0).key), kMouseList,
       Assign(AssignmentType::kKey, MouseChoiceAt(1).key)},
      {"macro", Assign(AssignmentType::kMacro, 1, 1), kMacroList,
       Assign(AssignmentType::kMacro, 2, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    SetRecord(CatalogueRow(kA), c.opened);
    Open(kButtonA);
    ASSERT_FALSE(dialog->Modified());
    QWidget* list = Control<QWidget>(c.list);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    // An editable combo box takes keys through its line edit, so Down is sent there.
    if (auto* combo = qobject_cast<QComboBox*>(list); combo != nullptr && combo->isEditable()) {
      list = combo->lineEdit();
    }
    // Down moves each list from its first entry to the second. That alone must mark the dialog
    // modified and enable Apply, and Ok stores the second entry.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(dialog->Modified());
    EXPECT_TRUE(Control<QWidget>(kApply)->isEnabled());
    Click(kOk);
    EXPECT_EQ(Record(CatalogueRow(kA)), c.stored);
  }
}

}  // namespace
}  // namespace raderu::test
