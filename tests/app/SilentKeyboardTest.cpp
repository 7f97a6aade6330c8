// A keyboard that stops answering: every request of the windows waits on the keyboard worker
// while the window keeps answering, and the failure is reported when it comes.
#include <QSignalSpy>

#include "MainWindowFixture.h"
#include "keycodes/KeyCatalogue.h"
#include "lighting/LightingPanel.h"
#include "lighting/ReportRatePanel.h"
#include "profiles/StoreLocks.h"
#include "skin/BitmapSlider.h"

namespace raderu::test {
namespace {

enum class Request { kProfileButton, kLightingSwitch, kSlider, kReportRate, kApply, kProfileMenu };

struct Case {
  const char* name;
  Request request;
};

class SilentKeyboardTest : public MainWindowTest, public testing::WithParamInterface<Case> {
 protected:
  void Ask(Request request) {
    switch (request) {
      case Request::kProfileButton:
        QTest::mouseClick(&Button(main_id::kProfile1 + 1), Qt::LeftButton);
        break;
      case Request::kLightingSwitch:
        QTest::mouseClick(&Button(1167), Qt::LeftButton);
        break;
      case Request::kSlider:
        window->LightingPanel()->OnSliderPosition(1178, 1);  // as the brightness slider reports
        break;
      case Request::kReportRate:
        QTest::mouseClick(window->ReportRatePanel()->ReportButton(2), Qt::LeftButton);
        break;
      case Request::kApply: {
        std::lock_guard lock(StoreLock());
        KeyAssignment& record = session->Store().Block(0)[CatalogueRow(0x01E)];
        record = KeyAssignment{};
        record.type = static_cast<uint16_t>(AssignmentType::kKey);
        record.value = 0x030;
      }
        window->SetModified(true);
        QTest::mouseClick(&Button(main_id::kApply), Qt::LeftButton);
        break;
      case Request::kProfileMenu:
        window->OnCommand(main_id::kProfileItemFirst + 3);  // the third profile
        break;
    }
  }
};

TEST_P(SilentKeyboardTest, TheWindowKeepsAnsweringWhileTheRequestWaits) {
  window->OpenCommand();
  if (GetParam().request == Request::kSlider) {
    QTest::mouseClick(&Button(1167), Qt::LeftButton);  // the sliders live in the lighting view
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Jobs().Busy(); }, kWaitMs));
    ASSERT_TRUE(window->LightingPanel()->IsLightingView());
  }
  keyboard.Requests();
  // From now on no request is answered: every transaction waits out its three attempts.
  ASSERT_EQ(keyboard.InjectFault(ZURAZID_FAULT_NO_ANSWER, 100000, 0), 1);
  QSignalSpy started(&window->Jobs(), &KeyboardJobs::Started);
  const int framesBefore = window->ProgressFramesShown();
  Ask(GetParam().request);
  ASSERT_EQ(started.count(), 1);
  EXPECT_TRUE(window->Jobs().Busy());

  // The window's thread runs on: a queued call comes through and the progress pictures turn
  // while the request still waits for the keyboard.
  bool queuedCallRan = false;
  QMetaObject::invokeMethod(
      window.get(), [&] { queuedCallRan = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return queuedCallRan; }, kWaitMs));
  EXPECT_TRUE(window->Jobs().Busy());
  bool animatedWhileWaiting = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        animatedWhileWaiting =
            window->Jobs().Busy() && window->ProgressFramesShown() >= framesBefore + 2;
        return animatedWhileWaiting || !window->Jobs().Busy();
      },
      60000));
  EXPECT_TRUE(animatedWhileWaiting);
  EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);

  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->Jobs().Busy(); }, 60000));
  EXPECT_NE(window->cursor().shape(), Qt::BusyCursor);
  // The keyboard was asked (and kept silent).
  EXPECT_FALSE(keyboard.Requests().empty());
  if (GetParam().request == Request::kApply) {
    // The failure is reported: the change is still to be applied, Apply stays enabled.
    EXPECT_TRUE(window->IsModified());
    EXPECT_TRUE(Button(main_id::kApply).isEnabled());
  }
  if (GetParam().request == Request::kProfileButton) {
    // The keyboard did not take the profile: its button is not chosen.
    EXPECT_FALSE(Button(main_id::kProfile1 + 1).Chosen());
  }
  keyboard.Reset();  // the remaining faults go
}

INSTANTIATE_TEST_SUITE_P(Requests, SilentKeyboardTest,
                         testing::Values(Case{"ProfileButton", Request::kProfileButton},
                                         Case{"LightingSwitch", Request::kLightingSwitch},
                                         Case{"Slider", Request::kSlider},
                                         Case{"ReportRate", Request::kReportRate},
                                         Case{"Apply", Request::kApply},
                                         Case{"ProfileMenu", Request::kProfileMenu}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace raderu::test
