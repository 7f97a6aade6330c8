// The report-rate buttons and lock indicators on a window with the generated skin, writing
// through the lighting model to the virtual keyboard.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <memory>

#include "LightingFixture.h"
#include "lighting/ReportRatePanel.h"
#include "platform/ExeFolder.h"
#include "skin/ColorStatic.h"
#include "skin/PngButton.h"

namespace raderu::test {
namespace {

using Strings = std::vector<std::string>;

// Lock states the test sets, and how often they were read.
class FedLockLeds : public LockLedSource {
 public:
  // Each read is counted, so tests can tell when the indicators read the lights: never before the
  // window is shown, once on showing, then again on each poll or reported change.
  LockLedStates ReadLockLeds() override {
    ++reads;
    return states;
  }
  LockLedStates states;
  int reads = 0;
};

// A source that reports its changes, as the X server does.
class ReportingLockLeds : public FedLockLeds {
 public:
  // The callback is kept so the test can call it to stand for a change report. Returning true is
  // what lets the indicators follow reports instead of polling (Polling() is false further down,
  // while the plain fed source leads to polling).
  bool WatchChanges(std::function<void()> changed) override {
    this->changed = std::move(changed);
    return true;
  }
  std::function<void()> changed;
};

class ReportRatePanelTest : public LightingTest {
 protected:
  // The same caption text is written for three language files, so the caption reads "Report rate"
  // whichever of them is picked. The window is sized to the skin's background picture, and the
  // state surfaces are loaded at that size; the ASSERT stops the test before a panel is built on a
  // skin that failed to load.
  void SetUp() override {
    LightingTest::SetUp();
    WriteFile(Paths().exeFolder / "Lang0409.ini", "[LIGHT]\nUsb=Report rate\n");
    WriteFile(Paths().exeFolder / "Lang0804.ini", "[LIGHT]\nUsb=Report rate\n");
    WriteFile(Paths().exeFolder / "Lang0404.ini", "[LIGHT]\nUsb=Report rate\n");
    const std::filesystem::path skins = ExecutableFolder() / "Skins";
    const QSize size = LoadSkinPicture(skins / "main_back.jpg").size();
    ASSERT_EQ(LoadStateSurfaces(skins, "main", size, surfaces), SkinStatus::kOk);
    window.resize(size);
    panel = std::make_unique<CReportRatePanel>(window, lighting, skin, surfaces, &leds);
  }
  // The panel is destroyed before the base fixture tears down, so it never outlives what that
  // teardown releases.
  void TearDown() override {
    panel.reset();
    LightingTest::TearDown();
  }

  // The chosen state of the four report-rate buttons, in button order.
  std::vector<bool> Chosen() const {
    std::vector<bool> chosen;
    for (int i = 0; i < 4; ++i) chosen.push_back(panel->ReportButton(i)->Chosen());
    return chosen;
  }
  CPngButton& Lock(int id) { return *panel->LockIndicators().Indicator(id); }

  CIniFile skin{ExecutableFolder() / "Skins" / "Main.ini"};
  StateSurfaces surfaces;
  FedLockLeds leds;
  QDialog window;
  std::unique_ptr<CReportRatePanel> panel;
};

// The first Sent() drains what choosing the profile wrote, so only the click's writes are
// compared. Button index 2 writes the value 2 to address 57 between the "1" and "2" markers. The
// read-back test looks at byte 15, and 57 is 15 + 42, the same step between profiles that the
// linked-colour test uses for byte 9.
TEST_F(ReportRatePanelTest, Report3OnProfile1WritesByte2AtAddress57EveryClick) {
  ASSERT_TRUE(lighting.SetEditedProfile(1));
  Sent();
  panel->ReportButton(2)->click();
  EXPECT_EQ(Sent(), (Strings{"1", "6:57=2", "2"}));
  EXPECT_EQ(Chosen(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(SettingsBytes(57, 1), (std::vector<uint8_t>{2}));

  panel->ReportButton(2)->click();  // already chosen: written again
  EXPECT_EQ(Sent(), (Strings{"1", "6:57=2", "2"}));
  EXPECT_EQ(Chosen(), (std::vector<bool>{false, false, true, false}));
}

// Before any read-back the first button is chosen. The settings byte 1 chooses the second button,
// and the byte 9 chooses the fourth.
TEST_F(ReportRatePanelTest, AReadBackShowsTheKeyboardsRateAndNineChoosesTheFourth) {
  EXPECT_EQ(Chosen(), (std::vector<bool>{true, false, false, false}));
  SetSettingsBytes(15, {1});
  ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);
  panel->RefreshReportRate();
  EXPECT_EQ(Chosen(), (std::vector<bool>{false, true, false, false}));

  SetSettingsBytes(15, {9});
  ASSERT_EQ(lighting.LoadLightingFromDevice(), 0);
  panel->RefreshReportRate();
  EXPECT_EQ(Chosen(), (std::vector<bool>{false, false, false, true}));
}

// Each control must be shown, wider than one pixel and given an accessible name. There are eight
// controls in all: the caption, four rate buttons and three lock indicators, and the indicators
// are disabled.
TEST_F(ReportRatePanelTest, ControlsArePlacedAndNamed) {
  EXPECT_EQ(panel->Caption()->text(), u"Report rate");
  for (const auto& [id, control] : panel->Controls()) {
    EXPECT_FALSE(control->isHidden()) << id;
    EXPECT_GT(control->width(), 1) << id;
    EXPECT_FALSE(control->accessibleName().isEmpty()) << id;
  }
  EXPECT_EQ(panel->Controls().size(), 1u + 4u + 3u);
  EXPECT_FALSE(Lock(kCapsIndicatorId).isEnabled());
}

// The fed source never reports changes, so showing the window starts polling. The qWaitFor gives
// the poll up to five seconds to pick up the new states.
TEST_F(ReportRatePanelTest, LockIndicatorsFollowTheLightsOnlyWhileTheWindowIsVisible) {
  EXPECT_FALSE(panel->LockIndicators().Following());
  EXPECT_FALSE(panel->LockIndicators().Polling());
  EXPECT_EQ(leds.reads, 0);

  leds.states = {true, false, false};
  window.show();
  EXPECT_TRUE(panel->LockIndicators().Following());
  EXPECT_TRUE(panel->LockIndicators().Polling());  // the source reports no changes
  EXPECT_TRUE(Lock(kCapsIndicatorId).Chosen());    // read at once when shown
  EXPECT_FALSE(Lock(kNumIndicatorId).Chosen());

  leds.states = {false, true, true};
  ASSERT_TRUE(QTest::qWaitFor([&] { return Lock(kNumIndicatorId).Chosen(); }, 5000));
  EXPECT_FALSE(Lock(kCapsIndicatorId).Chosen());
  EXPECT_TRUE(Lock(kScrollIndicatorId).Chosen());

  // A lit indicator is drawn from the over picture although it is disabled.
  const QRect r = Lock(kNumIndicatorId).geometry().translated(-1, -1);
  // The lit indicator's image must equal the over surface cut out at its geometry shifted one
  // pixel up and left, while the dark one must match the normal surface.
  const QImage lit = Lock(kNumIndicatorId).grab().toImage();
  EXPECT_EQ(lit, surfaces.over.copy(r).toImage().convertToFormat(lit.format()));
  const QRect c = Lock(kCapsIndicatorId).geometry().translated(-1, -1);
  const QImage dark = Lock(kCapsIndicatorId).grab().toImage();
  EXPECT_EQ(dark, surfaces.normal.copy(c).toImage().convertToFormat(dark.format()));

  window.hide();
  EXPECT_FALSE(panel->LockIndicators().Following());
  EXPECT_FALSE(panel->LockIndicators().Polling());
}

// The indicators are built on their own dialog with a source that reports changes, so showing the
// dialog reads once and does not poll. A report counts as a read only while the dialog is shown,
// and destroying the indicators must leave the source's callback empty.
TEST_F(ReportRatePanelTest, AReportingSourceIsReadOnItsChangesOnlyWhileTheWindowIsVisible) {
  ReportingLockLeds reporting;
  QDialog other;
  auto indicators = std::make_unique<CLockIndicators>(other, skin, surfaces, &reporting);
  ASSERT_TRUE(reporting.changed);
  other.show();
  EXPECT_TRUE(indicators->Following());
  EXPECT_FALSE(indicators->Polling());
  EXPECT_EQ(reporting.reads, 1);

  reporting.states = {false, false, true};
  reporting.changed();
  EXPECT_EQ(reporting.reads, 2);
  EXPECT_TRUE(indicators->Indicator(kScrollIndicatorId)->Chosen());

  other.hide();
  reporting.changed();
  EXPECT_EQ(reporting.reads, 2);

  indicators.reset();
  EXPECT_FALSE(reporting.changed);  // the indicators stopped the reports
}

}  // namespace
}  // namespace raderu::test
