/*
 * Tests the helpers that put skinned buttons and plain controls at the rectangles named in a
 * BUTTONINFO record. A fixture writes Main.ini into a temp folder, points a CIniFile at it and
 * gives every widget a 200×150 parent. Buttons take the record as their geometry and its position
 * as the offset into their state pictures. Unused or missing records leave a button hidden and
 * disabled at 1,1. Controls either take the whole rectangle or only the position, and an image
 * control takes its picture offset from a second record in another section.
 */
#include "skin/SkinPlacing.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "SkinFixture.h"
#include "skin/PngButton.h"

namespace raderu {
namespace {

using test::SolidPixmap;

class SkinPlacingTest : public testing::Test {
 protected:
  SkinPlacingTest() {
    test::WriteFile(dir / "Main.ini",
                    "[BUTTONINFO]\n"
                    "CONTROL_OK=30,40,20,10\n"
                    "FLIP_0=1,1,20,20\n"
                    "CONTROL_LightStatic=5,6,70,12\n"
                    "LEFT_ARROW=12,14,9,7\n"
                    "[BUTTONINFO2]\n"
                    "UP_ARROW_LEFT1=3,4,9,7\n");
    // The file is written before SetPath, so the skin reads the finished records.
    skin.SetPath(dir / "Main.ini");
    parent.resize(200, 150);
  }
  void Place(CPngButton& button, std::u16string_view key) {
    PlaceSkinButton(button, skin, u"BUTTONINFO", key, normal, over, down, disabled, other);
  }

  test::TempDir dir;
  CIniFile skin;
  QWidget parent;
  // All five state pictures are one red 300×300 pixmap, larger than any record plus its offset, so
  // every rendered pixel lands on red.
  QPixmap normal = SolidPixmap(QSize(300, 300), Qt::red), over = normal, down = normal,
          disabled = normal, other = normal;
};

TEST_F(SkinPlacingTest, ButtonTakesItsRecordAndPictureOffset) {
  CPngButton button(&parent);
  Place(button, u"CONTROL_OK");
  EXPECT_EQ(button.geometry(), QRect(30, 40, 20, 10));
  // The offset equals the record's position, 30,40, so the button shows the part of the picture
  // under its own place.
  EXPECT_EQ(button.PictureOffset(), QPoint(30, 40));
  EXPECT_TRUE(button.isEnabled());
  EXPECT_FALSE(button.isHidden());
  EXPECT_EQ(test::Render(button).pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(SkinPlacingTest, UnusedOrMissingRecordHidesAndDisablesTheButton) {
  for (std::u16string_view key : {u"FLIP_0", u"NO_SUCH_KEY"}) {
    CPngButton button(&parent);
    Place(button, key);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_TRUE(button.isHidden());
    // FLIP_0 is 1,1,20,20, unused by its position, and NO_SUCH_KEY falls back to 1,1,1,1. Both end
    // up hidden and disabled at 1,1.
    EXPECT_EQ(button.pos(), QPoint(1, 1));
  }
  CPngButton missing(&parent);
  Place(missing, u"NO_SUCH_KEY");
  // Only the missing record also takes the fallback 1×1 size.
  EXPECT_EQ(missing.size(), QSize(1, 1));
}

TEST_F(SkinPlacingTest, ControlsMoveWithOrWithoutTheirSize) {
  QLabel label(&parent);
  PlaceControl(label, skin, u"BUTTONINFO", u"CONTROL_LightStatic");
  EXPECT_EQ(label.geometry(), QRect(5, 6, 70, 12));
  PlaceControl(label, skin, u"BUTTONINFO", u"NO_SUCH_KEY");
  EXPECT_EQ(label.geometry(), QRect(1, 1, 1, 1));
  // Unlike a button, a control with a missing record is moved to 1,1,1,1 but stays visible.
  EXPECT_FALSE(label.isHidden());

  QLabel picture(&parent);
  picture.resize(33, 22);
  PlaceControlKeepSize(picture, skin, u"BUTTONINFO", u"CONTROL_OK");
  // Only CONTROL_OK's position 30,40 is taken; the label's own 33×22 size stays.
  EXPECT_EQ(picture.geometry(), QRect(30, 40, 33, 22));
}

TEST_F(SkinPlacingTest, ImageControlTakesItsPictureOffsetFromTheSecondRecord) {
  QImage arrow = test::SolidImage(QSize(300, 300), Qt::blue);
  arrow.setPixelColor(2, 3, Qt::green);  // the second record's (x - 1, y - 1)
  CPngButton button(&parent);
  PlaceImageControl(button, skin, u"BUTTONINFO", u"LEFT_ARROW", u"BUTTONINFO2", u"UP_ARROW_LEFT1",
                    QPixmap::fromImage(arrow));
  EXPECT_EQ(button.geometry(), QRect(12, 14, 9, 7));
  // The offset comes from UP_ARROW_LEFT1's 3,4 in BUTTONINFO2, not from LEFT_ARROW's 12,14.
  EXPECT_EQ(button.PictureOffset(), QPoint(3, 4));
  EXPECT_EQ(test::Render(button).pixelColor(0, 0), QColor(Qt::green));
  button.setDown(true);
  // The pressed state draws from the same arrow picture at the same offset.
  EXPECT_EQ(test::Render(button).pixelColor(0, 0), QColor(Qt::green));
}

}  // namespace
}  // namespace raderu
