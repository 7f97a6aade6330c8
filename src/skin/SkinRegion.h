#pragma once
// The shape of a skinned window, cut from its mask picture: white pixels are cut out.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

namespace raderu {

// One rectangle per run of pixels that are not exactly white (255, 255, 255), rows from the
// bottom up, each row from left to right. Alpha is not looked at.
std::vector<QRect> MaskRuns(const QImage& mask);

// The union of MaskRuns: empty for a mask that is white everywhere.
QRegion RegionFromMask(const QImage& mask);

}  // namespace raderu
