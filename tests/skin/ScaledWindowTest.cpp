// A skinned window on a screen of twice the density (QT_SCALE_FACTOR=2): it takes the skin's 2x
// pictures where there are any, keeps its size and shape in logical pixels, and a skin of 1x
// pictures only works as before.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "skin/BaseDialog.h"
#include "skin/SkinPictures.h"

namespace raderu {
namespace {

using test::MaskFromRows;
using test::SaveImage;
using test::SolidImage;
using test::TempDir;
using test::WriteFile;

// Distinct colours show whether a 1x or a 2x picture was drawn.
const QColor kOrdinary(30, 60, 90);
const QColor kDense(200, 120, 40);

class ScaledWindow : public testing::Test {
 protected:
  ScaledWindow() {
    SaveImage(SolidImage(QSize(10, 6), kOrdinary), dir / "bg.bmp");
    // `.` marks pixels left out of the window's shape. Row 0 leaves out its two ends, so (0, 0)
    // falls outside the region and (1, 0) inside.
    SaveImage(MaskFromRows({
                  ".########.",
                  "##########",
                  "##########",
                  "##########",
                  "##########",
                  ".########.",
              }),
              dir / "mask.bmp");
    SaveImage(SolidImage(QSize(40, 40), kOrdinary), dir / "state.bmp");
    // Names the background and the mask under `[SCREEN]`; the state picture is loaded separately
    // through `LoadStatePicture`.
    WriteFile(dir / "Main.ini", "[SCREEN]\nMain=bg.bmp\nMask=mask.bmp\n");
  }
  void AddDenseSet() {
    // Each 2x file has twice the 1x size in both directions and is painted `kDense`.
    SaveImage(SolidImage(QSize(20, 12), kDense), dir / "bg@2x.bmp");
    SaveImage(SolidImage(QSize(80, 80), kDense), dir / "state@2x.bmp");
  }
  // The window as the screen shows it: twice as many pixels each way.
  static QImage Shown(CBaseDialog& dialog) {
    QImage image(dialog.size() * 2, QImage::Format_ARGB32);
    // At ratio 2, logical pixel (5, 3), the middle of the 10 x 6 window, lands on image pixel (10,
    // 6).
    image.setDevicePixelRatio(2);
    image.fill(Qt::magenta);
    dialog.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
  }

  TempDir dir;
};

TEST_F(ScaledWindow, TakesTheDenseSetAndKeepsItsLogicalSizeAndShape) {
  AddDenseSet();
  CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
  // The test only holds when the process runs with the Qt scale factor set to 2.
  ASSERT_DOUBLE_EQ(dialog.devicePixelRatioF(), 2) << "run with QT_SCALE_FACTOR=2";
  ASSERT_EQ(dialog.SkinWindow(), SkinStatus::kOk);
  // The window stays 10 x 6 logical pixels even though `bg@2x` is 20 x 12.
  EXPECT_EQ(dialog.size(), QSize(10, 6));
  EXPECT_DOUBLE_EQ(dialog.Background().devicePixelRatio(), 2);
  EXPECT_FALSE(dialog.WindowRegion().contains(QPoint(0, 0)));
  EXPECT_TRUE(dialog.WindowRegion().contains(QPoint(1, 0)));
  EXPECT_TRUE(dialog.WindowRegion().contains(QPoint(9, 4)));
  const QImage shown = Shown(dialog);
  EXPECT_EQ(shown.pixelColor(10, 6), kDense);

  QPixmap surface;
  ASSERT_EQ(dialog.LoadStatePicture(dir / "state.bmp", surface), SkinStatus::kOk);
  // Twice the 110 x 106 of the 1x surface in the next test. Ratio 2 keeps the same logical size,
  // and (79, 79) is the last pixel of the 80 x 80 dense picture.
  EXPECT_EQ(surface.size(), QSize(220, 212));
  EXPECT_DOUBLE_EQ(surface.devicePixelRatio(), 2);
  EXPECT_EQ(surface.toImage().pixelColor(79, 79), kDense);
}

TEST_F(ScaledWindow, ASkinOfOrdinaryPicturesOnlyWorksAsBefore) {
  CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
  ASSERT_EQ(dialog.SkinWindow(), SkinStatus::kOk);
  EXPECT_EQ(dialog.size(), QSize(10, 6));
  EXPECT_DOUBLE_EQ(dialog.Background().devicePixelRatio(), 1);
  EXPECT_EQ(Shown(dialog).pixelColor(10, 6), kOrdinary);

  QPixmap surface;
  ASSERT_EQ(dialog.LoadStatePicture(dir / "state.bmp", surface), SkinStatus::kOk);
  // Without 2x files the surface keeps its 1x size, and (39, 39) is the last pixel of the 40 x 40
  // picture.
  EXPECT_EQ(surface.size(), QSize(110, 106));
  EXPECT_EQ(surface.toImage().pixelColor(39, 39), kOrdinary);
}

}  // namespace
}  // namespace raderu
