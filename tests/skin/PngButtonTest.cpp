/*
 * Tests the picture button, which shows a rectangle copied from one of several one-colour surfaces
 * chosen by its state, and optionally a colour frame, a caption, a tooltip, an accessible name and
 * an after-draw callback. The fixture places a 20 x 12 button at (10, 8) with offset (11, 9) over
 * 80 x 60 surfaces, each painted a different colour. The colour of one middle pixel therefore
 * tells which picture was drawn. Where nothing is drawn, `Render`'s backdrop reads magenta, as the
 * blank-picture and frame cases show.
 */
#include "skin/PngButton.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "SkinFixture.h"

namespace raderu {
namespace {

using test::Render;
using test::SolidPixmap;

// Every look has its own colour, so one pixel identifies the picture that was used.
constexpr QSize kSurface(80, 60);
const QColor kNormal(200, 0, 0), kOver(0, 200, 0), kDown(0, 0, 200), kDisabled(90, 90, 90),
    kChosen(200, 200, 0), kFirst(0, 200, 200), kSecond(120, 0, 120);

// Sends a mouse move straight to the button, so it enters its hover state without being shown and
// without moving a real cursor.
void Hover(CPngButton& button) {
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), button.mapToGlobal(QPointF(3, 3)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&button, &move);
}

class PngButtonTest : public testing::Test {
 protected:
  PngButtonTest() {
    button.setGeometry(10, 8, 20, 12);
    button.SetPictures(11, 9, SolidPixmap(kSurface, kNormal), SolidPixmap(kSurface, kOver),
                       SolidPixmap(kSurface, kDown), SolidPixmap(kSurface, kDisabled),
                       SolidPixmap(kSurface, kChosen));
  }
  // (10, 6) is the middle of the 20 x 12 button.
  QColor Middle() { return Render(button).pixelColor(10, 6); }

  CPngButton button;
};

// Each row turns off the strongest condition of the row above, so the table fixes the order:
// disabled, then second (two pictures with the selector), first (two pictures without it), down,
// over, chosen, normal.
TEST_F(PngButtonTest, PictureFollowsThePrecedenceOfLooks) {
  struct Case {
    bool enabled, twoPictures, selector, down, hover, chosen;
    CPngButton::Look look;
    QColor color;
  };
  const Case cases[] = {
      {false, true, true, true, true, true, CPngButton::Look::kDisabled, kDisabled},
      {true, true, true, true, true, true, CPngButton::Look::kSecond, kSecond},
      {true, true, false, true, true, true, CPngButton::Look::kFirst, kFirst},
      {true, false, false, true, true, true, CPngButton::Look::kDown, kDown},
      {true, false, false, false, true, true, CPngButton::Look::kOver, kOver},
      {true, false, false, false, false, true, CPngButton::Look::kChosen, kChosen},
      {true, false, false, false, false, false, CPngButton::Look::kNormal, kNormal},
  };
  for (const Case& c : cases) {
    // A fresh button for each row keeps the hover or down state of an earlier row from carrying
    // over.
    CPngButton b;
    b.setGeometry(10, 8, 20, 12);
    b.SetPictures(11, 9, SolidPixmap(kSurface, kNormal), SolidPixmap(kSurface, kOver),
                  SolidPixmap(kSurface, kDown), SolidPixmap(kSurface, kDisabled),
                  SolidPixmap(kSurface, kChosen));
    b.SetTwoPictures(SolidPixmap(kSurface, kFirst), SolidPixmap(kSurface, kSecond), c.twoPictures,
                     c.selector);
    b.setEnabled(c.enabled);
    b.setDown(c.down);
    if (c.hover) Hover(b);
    b.SetChosen(c.chosen);
    EXPECT_EQ(b.CurrentLook(), c.look) << static_cast<int>(c.look);
    EXPECT_EQ(Render(b).pixelColor(10, 6), c.color) << static_cast<int>(c.look);
  }
}

TEST_F(PngButtonTest, CopiesItsRectangleFromOneBeforeTheOffset) {
  QImage surface = test::SolidImage(kSurface, kNormal);
  // Offset (11, 9) minus one gives (10, 8), the surface pixel that must land at the button's (0,
  // 0). The bottom-right mark at (10 + 20 - 1, 8 + 12 - 1) must land at (19, 11).
  surface.setPixelColor(10, 8, Qt::white);   // (x - 1, y - 1): the button's top-left
  surface.setPixelColor(29, 19, Qt::black);  // its bottom-right
  const QPixmap pixmap = QPixmap::fromImage(surface);
  button.SetPictures(11, 9, pixmap, pixmap, pixmap, pixmap, pixmap);
  const QImage shown = Render(button);
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(19, 11), QColor(Qt::black));
  // Between the two marks the plain colour shows, so each mark lands as exactly one pixel.
  EXPECT_EQ(shown.pixelColor(1, 1), kNormal);
}

TEST_F(PngButtonTest, MissingPictureLeavesTheButtonBlank) {
  // With null pixmaps nothing is drawn, and the magenta backdrop shows in the middle.
  button.SetPictures(11, 9, QPixmap(), QPixmap(), QPixmap(), QPixmap(), QPixmap());
  EXPECT_EQ(Middle(), QColor(Qt::magenta));
}

TEST_F(PngButtonTest, ColourFrameReplacesThePictureAndGoesAway) {
  button.SetColorFrame(QColor(0, 255, 0), 150, true);
  // An intensity of 150 reads back as 100, so values above 100 are clamped.
  EXPECT_EQ(button.ColorFrameIntensity(), 100);
  QImage framed = Render(button);
  // A 2-pixel outline on (1, 1)-(w - 1, h - 1), nothing inside: the backdrop shows.
  EXPECT_EQ(framed.pixelColor(1, 6), QColor(0, 255, 0));
  EXPECT_EQ(framed.pixelColor(10, 1), QColor(0, 255, 0));
  EXPECT_EQ(framed.pixelColor(19, 6), QColor(0, 255, 0));
  EXPECT_EQ(framed.pixelColor(10, 11), QColor(0, 255, 0));
  EXPECT_EQ(framed.pixelColor(10, 6), QColor(Qt::magenta));
  EXPECT_EQ(framed.pixelColor(4, 4), QColor(Qt::magenta));

  // Turning the frame off keeps the intensity of 50 but brings the picture back, both on the
  // outline and inside it.
  button.SetColorFrame(QColor(0, 0, 0), 50, false);
  EXPECT_EQ(button.ColorFrameIntensity(), 50);
  const QImage plain = Render(button);
  EXPECT_EQ(plain.pixelColor(1, 6), kNormal);
  EXPECT_EQ(plain.pixelColor(10, 6), kNormal);
}

int CountPixels(const QImage& image, QColor color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color ? 1 : 0;
  }
  return n;
}

// White pictures make the pure blue or red caption pixels easy to count.
TEST_F(PngButtonTest, CaptionTakesTheColourOfTheLookAndOnlyWhenOn) {
  button.setGeometry(0, 0, 60, 40);
  button.SetPictures(1, 1, SolidPixmap(kSurface, Qt::white), SolidPixmap(kSurface, Qt::white),
                     SolidPixmap(kSurface, Qt::white), SolidPixmap(kSurface, Qt::white),
                     SolidPixmap(kSurface, Qt::white));
  button.SetCaption(QStringLiteral("WM"));
  ButtonTextColors colors;
  colors.normal = QColor(0, 0, 255);
  colors.disabled = QColor(255, 0, 0);
  button.SetTextStyle(false, 20, QStringLiteral("DejaVu Sans"), colors);
  // With the first `SetTextStyle` argument false, no pixel has the caption colour: the caption is
  // not drawn.
  EXPECT_EQ(CountPixels(Render(button), colors.normal), 0);

  button.SetTextStyle(true, 20, QStringLiteral("DejaVu Sans"), colors);
  button.SetEscapement(0, true);
  EXPECT_GT(CountPixels(Render(button), colors.normal), 0);
  // Disabled, the caption switches to `colors.disabled` and no pixel keeps the normal colour.
  button.setEnabled(false);
  const QImage disabled = Render(button);
  EXPECT_EQ(CountPixels(disabled, colors.normal), 0);
  EXPECT_GT(CountPixels(disabled, colors.disabled), 0);
}

TEST_F(PngButtonTest, TooltipAppearsAfterTheDelayWhileHovering) {
  button.SetTooltipText(QStringLiteral("Close"));
  button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  // `mouseMove` places the real cursor for the tooltip, while `Hover` sets the button's own hover
  // state.
  QTest::mouseMove(&button, QPoint(5, 5));
  Hover(button);
  EXPECT_TRUE(button.Hovering());
  // The tooltip is not visible at once; it only appears within the 3000 ms wait.
  EXPECT_FALSE(QToolTip::isVisible());
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
  EXPECT_EQ(QToolTip::text(), QStringLiteral("Close"));

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&button, &leave);
  EXPECT_FALSE(button.Hovering());
  // Hides the tooltip so it does not carry over into later tests.
  QToolTip::hideText();
}

TEST_F(PngButtonTest, DoubleClickCountsAsASecondPress) {
  QSignalSpy clicks(&button, &QAbstractButton::clicked);
  button.show();
  QTest::mousePress(&button, Qt::LeftButton);
  QTest::mouseRelease(&button, Qt::LeftButton);
  // After the double click the button is down, and the release that follows gives the second
  // click, for two in all.
  QTest::mouseDClick(&button, Qt::LeftButton);
  EXPECT_TRUE(button.isDown());
  QTest::mouseRelease(&button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 2);
}

TEST_F(PngButtonTest, AccessibleNameComesFromCaptionOrTooltip) {
  button.SetTooltipText(QStringLiteral("Minimise"));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
  ASSERT_NE(iface, nullptr);
  // With no caption set, the name comes from the tooltip; once a caption is set, the same
  // interface reports the caption.
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Minimise"));
  button.SetCaption(QStringLiteral("Apply"));
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Apply"));
}

TEST_F(PngButtonTest, AfterDrawIsToldWhetherTheNormalPictureWasUsed) {
  std::vector<bool> calls;
  button.SetAfterDraw([&](CPngButton& b, bool usedNormal) {
    EXPECT_EQ(&b, &button);
    // `usedNormal` is true for the normal look and false once the chosen look is drawn.
    calls.push_back(usedNormal);
  });
  Render(button);
  button.SetChosen(true);
  Render(button);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace raderu
