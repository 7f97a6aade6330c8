// A skinned dialog on a real X server (CI runs these under Xvfb): the mask really cuts the
// window, and what the controls draw reaches the screen. Skipped on other platforms.
// RADERU_SCREENSHOT=<file.png> keeps a screenshot of the dialog for a look by eye.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "SkinFixture.h"
#include "skin/BaseDialog.h"
#include "skin/BitmapSlider.h"
#include "skin/ColorStatic.h"
#include "skin/PngButton.h"
#include "skin/SkinColorBtn.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

const QColor kBackground(40, 70, 110);
constexpr QSize kSize(240, 140);

QImage RoundedMask(QSize size, int radius) {
  QImage mask = test::SolidImage(size, Qt::black);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const int cx = std::clamp(x, radius, size.width() - 1 - radius);
      const int cy = std::clamp(y, radius, size.height() - 1 - radius);
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) {
        mask.setPixelColor(x, y, Qt::white);
      }
    }
  }
  return mask;
}

TEST(SkinOnX11, MaskCutsTheWindowAndControlsDrawFromTheirSurfaces) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "needs an X server (platform " << QGuiApplication::platformName().toStdString()
                 << ")";
  }
  test::TempDir dir;
  QImage background = test::SolidImage(kSize, kBackground);
  for (int x = 0; x < kSize.width(); x += 8) {
    for (int y = 0; y < kSize.height(); ++y) background.setPixelColor(x, y, kBackground.lighter());
  }
  test::SaveImage(background, dir / "bg.bmp");
  test::SaveImage(RoundedMask(kSize, 24), dir / "mask.bmp");
  test::WriteFile(dir / "Main.ini",
                  "[SCREEN]\nMain=bg.bmp\nMask=mask.bmp\n"
                  "[BUTTONINFO]\nCONTROL_OK=20,90,80,30\nCONTROL_CLOSE=1,1,10,10\n"
                  "CONTROL_LightStatic=20,20,120,20\nCONTROL_LightSlider=20,50,100,16\n"
                  "CONTROL_HXysButton=150,50,60,20\n");

  CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
  ASSERT_EQ(dialog.SkinWindow(), SkinStatus::kOk);
  // Surfaces of the client size plus 100; the state pictures fill them.
  const QSize surface = StateSurfaceSize(dialog.size());
  const QPixmap normal = test::SolidPixmap(surface, QColor(200, 60, 40));
  const QPixmap over = test::SolidPixmap(surface, QColor(230, 120, 40));

  auto* ok = new CPngButton(&dialog);
  PlaceSkinButton(*ok, dialog.SkinFile(), u"BUTTONINFO", u"CONTROL_OK", normal, over, normal,
                  normal, normal);
  ok->SetCaption(QStringLiteral("Apply"));
  ButtonTextColors colors;
  colors.normal = Qt::white;
  ok->SetTextStyle(true, 11, QStringLiteral("DejaVu Sans"), colors);
  auto* close = new CPngButton(&dialog);
  PlaceSkinButton(*close, dialog.SkinFile(), u"BUTTONINFO", u"CONTROL_CLOSE", normal, over, normal,
                  normal, normal);
  auto* label = new ColorStatic(&dialog);
  label->setText(QStringLiteral("Brightness"));
  PlaceControl(*label, dialog.SkinFile(), u"BUTTONINFO", u"CONTROL_LightStatic");
  auto* slider = new CBitmapSlider(&dialog);
  PlaceControl(*slider, dialog.SkinFile(), u"BUTTONINFO", u"CONTROL_LightSlider");
  slider->SetPicture(test::SolidPixmap(QSize(100, 16), QColor(20, 160, 80)));
  auto* colour = new CSkinColorBtn(&dialog);
  PlaceControl(*colour, dialog.SkinFile(), u"BUTTONINFO", u"CONTROL_HXysButton");
  colour->SetColor(QColor(250, 220, 0));

  dialog.move(50, 40);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The screen shows the window once its last control is painted: wait for that, not a time.
  QImage shot;
  const bool painted = QTest::qWaitFor(
      [&] {
        shot = dialog.screen()
                   ->grabWindow(0, 40, 30, kSize.width() + 20, kSize.height() + 20)
                   .toImage();
        return shot.pixelColor(160 + 10, 60 + 10) == QColor(250, 220, 0) &&
               shot.pixelColor(60 + 10, 3 + 10) == kBackground;
      },
      5000);
  EXPECT_TRUE(painted) << "the window never appeared on the screen as painted";
  if (const QByteArray file = qgetenv("RADERU_SCREENSHOT"); !file.isEmpty()) {
    shot.save(QString::fromLocal8Bit(file));
  }
  auto at = [&](int x, int y) { return shot.pixelColor(x + 10, y + 10); };
  EXPECT_EQ(at(60, 3), kBackground);
  EXPECT_NE(at(1, 1), kBackground);  // the rounded corner is cut out
  EXPECT_NE(at(kSize.width() - 2, kSize.height() - 2), kBackground);
  EXPECT_NE(at(-5, 60), kBackground);           // outside the window
  EXPECT_EQ(at(25, 95), QColor(200, 60, 40));   // the OK button's picture
  EXPECT_EQ(at(50, 55), QColor(20, 160, 80));   // the slider's picture
  EXPECT_EQ(at(160, 60), QColor(250, 220, 0));  // the colour picker's colour
  EXPECT_TRUE(close->isHidden());
}

}  // namespace
}  // namespace raderu
