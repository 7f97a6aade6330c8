#include "skin/WindowPlacement.h"

#include <algorithm>

namespace raderu {

namespace {

// The start on one axis: centred, then pulled back in from the far side, then from the near
// side, which wins when the window does not fit.
int Start(int areaStart, int areaLength, int length) {
  const int centred = areaStart + (areaLength - length) / 2;
  return std::max(areaStart, std::min(centred, areaStart + areaLength - length));
}

}  // namespace

QPoint CentredInside(const QRect& area, const QSize& size) {
  return {Start(area.left(), area.width(), size.width()),
          Start(area.top(), area.height(), size.height())};
}

}  // namespace raderu
