#pragma once
// Vector symbols for buttons, emblems and icons.
#include <QColor>
#include <QPainter>
#include <QRectF>

#include "SkinModel.h"

namespace raderu::skingen {

// Draws glyph centred in box, in colour, with strokes scaled to the box.
void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& colour);

}  // namespace raderu::skingen
