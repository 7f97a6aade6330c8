#pragma once
// Where a skinned window opens: centred in the screen's available area (without panels and
// docks), moved so that it lies fully inside it. A window larger than the area (the main
// window at scale 2 on a 1920×1080 screen) keeps its top left corner inside, so that its
// title row can be grabbed and the window dragged.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace raderu {

QPoint CentredInside(const QRect& area, const QSize& size);

}  // namespace raderu
