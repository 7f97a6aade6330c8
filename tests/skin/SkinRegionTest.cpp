/*
 * Tests how a mask picture becomes a window region. MaskRuns gives one rectangle, one pixel high,
 * for each horizontal run of pixels that are not exactly white. Rows are scanned from the bottom
 * up, and left to right within a row. RegionFromMask joins these runs into a QRegion. The cases
 * cover an all-white mask, rounded corners, near-white pixels, and a chequer pattern with
 * thousands of runs. They also check that every picture format, including 1-bit masks read through
 * a swapped colour table, gives the same runs as the 32-bit mask.
 */
#include "skin/SkinRegion.h"

#include <gtest/gtest.h>

#include "SkinFixture.h"

namespace raderu {
namespace {

using test::MaskFromRows;

TEST(SkinRegion, AllWhiteMaskGivesEmptyRegion) {
  QImage mask = test::SolidImage(QSize(12, 7), Qt::white);
  // With no non-white pixel there is no run at all, and the region is empty.
  EXPECT_TRUE(MaskRuns(mask).empty());
  EXPECT_TRUE(RegionFromMask(mask).isEmpty());
}

TEST(SkinRegion, OneWhitePixelSplitsARowIntoTwoRectangles) {
  const QImage mask = MaskFromRows({"#####.####"});
  const std::vector<QRect> runs = MaskRuns(mask);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], QRect(0, 0, 5, 1));
  // "#####.####": x 0–4 give a run of width 5, white x 5 ends it, and x 6–9 give a run of width 4.
  EXPECT_EQ(runs[1], QRect(6, 0, 4, 1));
  const QRegion region = RegionFromMask(mask);
  EXPECT_EQ(region.rectCount(), 2);
  EXPECT_FALSE(region.contains(QPoint(5, 0)));
  EXPECT_TRUE(region.contains(QPoint(4, 0)));
  EXPECT_TRUE(region.contains(QPoint(6, 0)));
}

TEST(SkinRegion, RowsAreScannedFromTheBottomUpAndLeftToRight) {
  const QImage mask = MaskFromRows({
      "##....",
      "...#.#",
  });
  const std::vector<QRect> runs = MaskRuns(mask);
  // The bottom row y = 1 comes first with its single pixels at x 3 and 5, then the top row's run
  // at x 0–1.
  const std::vector<QRect> expected = {QRect(3, 1, 1, 1), QRect(5, 1, 1, 1), QRect(0, 0, 2, 1)};
  EXPECT_EQ(runs, expected);
}

TEST(SkinRegion, RoundedCornersAreCutOut) {
  const QImage mask = MaskFromRows({
      "..######..",
      ".########.",
      "##########",
      "##########",
      ".########.",
      "..######..",
  });
  const QRegion region = RegionFromMask(mask);
  for (QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(9, 0), QPoint(8, 0),
                        QPoint(9, 1), QPoint(0, 5), QPoint(1, 5), QPoint(9, 5), QPoint(9, 4)}) {
    EXPECT_FALSE(region.contains(corner)) << corner.x() << "," << corner.y();
  }
  for (QPoint inside :
       {QPoint(2, 0), QPoint(1, 1), QPoint(0, 2), QPoint(9, 3), QPoint(7, 5), QPoint(5, 3)}) {
    EXPECT_TRUE(region.contains(inside)) << inside.x() << "," << inside.y();
  }
  // The bounding box covers all 10×6 because rows 2 and 3 are full from edge to edge.
  EXPECT_EQ(region.boundingRect(), QRect(0, 0, 10, 6));
}

TEST(SkinRegion, OnlyExactWhiteIsCutOut) {
  QImage mask = test::SolidImage(QSize(3, 1), Qt::white);
  // One step below 255 on any single channel keeps a pixel, so only exact white is cut.
  mask.setPixel(0, 0, qRgb(254, 255, 255));
  mask.setPixel(2, 0, qRgb(255, 255, 254));
  const QRegion region = RegionFromMask(mask);
  EXPECT_TRUE(region.contains(QPoint(0, 0)));
  EXPECT_FALSE(region.contains(QPoint(1, 0)));
  EXPECT_TRUE(region.contains(QPoint(2, 0)));
}

// More runs than one merge holds: every pixel of a fine chequer pattern must survive the
// merging in blocks.
TEST(SkinRegion, ManyRunsAcrossSeveralMergesKeepEveryPixel) {
  QImage mask = test::SolidImage(QSize(101, 97), Qt::white);
  for (int y = 0; y < mask.height(); ++y) {
    // x starts at y % 2 and steps by 2, so exactly the pixels with x + y even are set. Each row
    // holds about 50 single-pixel runs, about 4900 over 97 rows.
    for (int x = (y % 2); x < mask.width(); x += 2) mask.setPixel(x, y, qRgb(10, 20, 30));
  }
  ASSERT_GT(MaskRuns(mask).size(), 4000u);
  const QRegion region = RegionFromMask(mask);
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      // ASSERT stops at the first wrong pixel instead of reporting thousands of failures.
      ASSERT_EQ(region.contains(QPoint(x, y)), (x + y) % 2 == 0) << x << "," << y;
    }
  }
}

// A skin's masks are 1-bit pictures, read through their colour table without a 32-bit copy:
// every format a mask may come in must give the runs of the same mask in 32 bits.
TEST(SkinRegion, EveryPictureFormatGivesTheSameRuns) {
  QImage mask = test::SolidImage(QSize(37, 11), Qt::white).convertToFormat(QImage::Format_RGB32);
  unsigned seed = 7;
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      // A fixed-seed linear congruential step makes the same mask on every run. About two thirds
      // of the pixels, those where (seed >> 16) % 3 is not 0, become black.
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 3 != 0) mask.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  const std::vector<QRect> expected = MaskRuns(mask);
  ASSERT_GT(expected.size(), 50u);

  // The colour table decides, not the bit: the same mask with its bits and its table swapped.
  const QImage mono = mask.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  // Threshold dithering keeps the mask exactly black and white in two table entries.
  ASSERT_EQ(mono.colorCount(), 2);
  QImage swapped = mono;
  swapped.invertPixels();
  // The bits are inverted and the table swapped, so every pixel keeps its colour. A reader going
  // by the bit rather than the table would invert the whole mask.
  swapped.setColorTable({mono.color(1), mono.color(0)});
  const struct {
    const char* name;
    QImage image;
  } cases[] = {
      {"Mono", mono},
      {"Mono, table swapped", swapped},
      {"MonoLSB", mask.convertToFormat(QImage::Format_MonoLSB, Qt::ThresholdDither)},
      {"Indexed8", mask.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)},
      {"ARGB32", mask.convertToFormat(QImage::Format_ARGB32)},
      {"RGB888", mask.convertToFormat(QImage::Format_RGB888)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaskRuns(c.image), expected) << c.name;
    // Each format's region is compared with the region built from the 32-bit mask.
    EXPECT_EQ(RegionFromMask(c.image), RegionFromMask(mask)) << c.name;
  }
}

}  // namespace
}  // namespace raderu
