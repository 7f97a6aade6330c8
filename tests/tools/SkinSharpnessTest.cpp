// Key legends and program-drawn captions are sharp on a dense screen: the edge-sharpness of a
// key (variance of its Laplacian) drawn at scale 1.5 and 2 from the skin's 2x set, against the
// key drawn at 1x and scaled up to the same size. The figures are printed for the record, with
// the key as it was drawn before the 2x set existed (the 1x picture scaled by Qt while drawing,
// which doubles pixels: its staircase edges raise this measure without being sharper, so it is
// printed, not compared).
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "SkinFiles.h"
#include "skin/PngButton.h"
#include "skin/SkinPictures.h"

namespace raderu::skintest {
namespace {

std::filesystem::path SkinFile(const QString& name) {
  return std::filesystem::path((SkinFolder() + '/' + name).toStdString());
}

// The key as the window shows it at a device pixel ratio, its surface loaded for
// `surfaceRatio` (1: the 1x picture only, as before there was a 2x set).
QImage DrawKey(const QString& key, qreal screenRatio, qreal surfaceRatio, bool caption = false) {
  const QRect record = LayoutRecord(QStringLiteral("Main.ini"), key).value_or(QRect());
  QPixmap surface;
  EXPECT_EQ(LoadStateSurface(SkinFile(QStringLiteral("main_normal.jpg")),
                             WindowSize(QStringLiteral("Main.ini")), surface, surfaceRatio),
            SkinStatus::kOk);
  CPngButton button;
  button.setGeometry(record);
  button.SetPictures(record.x(), record.y(), surface, surface, surface, surface, surface, false);
  if (caption) {
    ButtonTextColors white;
    white.normal = Qt::white;
    button.SetTextStyle(true, 9, QStringLiteral("DejaVu Sans"), white);
    button.SetCaption(QStringLiteral("A1"));
  }
  QImage image(record.size() * screenRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(screenRatio);
  image.fill(Qt::black);
  button.render(&image);
  return image;
}

// Variance of the 4-neighbour Laplacian of the grey levels, over the inside of the key (its
// edge, drawn sharp at any scale, left out).
double LaplacianVariance(const QImage& picture, qreal ratio) {
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  const int margin = qRound(6 * ratio);
  double sum = 0, sumSquares = 0;
  int count = 0;
  for (int y = margin; y < grey.height() - margin; ++y) {
    const uchar* above = grey.constScanLine(y - 1);
    const uchar* line = grey.constScanLine(y);
    const uchar* below = grey.constScanLine(y + 1);
    for (int x = margin; x < grey.width() - margin; ++x) {
      const double l = above[x] + below[x] + line[x - 1] + line[x + 1] - 4.0 * line[x];
      sum += l;
      sumSquares += l * l;
      ++count;
    }
  }
  if (count == 0) return 0;
  const double mean = sum / count;
  return sumSquares / count - mean * mean;
}

struct SharpnessCase {
  const char* key;
  bool caption;  // the program draws a caption on it
  qreal ratio;
};

class KeySharpness : public testing::TestWithParam<SharpnessCase> {};

TEST_P(KeySharpness, TheDenseSetIsSharperThanTheOrdinaryOneScaled) {
  const SharpnessCase c = GetParam();
  const QString key = QString::fromLatin1(c.key);
  const QImage dense = DrawKey(key, c.ratio, c.ratio, c.caption);
  const QImage scaledWhileDrawn = DrawKey(key, c.ratio, 1, c.caption);
  const QImage ordinary = DrawKey(key, 1, 1, c.caption);
  ASSERT_EQ(dense.size(), scaledWhileDrawn.size());
  const QImage scaledAfter =
      ordinary.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

  const double sharp = LaplacianVariance(dense, c.ratio);
  const double before = LaplacianVariance(scaledWhileDrawn, c.ratio);
  const double upscaled = LaplacianVariance(scaledAfter, c.ratio);
  std::printf(
      "%s at %.2g: dense set %.0f, 1x scaled while drawn %.0f, 1x drawn then upscaled %.0f,"
      " 1x at 1 %.0f\n",
      c.key, c.ratio, sharp, before, upscaled, LaplacianVariance(ordinary, 1));
  // Scaling up blurs the edges away; a key drawn for the density keeps far more edge energy.
  EXPECT_GT(sharp, 2 * upscaled) << c.key << " at " << c.ratio;
}

INSTANTIATE_TEST_SUITE_P(KeyLegendsAndCaptions, KeySharpness,
                         testing::Values(SharpnessCase{"KEY_0D2", false, 2},  // Insert
                                         SharpnessCase{"KEY_0D2", false, 1.5},
                                         SharpnessCase{"KEY_01E", false, 2},  // A
                                         SharpnessCase{"FUNC_G1", true, 2},
                                         SharpnessCase{"FUNC_G1", true, 1.5}));

}  // namespace
}  // namespace raderu::skintest
