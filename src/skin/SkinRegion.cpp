#include "skin/SkinRegion.h"

#include <algorithm>
#include <array>

namespace raderu {
namespace {

constexpr size_t kRectBlock = 100;       // rectangles are collected in blocks of this many
constexpr size_t kRectsPerUnion = 2000;  // and merged into the region this often

bool IsWhite(QRgb pixel) {
  return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
}

// Whether each pixel of a row is white, one byte per pixel.
class WhiteRows {
 public:
  explicit WhiteRows(const QImage& mask) : width_(mask.width()), row_(width_) {
    switch (mask.format()) {
      case QImage::Format_Mono:
      case QImage::Format_MonoLSB:
      case QImage::Format_Indexed8:
        // A skin's masks are 1-bit pictures: read through their colour table, without
        // making a 32-bit copy of the whole mask (a window's start waits for this).
        if (mask.colorCount() >= (mask.format() == QImage::Format_Indexed8 ? 1 : 2)) {
          image_ = mask;
          for (int i = 0; i < mask.colorCount() && i < 256; ++i) {
            whiteIndex_[i] = IsWhite(mask.color(i));
          }
          return;
        }
        break;
      case QImage::Format_RGB32:
      case QImage::Format_ARGB32:
        image_ = mask;
        return;
      default:
        break;
    }
    image_ = mask.convertToFormat(QImage::Format_ARGB32);
  }

  int Width() const { return width_; }

  const std::vector<unsigned char>& Row(int y) {
    const uchar* line = image_.constScanLine(y);
    switch (image_.format()) {
      case QImage::Format_Mono:
        for (int x = 0; x < width_; ++x) row_[x] = whiteIndex_[(line[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case QImage::Format_MonoLSB:
        for (int x = 0; x < width_; ++x) row_[x] = whiteIndex_[(line[x >> 3] >> (x & 7)) & 1];
        break;
      case QImage::Format_Indexed8:
        for (int x = 0; x < width_; ++x) row_[x] = whiteIndex_[line[x]];
        break;
      default: {
        const auto* pixels = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < width_; ++x) row_[x] = IsWhite(pixels[x]);
        break;
      }
    }
    return row_;
  }

 private:
  int width_;
  QImage image_;
  std::vector<unsigned char> row_;
  // An index beyond the colour table is not white, as Qt draws it black.
  std::array<unsigned char, 256> whiteIndex_{};
};

// Calls run(rect) for every run, in scanning order.
template <class RunFn>
void ScanRuns(const QImage& mask, RunFn run) {
  WhiteRows rows(mask);
  const int width = rows.Width();
  for (int y = mask.height() - 1; y >= 0; --y) {
    const std::vector<unsigned char>& white = rows.Row(y);
    int x = 0;
    while (x < width) {
      while (x < width && white[x]) ++x;
      const int start = x;
      while (x < width && !white[x]) ++x;
      if (x > start) run(QRect(start, y, x - start, 1));
    }
  }
}

// QRegion::setRects wants its rectangles sorted by y, then x; runs never touch each other.
QRegion RegionOfRuns(std::vector<QRect> rects) {
  std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
    return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
  });
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace

std::vector<QRect> MaskRuns(const QImage& mask) {
  std::vector<QRect> runs;
  ScanRuns(mask, [&](const QRect& r) { runs.push_back(r); });
  return runs;
}

QRegion RegionFromMask(const QImage& mask) {
  QRegion region;
  std::vector<QRect> pending;
  pending.reserve(kRectBlock);
  ScanRuns(mask, [&](const QRect& r) {
    if (pending.size() == pending.capacity()) pending.reserve(pending.capacity() + kRectBlock);
    pending.push_back(r);
    if (pending.size() == kRectsPerUnion) {
      region = region.united(RegionOfRuns(std::move(pending)));
      pending.clear();
      pending.reserve(kRectBlock);
    }
  });
  if (!pending.empty()) region = region.united(RegionOfRuns(std::move(pending)));
  return region;
}

}  // namespace raderu
