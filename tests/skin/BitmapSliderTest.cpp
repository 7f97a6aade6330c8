/*
 * Tests CBitmapSlider, a slider whose look is one picture, together with the pure formulas it uses
 * for pixels, positions and wheel steps. SetPicture sizes the widget. Keys, mouse and wheel change
 * the position and emit positionNotified with the control id and the new position; SetPosition and
 * SetRange change it silently. The wheel acts only after a click has engaged the slider, until the
 * pointer leaves. PostSliderNotifications forwards each notification to a MainWindowLink as a
 * posted message.
 */
#include "skin/BitmapSlider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <vector>

#include "SkinFixture.h"
#include "platform/MainWindowLink.h"
#include "skin/ControlId.h"

namespace raderu {
namespace {

// Pixel = (position - minimum) * extent / range, truncated: 3 of 0..4 over 90 gives 67.5, so 67; a
// zero range gives 0.
TEST(SliderFormulas, PixelOfPosition) {
  struct Case {
    int position, minimum, maximum, extent, pixel;
  };
  const Case cases[] = {
      {0, 0, 4, 100, 0}, {1, 0, 4, 100, 25},   {4, 0, 4, 100, 100},
      {3, 0, 4, 90, 67}, {15, 10, 20, 50, 25}, {2, 2, 2, 100, 0},  // zero range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SliderPixelOfPosition(c.position, c.minimum, c.maximum, c.extent), c.pixel)
        << c.position << " of " << c.minimum << ".." << c.maximum;
  }
}

TEST(SliderFormulas, PositionOfPixel) {
  struct Case {
    int pixel, minimum, maximum, extent;
    bool vertical;
    int position;
  };
  // Traced: (15 + 10) / 100 * 4 = 1.0 gives 1, (14 + 10) / 100 * 4 = 0.96 gives 0, and 10 + (40 +
  // 10) / 100 * 10 = 15.
  const Case cases[] = {
      // Horizontal: minimum + (x + 10) / width * range, truncated.
      {0, 0, 4, 100, false, 0},
      {14, 0, 4, 100, false, 0},
      {15, 0, 4, 100, false, 1},
      {89, 0, 4, 100, false, 3},
      {90, 0, 4, 100, false, 4},
      {-30, 0, 4, 100, false, 0},  // -0.8 truncates towards zero
      {40, 10, 20, 100, false, 15},
      // Vertical: minimum + y / height * range.
      {24, 0, 4, 100, true, 0},
      {25, 0, 4, 100, true, 1},
      {99, 0, 4, 100, true, 3},
      // No extent: the minimum.
      {5, 3, 9, 0, false, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SliderPositionOfPixel(c.pixel, c.minimum, c.maximum, c.extent, c.vertical),
              c.position)
        << c.pixel << (c.vertical ? " vertical" : " horizontal");
  }
}

TEST(SliderFormulas, WheelSteps) {
  struct Case {
    int delta, step;
  };
  // A positive delta of at least 120 steps towards the minimum, any negative delta steps towards
  // the maximum, and a smaller positive delta gives no step.
  const Case cases[] = {{120, -1},  {240, -1}, {-120, +1}, {-1, +1},
                        {-360, +1}, {119, 0},  {60, 0},    {1, 0}};
  for (const Case& c : cases) EXPECT_EQ(SliderWheelStep(c.delta), c.step) << c.delta;
}

class BitmapSliderTest : public testing::Test {
 protected:
  // The id 1178 is carried by every notification, and Notified checks it; a page step of 10
  // exceeds the range of 4, so the page keys reach the ends.
  BitmapSliderTest() {
    SetControlId(&slider, 1178);
    slider.SetPicture(test::SolidPixmap(QSize(100, 20), Qt::darkGreen));
    slider.SetRange(0, 4);
    slider.SetPageStep(10);
  }
  std::vector<int> Notified() const {
    std::vector<int> positions;
    for (const QList<QVariant>& args : spy) {
      EXPECT_EQ(args.at(0).toInt(), 1178);
      positions.push_back(args.at(1).toInt());
    }
    return positions;
  }
  // A vertical wheel event at the slider's centre, sent straight to it rather than through the
  // window system.
  void Wheel(int delta) {
    QWheelEvent wheel(QPointF(50, 10), slider.mapToGlobal(QPointF(50, 10)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &wheel);
  }

  CBitmapSlider slider;
  // Declared after the slider, so the spy is built once the slider exists.
  QSignalSpy spy{&slider, &CBitmapSlider::positionNotified};
};

TEST_F(BitmapSliderTest, TakesTheSizeOfItsPictureAndClampsPositions) {
  EXPECT_EQ(slider.size(), QSize(100, 20));
  // ShowPicture changes what is drawn, not the widget's size.
  slider.ShowPicture(test::SolidPixmap(QSize(30, 30), Qt::red));
  EXPECT_EQ(slider.size(), QSize(100, 20));
  slider.SetPosition(9);
  EXPECT_EQ(slider.Position(), 4);
  slider.SetPosition(-3);
  EXPECT_EQ(slider.Position(), 0);
  slider.SetPosition(3);
  // Narrowing the range clamps the current 3 to the new maximum of 2.
  slider.SetRange(0, 2);
  EXPECT_EQ(slider.Position(), 2);
  EXPECT_TRUE(spy.isEmpty());  // the program's own settings are not notified
}

TEST_F(BitmapSliderTest, KeysMoveAndAlwaysNotify) {
  struct Case {
    int start;
    Qt::Key key;
    int position;
  };
  // End and Home go to the ends, Right and Down add 1, Left and Up subtract 1, and the page keys
  // move by 10, clamped; a key notifies even when the position stays, as with End at 4.
  const Case cases[] = {
      {2, Qt::Key_End, 4},   {4, Qt::Key_End, 4},  {2, Qt::Key_Home, 0},     {0, Qt::Key_Home, 0},
      {2, Qt::Key_Right, 3}, {2, Qt::Key_Down, 3}, {4, Qt::Key_Right, 4},    {2, Qt::Key_Left, 1},
      {2, Qt::Key_Up, 1},    {0, Qt::Key_Left, 0}, {2, Qt::Key_PageDown, 4}, {2, Qt::Key_PageUp, 0},
  };
  for (const Case& c : cases) {
    slider.SetPosition(c.start);
    spy.clear();
    QTest::keyClick(&slider, c.key);
    EXPECT_EQ(slider.Position(), c.position) << c.start << " key " << c.key;
    EXPECT_EQ(Notified(), std::vector<int>{c.position}) << c.start << " key " << c.key;
  }
}

TEST_F(BitmapSliderTest, MousePressDragAndRelease) {
  slider.SetPosition(0);
  QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(40, 10));  // (40 + 10) / 100 * 4 = 2
  EXPECT_EQ(slider.Position(), 2);
  EXPECT_TRUE(slider.Dragging());
  EXPECT_TRUE(slider.Engaged());
  QTest::mouseMove(&slider, QPoint(45, 10));   // still 2: no notification
  QTest::mouseMove(&slider, QPoint(95, 10));   // 4
  QTest::mouseMove(&slider, QPoint(300, 10));  // beyond the end: stays 4
  QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_FALSE(slider.Dragging());
  EXPECT_EQ(Notified(), (std::vector<int>{2, 4, 4}));  // the release always notifies
}

TEST_F(BitmapSliderTest, WheelOnlyFromAClickUntilThePointerLeaves) {
  slider.SetPosition(2);
  Wheel(-120);
  EXPECT_EQ(slider.Position(), 2);
  EXPECT_TRUE(spy.isEmpty());

  QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(40, 10));
  spy.clear();
  // The click at x 40 sets 2; then 120 gives 1, -120 gives 2, -30 gives 3, 30 keeps 3 but still
  // notifies, and 360 gives 2, one step however large the delta.
  Wheel(120);   // away from the user: towards the minimum
  Wheel(-120);  // towards the user: towards the maximum
  Wheel(-30);
  Wheel(30);  // too small to move, still notified
  Wheel(360);
  EXPECT_EQ(Notified(), (std::vector<int>{1, 2, 3, 3, 2}));

  // Leaving disengages the slider, so the wheel is ignored again.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&slider, &leave);
  EXPECT_FALSE(slider.Engaged());
  spy.clear();
  Wheel(120);
  EXPECT_EQ(slider.Position(), 2);
  EXPECT_TRUE(spy.isEmpty());
}

TEST_F(BitmapSliderTest, DisabledSliderIgnoresTheUser) {
  slider.SetPosition(1);
  slider.setEnabled(false);
  // Enabled, this click would give (90 + 10) / 100 * 4 = 4, and End would also give 4.
  QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(90, 10));
  QTest::keyClick(&slider, Qt::Key_End);
  EXPECT_EQ(slider.Position(), 1);
  EXPECT_TRUE(spy.isEmpty());
}

TEST_F(BitmapSliderTest, PaintsItsPictureAndTheFocusFrameOnlyWhenEngaged) {
  const QImage idle = test::Render(slider);
  EXPECT_EQ(idle.pixelColor(0, 0), QColor(Qt::darkGreen));
  EXPECT_EQ(idle.pixelColor(50, 10), QColor(Qt::darkGreen));
  QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(40, 10));
  const QImage engaged = test::Render(slider);
  EXPECT_EQ(engaged.pixelColor(50, 10), QColor(Qt::darkGreen));
  int changed = 0;
  // Counts top-row pixels that differ from the picture, which is where the dotted frame is drawn.
  for (int x = 0; x < 100; ++x) changed += engaged.pixelColor(x, 0) != QColor(Qt::darkGreen);
  EXPECT_GT(changed, 20);  // the dotted focus frame
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&slider, &leave);
  // Once the pointer leaves, the frame is gone and the slider renders exactly as it did before the
  // click.
  EXPECT_EQ(test::Render(slider), idle);
}

class RecordingLink : public MainWindowLink {
 public:
  intptr_t Send(uint32_t message, uint32_t wParam, intptr_t lParam) override {
    sent.push_back({message, wParam, lParam});
    return 0;
  }
  void Post(uint32_t message, uint32_t wParam, intptr_t lParam) override {
    posted.push_back({message, wParam, lParam});
  }
  struct Message {
    uint32_t message;
    uint32_t wParam;
    intptr_t lParam;
  };
  std::vector<Message> sent, posted;
};

TEST_F(BitmapSliderTest, NotificationsReachTheMainWindowAsPostedMessages) {
  RecordingLink link;
  PostSliderNotifications(slider, link);
  // SetPosition notifies nothing, so only the End key posts, giving exactly one message.
  slider.SetPosition(3);
  QTest::keyClick(&slider, Qt::Key_End);
  ASSERT_EQ(link.posted.size(), 1u);
  // The posted message carries the control id in wParam and the new position, 4, in lParam; Send
  // is never used.
  EXPECT_EQ(link.posted[0].message, 0x28D1u);
  EXPECT_EQ(link.posted[0].wParam, 1178u);
  EXPECT_EQ(link.posted[0].lParam, 4);
  EXPECT_TRUE(link.sent.empty());
}

}  // namespace
}  // namespace raderu
