#include "skin/SkinRegion.h"

#include <algorithm>

namespace raderu {
namespace {

constexpr size_t kRectBlock = 100;       // rectangles are collected in blocks of this many
constexpr size_t kRectsPerUnion = 2000;  // and merged into the region this often

bool IsWhite(QRgb pixel) {
  return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255;
}

// Calls run(rect) for every run, in scanning order.
template <class RunFn>
void ScanRuns(const QImage& mask, RunFn run) {
  const QImage image = mask.convertToFormat(QImage::Format_ARGB32);
  for (int y = image.height() - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int x = 0;
    while (x < image.width()) {
      while (x < image.width() && IsWhite(line[x])) ++x;
      const int start = x;
      while (x < image.width() && !IsWhite(line[x])) ++x;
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
