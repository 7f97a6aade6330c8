/*
 * Tests CBaseDialog, which skins a frameless Qt dialog from the Main and Mask pictures named in a
 * skin file's [SCREEN] section. It also tests the helpers that load state pictures into surfaces
 * 100 pixels wider and higher than the client area. The fixture writes a 10x6 background with one
 * yellow pixel, a mask with its four corners cut, and a Main.ini pointing at both. Each test
 * builds a dialog and calls SkinWindow before it checks the size, shape or pictures. The native
 * window's shape exists only after show(). The last test covers looking up child controls by id.
 */
#include "skin/BaseDialog.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <cstdlib>

#include "SkinFixture.h"
#include "skin/ColorStatic.h"
#include "skin/ControlId.h"
#include "skin/PngButton.h"
#include "skin/SkinPictures.h"

namespace raderu {
namespace {

using test::MaskFromRows;
using test::SaveImage;
using test::SolidImage;
using test::TempDir;
using test::WriteFile;

// This colour is the one every background pixel should render as, apart from the yellow marker.
const QColor kBackground(30, 60, 90);

// A 10x6 dialog with rounded corners.
class BaseDialogTest : public testing::Test {
 protected:
  BaseDialogTest() {
    QImage background = SolidImage(QSize(10, 6), kBackground);
    // (8, 5) sits next to the cut corner at (9, 5) but inside the mask, so the render shows that
    // the picture is drawn unscaled at its own place.
    background.setPixelColor(8, 5, Qt::yellow);
    SaveImage(background, dir / "bg.bmp");
    // A '.' is a pixel cut away and a '#' one kept, as the checks on (0, 0) and (1, 0) below show.
    SaveImage(MaskFromRows({
                  ".########.",
                  "##########",
                  "##########",
                  "##########",
                  "##########",
                  ".########.",
              }),
              dir / "mask.bmp");
    // WriteSkin replaces the whole skin file with a [SCREEN] section, so each test can name other
    // pictures.
    WriteSkin("Main=bg.bmp\nMask=mask.bmp\n");
  }
  void WriteSkin(std::string_view screen) {
    WriteFile(dir / "Main.ini", "[SCREEN]\n" + std::string(screen));
  }

  TempDir dir;
};

TEST_F(BaseDialogTest, SkinsTheWindowFromBackgroundAndMask) {
  // The dialog takes an id, no parent, the skin file, and the folder its pictures are looked up
  // in.
  CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
  // Moved before skinning to show that SkinWindow sets only the size and keeps the position.
  dialog.move(40, 30);
  ASSERT_EQ(dialog.SkinWindow(), SkinStatus::kOk);
  EXPECT_EQ(dialog.size(), QSize(10, 6));
  EXPECT_EQ(dialog.pos(), QPoint(40, 30));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  // The window system cuts the window: its native window has the shape when it is shown.
  dialog.show();
  ASSERT_NE(dialog.windowHandle(), nullptr);
  const QRegion mask = dialog.windowHandle()->mask();
  EXPECT_FALSE(mask.contains(QPoint(0, 0)));
  EXPECT_FALSE(mask.contains(QPoint(9, 5)));
  EXPECT_TRUE(mask.contains(QPoint(1, 0)));
  EXPECT_TRUE(mask.contains(QPoint(0, 1)));
  // The native window's shape is exactly the region the dialog built from the mask.
  EXPECT_EQ(mask, dialog.WindowRegion());
  // The widget itself has no mask: Qt would clip every child's repaint to it.
  EXPECT_TRUE(dialog.mask().isEmpty());

  const QImage painted = test::Render(dialog);
  EXPECT_EQ(painted.pixelColor(4, 3), kBackground);
  EXPECT_EQ(painted.pixelColor(8, 5), QColor(Qt::yellow));
}

TEST_F(BaseDialogTest, PicturesAreFoundByContentWhateverTheirNames) {
  // A PNG saved under a .jpg name; the 8x4 size proves that it was read despite the extension.
  SaveImage(SolidImage(QSize(8, 4), kBackground), dir / "bg.jpg", "PNG");
  WriteSkin("Main=bg.jpg\nMask=mask.bmp\n");
  CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
  ASSERT_EQ(dialog.SkinWindow(), SkinStatus::kOk);
  EXPECT_EQ(dialog.size(), QSize(8, 4));
}

// A missing entry, a missing file or an unreadable file each give kEndProgram, as does a skin file
// that does not exist.
TEST_F(BaseDialogTest, MissingOrBrokenPicturesEndTheProgram) {
  // Starts like a bitmap file but has no valid picture after it.
  WriteFile(dir / "broken.bmp", "BM this is not a picture");
  const std::string screens[] = {
      "Main=none.bmp\nMask=mask.bmp\n",
      "Main=bg.bmp\nMask=none.bmp\n",
      "Main=broken.bmp\nMask=mask.bmp\n",
      "Main=bg.bmp\nMask=broken.bmp\n",
      "Mask=mask.bmp\n",
      "Main=bg.bmp\n",
  };
  for (const std::string& screen : screens) {
    WriteSkin(screen);
    CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
    EXPECT_EQ(dialog.SkinWindow(), SkinStatus::kEndProgram) << screen;
  }
  CBaseDialog noSkin(102, nullptr, dir / "Absent.ini", dir.path());
  EXPECT_EQ(noSkin.SkinWindow(), SkinStatus::kEndProgram);
}

TEST_F(BaseDialogTest, AllWhiteMaskLeavesNothingVisible) {
  SaveImage(SolidImage(QSize(10, 6), Qt::white), dir / "mask.bmp");
  CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
  ASSERT_EQ(dialog.SkinWindow(), SkinStatus::kOk);
  EXPECT_TRUE(dialog.WindowRegion().isEmpty());
  // An empty shape means "no shape" to the window system; the window must show nothing.
  dialog.show();
  ASSERT_NE(dialog.windowHandle(), nullptr);
  // A non-empty native mask that still misses every point of the dialog's rectangle means the
  // window system shows no part of it.
  EXPECT_FALSE(dialog.windowHandle()->mask().isEmpty());
  EXPECT_TRUE(dialog.windowHandle()->mask().intersected(dialog.rect()).isEmpty());
}

TEST_F(BaseDialogTest, DraggingTheBackgroundOrALabelMovesTheWindowButAButtonDoesNot) {
  // A 200x100 all-black mask keeps every pixel, so each press below lands on the window.
  SaveImage(SolidImage(QSize(200, 100), kBackground), dir / "bg.bmp");
  SaveImage(SolidImage(QSize(200, 100), Qt::black), dir / "mask.bmp");
  CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
  ASSERT_EQ(dialog.SkinWindow(), SkinStatus::kOk);
  auto* label = new ColorStatic(&dialog);
  label->setText(QStringLiteral("Light"));
  label->setGeometry(100, 10, 60, 20);
  auto* button = new CPngButton(&dialog);
  button->setGeometry(10, 60, 40, 20);
  dialog.move(100, 100);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  // Press, move and release, all in the widget's own coordinates.
  auto drag = [](QWidget* widget, QPoint from, QPoint by) {
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, from + by);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
  };
  // Dragging the background by (20, 10) moves the window from (100, 100) to (120, 110).
  drag(&dialog, QPoint(5, 5), QPoint(20, 10));
  EXPECT_EQ(dialog.pos(), QPoint(120, 110));
  // A label passes the drag on to the window: (120 - 30, 110 + 5) = (90, 115).
  drag(label, QPoint(5, 5), QPoint(-30, 5));
  EXPECT_EQ(dialog.pos(), QPoint(90, 115));
  QSignalSpy clicks(button, &QAbstractButton::clicked);
  // A small drag on a button stays a click: the window keeps its place and clicked fires once.
  drag(button, QPoint(5, 5), QPoint(2, 1));
  EXPECT_EQ(dialog.pos(), QPoint(90, 115));
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(BaseDialogTest, OkFreesThePicturesAndCloses) {
  CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
  ASSERT_EQ(dialog.SkinWindow(), SkinStatus::kOk);
  dialog.show();
  QSignalSpy finished(&dialog, &QDialog::finished);
  // accept() releases the background and the mask picture, hides the dialog and emits finished
  // once with Accepted.
  dialog.accept();
  EXPECT_TRUE(dialog.Background().isNull());
  EXPECT_FALSE(dialog.HasMaskPicture());
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), QDialog::Accepted);
}

// The surface is the client size plus 100 each way (10 + 100, 6 + 100); a 55x55 picture has red
// columns 0 to 27 and blue columns 28 to 54, and outside it the surface stays transparent.
TEST_F(BaseDialogTest, StatePicturesKeepTheirOwnSizeInTheSurface) {
  CBaseDialog dialog(102, nullptr, dir / "Main.ini", dir.path());
  ASSERT_EQ(dialog.SkinWindow(), SkinStatus::kOk);
  // 110 x 106 surface; a 55 x 55 picture, left half red and right half blue, lies at (0, 0)
  // unscaled, so a control at (30, 10) copies exactly the picture's pixels there.
  QImage picture = SolidImage(QSize(55, 55), Qt::red);
  for (int y = 0; y < 55; ++y) {
    for (int x = 28; x < 55; ++x) picture.setPixelColor(x, y, Qt::blue);
  }
  SaveImage(picture, dir / "state.bmp");
  QPixmap surface;
  ASSERT_EQ(dialog.LoadStatePicture(dir / "state.bmp", surface), SkinStatus::kOk);
  EXPECT_EQ(surface.size(), QSize(110, 106));
  const QImage image = surface.toImage();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(27, 54), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(28, 0), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(54, 54), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(60, 10).alpha(), 0);
  EXPECT_EQ(image.pixelColor(10, 60).alpha(), 0);

  QPixmap missing;
  // A missing state picture is no error: it gives a fully transparent surface of the usual size.
  ASSERT_EQ(dialog.LoadStatePicture(dir / "none.jpg", missing), SkinStatus::kOk);
  EXPECT_EQ(missing.size(), QSize(110, 106));
  EXPECT_EQ(missing.toImage().pixelColor(5, 5).alpha(), 0);
}

// A picture that covers the whole surface (the skins' pictures are squares of the surface's
// width) gives the surface its own top-left part, down to the last row and column, whatever
// its format; the JPEG decoder then stops early and must still give the same pixels.
TEST_F(BaseDialogTest, ACoveringPictureGivesItsTopLeftPart) {
  const QSize client(10, 6);  // a 110 x 106 surface
  QImage picture(QSize(140, 140), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    // Each pixel's colour comes from its coordinates (red x, green y, blue 255 - x), so a piece
    // taken one pixel off shows.
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x, y, 255 - x));
  }
  SaveImage(picture, dir / "covering.bmp");
  SaveImage(picture, dir / "covering.jpg", "JPG");
  // JPEG is lossy, so the expected pixels are Qt's own full decode of the file, and a tolerance of
  // 2 covers small differences when the decoder stops early.
  const QImage fullJpeg(QString::fromStdString((dir / "covering.jpg").string()));
  ASSERT_FALSE(fullJpeg.isNull());

  struct Case {
    const char* file;
    QImage expected;
    int tolerance;
  };
  for (const Case& c : {Case{"covering.bmp", picture, 0}, Case{"covering.jpg", fullJpeg, 2}}) {
    SCOPED_TRACE(c.file);
    const QImage surface = StateSurfaceImage(dir / c.file, client);
    ASSERT_EQ(surface.size(), QSize(110, 106));
    // The four corners, the centre and a point near the bottom-right catch both offsets and
    // cropping.
    for (const QPoint at : {QPoint(0, 0), QPoint(109, 0), QPoint(0, 105), QPoint(109, 105),
                            QPoint(55, 53), QPoint(101, 97)}) {
      const QColor got = surface.pixelColor(at);
      const QColor want = c.expected.pixelColor(at);
      EXPECT_EQ(got.alpha(), 255);
      EXPECT_LE(std::abs(got.red() - want.red()), c.tolerance) << at.x() << "," << at.y();
      EXPECT_LE(std::abs(got.green() - want.green()), c.tolerance) << at.x() << "," << at.y();
      EXPECT_LE(std::abs(got.blue() - want.blue()), c.tolerance) << at.x() << "," << at.y();
    }
  }
}

// A picture as wide as the surface but not as high does not cover it: below it stays clear.
TEST_F(BaseDialogTest, APictureShortOfTheSurfaceLeavesTheRestClear) {
  // 110 wide matches the surface but 50 of 106 rows does not, so row 49 is green and row 50 is
  // clear.
  SaveImage(SolidImage(QSize(110, 50), Qt::green), dir / "short.bmp");
  const QImage surface = StateSurfaceImage(dir / "short.bmp", QSize(10, 6));
  ASSERT_EQ(surface.size(), QSize(110, 106));
  EXPECT_EQ(surface.pixelColor(109, 49), QColor(Qt::green));
  EXPECT_EQ(surface.pixelColor(5, 50).alpha(), 0);
}

TEST_F(BaseDialogTest, StateSurfacesOfADialogByPrefix) {
  // Only the "over" state exists, so the normal surface stays transparent; the colour bounds are
  // loose because JPEG is lossy.
  SaveImage(SolidImage(QSize(4, 4), Qt::green), dir / "Profile_over.jpg", "JPG");
  StateSurfaces surfaces;
  ASSERT_EQ(LoadStateSurfaces(dir.path(), "Profile", QSize(10, 6), surfaces), SkinStatus::kOk);
  EXPECT_EQ(surfaces.over.size(), QSize(110, 106));
  const QColor over = surfaces.over.toImage().pixelColor(2, 2);
  EXPECT_LT(over.red(), 30);
  EXPECT_GT(over.green(), 220);
  EXPECT_EQ(surfaces.normal.toImage().pixelColor(50, 50).alpha(), 0);
}

TEST_F(BaseDialogTest, ControlsAreFoundByTheirIds) {
  // ControlAs returns nullptr when the control is of another type, and deleting a child removes it
  // from the lookup.
  CBaseDialog dialog(131, nullptr, dir / "Main.ini", dir.path());
  auto* ok = new CPngButton(&dialog);
  dialog.AddControl(1, ok);
  EXPECT_EQ(dialog.Control(1), ok);
  EXPECT_EQ(dialog.ControlAs<CPngButton>(1), ok);
  EXPECT_EQ(dialog.ControlAs<ColorStatic>(1), nullptr);
  EXPECT_EQ(dialog.Control(2), nullptr);
  EXPECT_EQ(ControlIdOf(ok), 1);
  delete ok;
  EXPECT_EQ(dialog.Control(1), nullptr);
}

}  // namespace
}  // namespace raderu
