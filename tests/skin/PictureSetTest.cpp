// Picture sets: a window takes the skin's 2x pictures (name@2x.ext) when its device pixel ratio
// is above 1 and draws them one to one; the 1x files alone keep working at every ratio.
#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "skin/BitmapSlider.h"
#include "skin/PngButton.h"
#include "skin/SkinPictures.h"

namespace raderu {
namespace {

using test::SaveImage;
using test::SolidImage;
using test::TempDir;

TEST(PictureSet, TheDoubleDensityFileSitsBesideThePicture) {
  EXPECT_EQ(DoubleDensityFile("/s/Skins/main_normal.jpg"),
            std::filesystem::path("/s/Skins/main_normal@2x.jpg"));
  EXPECT_EQ(DoubleDensityFile("jdt10.bmp"), std::filesystem::path("jdt10@2x.bmp"));
  EXPECT_EQ(PictureSetScale(1), 1);
  EXPECT_EQ(PictureSetScale(1.005), 1);
  EXPECT_EQ(PictureSetScale(1.25), 2);
  EXPECT_EQ(PictureSetScale(2), 2);
  EXPECT_EQ(PictureSetScale(3), 2);
}

// A 10 x 6 picture, green at 1x and blue at 2x (20 x 12).
class PictureSetFiles : public testing::Test {
 protected:
  PictureSetFiles() {
    SaveImage(SolidImage(QSize(10, 6), Qt::green), dir / "p.bmp");
    SaveImage(SolidImage(QSize(20, 12), Qt::blue), dir / "p@2x.bmp");
    SaveImage(SolidImage(QSize(10, 6), Qt::red), dir / "only1x.bmp");
  }
  TempDir dir;
};

TEST_F(PictureSetFiles, EachRatioTakesItsSet) {
  const struct {
    const char* file;
    qreal ratio;
    QSize pixels;
    qreal pictureRatio;
    QColor colour;
  } cases[] = {
      {"p.bmp", 1, {10, 6}, 1, Qt::green},      {"p.bmp", 2, {20, 12}, 2, Qt::blue},
      {"p.bmp", 3, {20, 12}, 2, Qt::blue},       // Qt scales the 2x set further
      {"p.bmp", 1.5, {15, 9}, 1.5, Qt::blue},    // resampled once to the ratio
      {"p.bmp", 1.25, {13, 8}, 1.25, Qt::blue},  // 12.5 x 7.5 rounded
      {"only1x.bmp", 2, {10, 6}, 1, Qt::red},    // no 2x file: the 1x one, as before
      {"only1x.bmp", 1.5, {10, 6}, 1, Qt::red},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.ratio));
    const QImage image = LoadSkinPicture(dir / c.file, c.ratio);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.pixels);
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), c.pictureRatio);
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), c.colour);
  }
  // The @2x name alone never makes a picture denser: at 1 the 2x file is a 20 x 12 picture.
  EXPECT_DOUBLE_EQ(LoadSkinPicture(dir / "p@2x.bmp", 1).devicePixelRatio(), 1);
}

TEST_F(PictureSetFiles, StateSurfacesOfTheDenseSetHaveTwiceThePixels) {
  const QImage surface = StateSurfaceImage(dir / "p.bmp", QSize(10, 6), 2);
  EXPECT_EQ(surface.size(), QSize(220, 212));
  EXPECT_DOUBLE_EQ(surface.devicePixelRatio(), 2);
  EXPECT_EQ(surface.pixelColor(19, 11), QColor(Qt::blue));
  EXPECT_EQ(surface.pixelColor(20, 12).alpha(), 0);

  const QImage between = StateSurfaceImage(dir / "p.bmp", QSize(10, 6), 1.5);
  EXPECT_EQ(between.size(), QSize(165, 159));
  EXPECT_DOUBLE_EQ(between.devicePixelRatio(), 1.5);

  const QImage ordinary = StateSurfaceImage(dir / "only1x.bmp", QSize(10, 6), 2);
  EXPECT_EQ(ordinary.size(), QSize(110, 106));
  EXPECT_DOUBLE_EQ(ordinary.devicePixelRatio(), 1);
}

// The button's offset is in logical pixels: from a 2x surface it copies the pixels at twice
// its offset, whatever the screen's ratio.
TEST(PictureSetButton, CopiesItsRectangleAtTheSurfacesDensity) {
  // 2x surface of a 40 x 40 window: logical (10, 10)-(19, 19) is red, which at 2x covers
  // pixels (20, 20)-(39, 39); the pixels at (10, 10) taken as they are would be blue.
  QImage surface = SolidImage(QSize(80, 80), Qt::blue);
  for (int y = 20; y < 40; ++y) {
    for (int x = 20; x < 40; ++x) surface.setPixelColor(x, y, Qt::red);
  }
  surface.setDevicePixelRatio(2);
  const QPixmap pixmap = QPixmap::fromImage(surface);
  CPngButton button;
  button.setGeometry(10, 10, 10, 10);
  button.SetPictures(11, 11, pixmap, pixmap, pixmap, pixmap, pixmap, false);
  for (const qreal screen : {1.0, 2.0}) {
    SCOPED_TRACE(screen);
    QImage shown(QSize(10, 10) * screen, QImage::Format_RGB32);
    shown.setDevicePixelRatio(screen);
    shown.fill(Qt::black);
    button.render(&shown);
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::red));
  }
}

TEST(PictureSetSlider, TakesTheLogicalSizeOfADensePicture) {
  QImage picture = SolidImage(QSize(300, 48), Qt::green);
  picture.setDevicePixelRatio(2);
  CBitmapSlider slider;
  slider.SetPicture(QPixmap::fromImage(picture));
  EXPECT_EQ(slider.size(), QSize(150, 24));
}

}  // namespace
}  // namespace raderu
