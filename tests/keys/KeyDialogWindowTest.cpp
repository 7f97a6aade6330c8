// The key setting dialog opened from the real main window's keyboard panel, against the
// virtual keyboard: a click on a key button runs the dialog modally; what the dialog stores
// the main window's Apply writes to the keyboard.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "../app/MainWindowFixture.h"
#include "app/KeyDialogLink.h"
#include "keys/CompositeDialog.h"
#include "keys/CompositeIds.h"
#include "keys/MacroEventModel.h"
#include "keys/MacroPanel.h"
#include "macros/MacroArea.h"
#include "skin/PngButton.h"

namespace raderu::test {
namespace {

using namespace composite;

constexpr int kButtonA = 1058, kG1 = 1000;
// X11 key codes of A and B: their evdev codes 30 and 48 plus 8.
constexpr uint32_t kX11A = 30 + 8, kX11B = 48 + 8;

class KeyDialogInMainWindow : public MainWindowTest {
 protected:
  // The link between the main window and the dialog is built after the main window's setup and
  // destroyed before its teardown.
  void SetUp() override {
    MainWindowTest::SetUp();
    link = std::make_unique<CKeyDialogLink>(*window, *session);
  }
  void TearDown() override {
    link.reset();
    MainWindowTest::TearDown();
  }

  Raderu_DlgComposite& Dialog() { return link->Dialog(); }
  void Key(QEvent::Type type, uint32_t keycode, uint32_t stamp) {
    QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, keycode, 0, 0);
    event.setTimestamp(stamp);
    QCoreApplication::sendEvent(&Dialog(), &event);
  }
  void Press(int id) { Dialog().ControlAs<QAbstractButton>(id)->click(); }
  // Clicks a panel button; `whileOpen` runs inside the dialog's modal run.
  void ClickKeyButton(int id, std::function<void()> whileOpen) {
    // The zero timer fires only once the click's modal run processes events, so the lambda sees
    // the dialog shown. After click() returns, that run has ended, and the dialog must be closed.
    bool ran = false;
    QTimer::singleShot(0, &Dialog(), [&] {
      ran = Dialog().isVisible();
      whileOpen();
    });
    Button(id).click();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Dialog().IsOpen());
  }
  // Each profile's key map is 378 bytes, 126 three-byte entries, found at profile × 378 in the key
  // map area.
  std::vector<uint8_t> KeyMap(int profile) {
    return keyboard.Area(ZURAZID_AREA_KEY_MAPS, static_cast<uint32_t>(profile) * 378, 378);
  }

  std::unique_ptr<CKeyDialogLink> link;
};

TEST_F(KeyDialogInMainWindow, OpenOnAPressBOkApplyAndTheKeyboardsAKeySendsB) {
  // The default map is the baseline; profile 0 is the one compared after Apply.
  const std::vector<uint8_t> defaults = keyboard.Area(ZURAZID_AREA_DEFAULT_KEY_MAP, 0, 378);
  ClickKeyButton(kButtonA, [&] {
    EXPECT_EQ(Dialog().RecordIndex(), CatalogueRow(0x1E));
    Key(QEvent::KeyPress, kX11B, 100);
    Key(QEvent::KeyRelease, kX11B, 150);
    Press(kOk);
  });
  // Ok marks the main window modified, chooses the button and puts B in its tooltip before
  // anything reaches the keyboard.
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(Button(kButtonA).Chosen());
  EXPECT_NE(Button(kButtonA).TooltipText().indexOf(QStringLiteral("B")), -1);
  ApplyAndWait();
  EXPECT_FALSE(window->IsModified());

  std::vector<uint8_t> expected = defaults;
  // Every entry holding A's default content gets B's code as its last byte; the assertion after
  // the loop makes sure at least one entry did.
  for (size_t i = 0; i + 2 < defaults.size(); i += 3) {
    if (defaults[i] == 2 && defaults[i + 1] == 2 && defaults[i + 2] == 0x04) {
      expected[i + 2] = 0x05;  // A sends B's code
    }
  }
  ASSERT_NE(expected, defaults);
  EXPECT_EQ(KeyMap(0), expected);
}

TEST_F(KeyDialogInMainWindow, ARecordedMacroOnG1ReachesTheKeyboard) {
  std::vector<MacroEvent> recorded;
  ClickKeyButton(kG1, [&] {
    Press(kTabMacro);
    Press(kMacroAdd);
    if (!Dialog().Macros().DelayOption()) Press(kDelayOption);
    Press(kRecord);
    // Stamps 1000, 1090, 1500 and 1520 give delays of 90, 410 and 20 to each next event, checked
    // after Apply.
    Key(QEvent::KeyPress, kX11A, 1000);
    Key(QEvent::KeyRelease, kX11A, 1090);
    Key(QEvent::KeyPress, kX11B, 1500);
    Key(QEvent::KeyRelease, kX11B, 1520);
    Press(kRecord);
    recorded = Dialog().Macros().Events()->Rows();
    Press(kOk);
  });
  ASSERT_EQ(recorded.size(), 4u);
  ApplyAndWait();

  // Bytes 2 and 3 of the header give the macro area's size, low byte first, for the full read.
  const std::vector<uint8_t> header = keyboard.Area(ZURAZID_AREA_MACROS, 0, 16);
  const MacroList macros =
      DecodeMacroArea(keyboard.Area(ZURAZID_AREA_MACROS, 0, header[2] | header[3] << 8));
  ASSERT_EQ(macros.size(), 1u);
  EXPECT_EQ(std::vector<MacroEvent>(macros[0].events, macros[0].events + macros[0].eventCount),
            recorded);
  EXPECT_EQ(recorded[0].delayMs, 90u);
  EXPECT_EQ(recorded[1].delayMs, 410u);
  EXPECT_EQ(recorded[2].delayMs, 20u);
  EXPECT_TRUE(Button(kG1).Chosen());
}

TEST_F(KeyDialogInMainWindow, TheMacroButtonOpensTheMacroViewOfG9) {
  // Control 1007 is the macro button. It opens record 256 + 8, G9 in bank A, in the macro-only
  // view 4, and after Ok the G9 button 1143 is the one chosen.
  ClickKeyButton(1007, [&] {
    EXPECT_TRUE(Dialog().MacroOnly());
    EXPECT_EQ(Dialog().RecordIndex(), 256 + 8);
    EXPECT_EQ(Dialog().ViewType(), 4);
    Press(kMacroAdd);
    Press(kOk);
  });
  EXPECT_TRUE(window->IsModified());
  EXPECT_TRUE(Button(1143).Chosen());
}

TEST_F(KeyDialogInMainWindow, DetachClosesTheOpenDialog) {
  ClickKeyButton(kButtonA, [&] {
    // Detaching the keyboard during the modal run must close the dialog within kWaitMs, which ends
    // the run.
    keyboard.Detach();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Dialog().IsOpen(); }, kWaitMs));
  });
  EXPECT_FALSE(Dialog().isVisible());
}

}  // namespace
}  // namespace raderu::test
