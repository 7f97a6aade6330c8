/*
 * Draws the named vector glyphs for buttons, emblems and icons, each designed on a 24 x 24 grid.
 * DrawGlyph saves the painter, turns on antialiasing, and builds a Grid that maps the grid onto
 * the largest square centred in the box. It then picks the glyph's strokes, fills or text in a
 * single switch. The small helpers Stroke, Chevron, KeyboardShape and Text draw in grid units, so
 * every width and font size scales with the box. The painter's state is saved and restored around
 * each glyph, so callers find their pen, brush and transform unchanged.
 */
#include "Glyphs.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

#include "Theme.h"

namespace raderu::skingen {
namespace {

// Glyphs are designed on a 24 x 24 grid and scaled into the box.
class Grid {
 public:
  // Maps the 24-unit grid onto a square of side min(width, height), centred in box. For a 48 x 32
  // box at the origin, side is 32; the origin moves to (24 - 16, 16 - 16) = (8, 0) and each unit
  // becomes 32 / 24 ≈ 1.33 px.
  Grid(QPainter& p, const QRectF& box) : p_(p) {
    const qreal side = std::min(box.width(), box.height());
    p_.save();
    p_.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    p_.scale(side / 24.0, side / 24.0);
  }
  // Undoes the save made in the constructor. In DrawGlyph this runs after its own restore, but two
  // saves are undone by two restores, so the painter still ends as it began.
  ~Grid() { p_.restore(); }

 private:
  QPainter& p_;
};

// Widths are in grid units, so a width of 2 on a 48-pixel box draws 4 pixels wide. Round caps and
// joins keep short strokes and corners soft at small sizes.
QPen Stroke(const QColor& c, qreal width = 2.0) {
  QPen pen(c, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// The tip sits at x 9.5 for a left chevron and at 14.5 for a right one; the two arms open towards
// the other side.
void Chevron(QPainter& p, bool left, const QColor& c) {
  p.setPen(Stroke(c, 2.4));
  const qreal x0 = left ? 14.5 : 9.5;
  const qreal x1 = left ? 9.5 : 14.5;
  p.drawPolyline(QPolygonF({QPointF(x0, 6.5), QPointF(x1, 12), QPointF(x0, 17.5)}));
}

// An outlined case holding two filled rows of five small keys at x 5 to 17.8, the last ending at
// 19.4, inside the outline's 2.5 to 21.5. A wider bar below stands for the space bar.
void KeyboardShape(QPainter& p, const QColor& c) {
  p.setPen(Stroke(c, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 5; ++i) p.drawRect(QRectF(5 + i * 3.2, 9 + row * 2.6, 1.6, 1.5));
  }
  p.drawRect(QRectF(8, 14.2, 8, 1.5));
}

// The font size is in grid units, so the text grows and shrinks with the box like the strokes.
void Text(QPainter& p, const QRectF& r, const QString& text, const QColor& c, qreal size) {
  p.setPen(c);
  p.setFont(theme::Font(size, true));
  p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& c) {
  // Returns before saving, so Glyph::None leaves the painter untouched.
  if (glyph == Glyph::None) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  Grid grid(p, box);
  // No brush by default, so outlines stay hollow. Only the filled shapes below set a brush of
  // their own.
  p.setBrush(Qt::NoBrush);
  switch (glyph) {
    case Glyph::None:
      break;
    case Glyph::Close:
    case Glyph::Cross:
      // The close glyph uses a thinner stroke than the standalone cross, which appears on larger
      // buttons.
      p.setPen(Stroke(c, glyph == Glyph::Close ? 1.8 : 2.4));
      p.drawLine(QPointF(7.5, 7.5), QPointF(16.5, 16.5));
      p.drawLine(QPointF(16.5, 7.5), QPointF(7.5, 16.5));
      break;
    case Glyph::Minimise:
      p.setPen(Stroke(c, 1.8));
      p.drawLine(QPointF(7, 15), QPointF(17, 15));
      break;
    case Glyph::Help:
      p.setPen(Stroke(c, 1.6));
      p.drawEllipse(QPointF(12, 12), 8, 8);
      Text(p, QRectF(4, 4, 16, 16), QStringLiteral("?"), c, 11);
      break;
    case Glyph::Menu:
      p.setPen(Stroke(c, 1.8));
      for (qreal y : {8.0, 12.0, 16.0}) p.drawLine(QPointF(6.5, y), QPointF(17.5, y));
      break;
    case Glyph::Globe: {
      p.setPen(Stroke(c, 1.5));
      // An outer circle and a narrow ellipse for the meridian, then the equator and two curved
      // parallels above and below it.
      p.drawEllipse(QPointF(12, 12), 8, 8);
      p.drawEllipse(QPointF(12, 12), 3.6, 8);
      p.drawLine(QPointF(4, 12), QPointF(20, 12));
      QPainterPath arcs;
      arcs.moveTo(5.6, 7.8);
      arcs.quadTo(12, 9.6, 18.4, 7.8);
      arcs.moveTo(5.6, 16.2);
      arcs.quadTo(12, 14.4, 18.4, 16.2);
      p.drawPath(arcs);
      break;
    }
    case Glyph::ChevronLeft:
    case Glyph::ChevronRight:
      Chevron(p, glyph == Glyph::ChevronLeft, c);
      break;
    case Glyph::Layers:
      Text(p, QRectF(0, 2, 24, 20), QStringLiteral("F\u21c4D"), c, 8.5);
      break;
    case Glyph::Plus:
      p.setPen(Stroke(c, 2.2));
      p.drawLine(QPointF(12, 6.5), QPointF(12, 17.5));
      p.drawLine(QPointF(6.5, 12), QPointF(17.5, 12));
      break;
    case Glyph::Minus:
      p.setPen(Stroke(c, 2.2));
      p.drawLine(QPointF(6.5, 12), QPointF(17.5, 12));
      break;
    case Glyph::Folder: {
      p.setPen(Stroke(c, 1.7));
      QPainterPath path;
      path.moveTo(3.5, 18);
      path.lineTo(3.5, 6.5);
      path.lineTo(9, 6.5);
      path.lineTo(11, 8.5);
      path.lineTo(20.5, 8.5);
      path.lineTo(20.5, 18);
      path.closeSubpath();
      p.drawPath(path);
      p.drawLine(QPointF(3.5, 11), QPointF(20.5, 11));
      break;
    }
    case Glyph::Disk:
      p.setPen(Stroke(c, 1.7));
      p.drawRoundedRect(QRectF(4.5, 4.5, 15, 15), 1.5, 1.5);
      p.drawRect(QRectF(8, 4.5, 8, 5));
      p.drawRoundedRect(QRectF(7.5, 13, 9, 6.5), 1, 1);
      break;
    case Glyph::Flash: {
      p.setPen(Stroke(c, 2.0));
      p.drawLine(QPointF(12, 16), QPointF(12, 5));
      p.drawPolyline(QPolygonF({QPointF(7.5, 9.5), QPointF(12, 5), QPointF(16.5, 9.5)}));
      p.drawLine(QPointF(5.5, 19.5), QPointF(18.5, 19.5));
      break;
    }
    case Glyph::Keyboard:
      KeyboardShape(p, c);
      break;
    case Glyph::Eraser: {
      // A circular arrow: back to the default.
      p.setPen(Stroke(c, 2.0));
      // Qt measures arc angles in sixteenths of a degree. The arc starts at 100° and runs 280°,
      // leaving an 80° gap near the top, where the arrowhead is drawn.
      p.drawArc(QRectF(5, 5, 14, 14), 100 * 16, 280 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF({QPointF(9.2, 2.6), QPointF(13.8, 5.6), QPointF(9.2, 8.4)}));
      break;
    }
    case Glyph::RecordDot:
      p.setPen(Qt::NoPen);
      // Always filled with the theme's record colour; the colour passed in is ignored.
      p.setBrush(theme::kRecord);
      p.drawEllipse(QPointF(12, 12), 5, 5);
      break;
    case Glyph::KeyCap:
      p.setPen(Stroke(c, 1.6));
      p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
      p.drawRoundedRect(QRectF(6.5, 5.5, 11, 10), 2, 2);
      Text(p, QRectF(6.5, 5.5, 11, 10), QStringLiteral("A"), c, 7);
      break;
    case Glyph::MacroReel:
      p.setPen(Stroke(c, 1.8));
      for (int i = 0; i < 3; ++i) {
        p.drawPoint(QPointF(4.5, 7 + i * 5));
        p.drawLine(QPointF(8, 7 + i * 5), QPointF(13, 7 + i * 5));
      }
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF({QPointF(15, 6.5), QPointF(21, 12), QPointF(15, 17.5)}));
      break;
    case Glyph::MediaNote:
      p.setPen(Stroke(c, 1.8));
      p.drawLine(QPointF(10, 17), QPointF(10, 5));
      p.drawLine(QPointF(10, 5), QPointF(18, 3.5));
      p.drawLine(QPointF(18, 3.5), QPointF(18, 15));
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QPointF(7.5, 17.5), 3, 2.4);
      p.drawEllipse(QPointF(15.5, 15.5), 3, 2.4);
      break;
    case Glyph::FunctionBolt:
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPolygon(QPolygonF({QPointF(13.5, 2.5), QPointF(5.5, 13.5), QPointF(11, 13.5),
                               QPointF(9.5, 21.5), QPointF(18.5, 10), QPointF(12.8, 10)}));
      break;
    case Glyph::Profiles:
      p.setPen(Stroke(c, 1.6));
      // Three cards stacked from back to front. Only the front card is filled, with the title bar
      // colour, so it hides the outlines of the two behind it. Changing the order would show those
      // outlines through it.
      p.drawRoundedRect(QRectF(7.5, 3.5, 13, 10), 2, 2);
      p.drawRoundedRect(QRectF(5.5, 6.5, 13, 10), 2, 2);
      p.setBrush(theme::kTitleBar);
      p.drawRoundedRect(QRectF(3.5, 9.5, 13, 10), 2, 2);
      break;
    case Glyph::Chip:
      p.setPen(Stroke(c, 1.6));
      p.drawRoundedRect(QRectF(6.5, 6.5, 11, 11), 1.5, 1.5);
      // Three pins on each side, at grid positions 9, 12 and 15, run from the chip's edge
      // outwards.
      for (int i = 0; i < 3; ++i) {
        const qreal t = 9 + i * 3;
        p.drawLine(QPointF(t, 3), QPointF(t, 6.5));
        p.drawLine(QPointF(t, 17.5), QPointF(t, 21));
        p.drawLine(QPointF(3, t), QPointF(6.5, t));
        p.drawLine(QPointF(17.5, t), QPointF(21, t));
      }
      break;
  }
  p.restore();
}

}  // namespace raderu::skingen
