#include "skin/CutSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "SkinFixture.h"
#include "skin/PngButton.h"
#include "skin/SkinPictures.h"
#include "skin/SkinSurface.h"

namespace raderu {
namespace {

using test::Render;

constexpr QSize kClient(90, 70);  // surfaces of 190 x 170

// Every pixel differs from its neighbours, and each state picture from the others, so that a
// piece cut one pixel off, or from the wrong picture, shows.
QImage Pattern(int seed) {
  QImage image(150, 120, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.setPixel(
          x, y,
          qRgb((x * 7 + seed * 50) & 255, (y * 11 + seed * 30) & 255, (x * y + seed * 90) & 255));
    }
  }
  return image;
}

class CutSurfaceTest : public testing::Test {
 protected:
  CutSurfaceTest() {
    const char* suffixes[] = {"_normal.jpg", "_over.jpg", "_down.jpg", "_disable.jpg"};
    for (int i = 0; i < 4; ++i) {
      // A lossless picture under the skin's name: the content decides the format.
      Pattern(i).save(
          QString::fromStdString((Folder() / ("t" + std::string(suffixes[i]))).string()), "BMP");
    }
    StateSurfaces whole;
    EXPECT_EQ(LoadStateSurfaces(Folder(), "t", kClient, whole), SkinStatus::kOk);
    whole_ = whole;
    cut_ = MakeCutSurfaces(Folder(), "t", kClient, 1.0);
  }
  std::filesystem::path Folder() const { return dir_.path().toStdString(); }

  static void Give(CPngButton& b, const ButtonSurfaces& s, QRect geometry, QPoint offset) {
    b.setGeometry(geometry);
    b.SetPictures(offset.x(), offset.y(), s.normal, s.over, s.down, s.disabled, s.over);
  }

  QTemporaryDir dir_;
  ButtonSurfaces whole_;
  ButtonSurfaces cut_;
};

// Each look of a button drawn from the cut surfaces is the same sub-rectangle of the whole
// picture, pixel for pixel, wherever the button lies (at the surface's edge too, where the
// picture ends and the surface is transparent).
TEST_F(CutSurfaceTest, ButtonLooksMatchTheWholePicture) {
  struct Case {
    const char* what;
    QRect geometry;
    QPoint offset;
    bool enabled, down, chosen;
  };
  const Case cases[] = {
      {"normal", {10, 8, 20, 12}, {11, 9}, true, false, false},
      {"down", {10, 8, 20, 12}, {40, 30}, true, true, false},
      {"chosen (over picture)", {10, 8, 33, 17}, {60, 5}, true, false, true},
      {"disabled", {10, 8, 20, 12}, {1, 1}, false, false, false},
      {"across the picture's edge", {0, 0, 30, 30}, {135, 100}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPngButton fromWhole, fromCut;
    Give(fromWhole, whole_, c.geometry, c.offset);
    Give(fromCut, cut_, c.geometry, c.offset);
    for (CPngButton* b : {&fromWhole, &fromCut}) {
      b->setEnabled(c.enabled);
      b->setDown(c.down);
      b->SetChosen(c.chosen);
    }
    ASSERT_EQ(fromCut.CurrentLook(), fromWhole.CurrentLook());
    EXPECT_EQ(Render(fromCut), Render(fromWhole));
  }
}

// Only the buttons' rectangles stay in memory, not the whole surface.
TEST_F(CutSurfaceTest, KeepsOnlyTheButtonsRectangles) {
  CPngButton b;
  Give(b, cut_, {10, 8, 20, 12}, {11, 9});
  Render(b);
  CutSurface& normal = *cut_.normal.Cut();
  EXPECT_TRUE(normal.HasPieces());
  EXPECT_EQ(normal.HeldBytes(), 20 * 12 * 4);
  // The over picture was not drawn: not decoded.
  EXPECT_FALSE(cut_.over.Cut()->HasPieces());
}

// A released surface holds nothing and, drawn again, gives the same pixels.
TEST_F(CutSurfaceTest, ReleasedAndDrawnAgainGivesTheSamePixels) {
  CPngButton b;
  Give(b, cut_, {10, 8, 20, 12}, {31, 19});
  const QImage first = Render(b);
  CutSurface& normal = *cut_.normal.Cut();
  normal.Release();
  EXPECT_FALSE(normal.HasPieces());
  EXPECT_EQ(normal.HeldBytes(), 0);
  EXPECT_EQ(Render(b), first);
  EXPECT_TRUE(normal.HasPieces());
}

// Decoded early on a worker thread, with or without the rectangles known by then.
TEST_F(CutSurfaceTest, DecodedOnAWorkerGivesTheSamePixels) {
  CPngButton early, late, reference;
  cut_.normal.Cut()->StartDecoding();  // nothing announced yet
  Give(early, cut_, {10, 8, 20, 12}, {21, 29});
  Give(reference, whole_, {10, 8, 20, 12}, {21, 29});
  EXPECT_EQ(Render(early), Render(reference));

  Give(late, cut_, {10, 8, 20, 12}, {51, 9});
  late.setDown(true);
  cut_.down.Cut()->StartDecoding();  // the rectangle is known: cut on the worker
  Give(reference, whole_, {10, 8, 20, 12}, {51, 9});
  reference.setDown(true);
  EXPECT_EQ(Render(late), Render(reference));
}

// Started before the buttons were placed, the worker decodes and then waits for their
// rectangles: handed over, it cuts exactly those; never handed, the first draw hands them.
TEST_F(CutSurfaceTest, StartedBeforeTheButtonsItCutsTheRectanglesHandedLater) {
  for (const bool handed : {true, false}) {
    SCOPED_TRACE(handed ? "handed" : "not handed");
    ButtonSurfaces cut = MakeCutSurfaces(Folder(), "t", kClient, 1.0);
    cut.normal.Cut()->StartDecoding();
    CPngButton a, b, referenceA, referenceB;
    Give(a, cut, {10, 8, 20, 12}, {21, 29});
    Give(b, cut, {0, 0, 7, 5}, {100, 80});
    Give(referenceA, whole_, {10, 8, 20, 12}, {21, 29});
    Give(referenceB, whole_, {0, 0, 7, 5}, {100, 80});
    if (handed) cut.normal.Cut()->HandWanted();
    EXPECT_EQ(Render(a), Render(referenceA));
    EXPECT_EQ(Render(b), Render(referenceB));
    EXPECT_EQ(cut.normal.Cut()->HeldBytes(), (20 * 12 + 7 * 5) * 4);
  }
}

// A window that goes, or gives its pictures back, while the worker waits for the rectangles
// does not wait for ever.
TEST_F(CutSurfaceTest, AWaitingWorkerIsLetGoByReleaseAndByTheEnd) {
  {
    ButtonSurfaces cut = MakeCutSurfaces(Folder(), "t", kClient, 1.0);
    cut.normal.Cut()->StartDecoding();
  }
  ButtonSurfaces cut = MakeCutSurfaces(Folder(), "t", kClient, 1.0);
  cut.normal.Cut()->StartDecoding();
  cut.normal.Cut()->Release();
  EXPECT_FALSE(cut.normal.Cut()->HasPieces());
  CPngButton b, reference;
  Give(b, cut, {10, 8, 20, 12}, {21, 29});
  Give(reference, whole_, {10, 8, 20, 12}, {21, 29});
  EXPECT_EQ(Render(b), Render(reference));
}

// A button that grew after it was given its pictures still draws its whole rectangle.
TEST_F(CutSurfaceTest, ARectangleNotAnnouncedIsCutWhenDrawn) {
  CPngButton b, reference;
  Give(b, cut_, {10, 8, 20, 12}, {11, 9});
  Render(b);
  b.resize(40, 30);
  Give(reference, whole_, {10, 8, 40, 30}, {11, 9});
  EXPECT_EQ(Render(b), Render(reference));
}

}  // namespace
}  // namespace raderu
