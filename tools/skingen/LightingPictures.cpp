/*
 * Draws the lighting panel's small pictures and the progress-bar frames, and saves each one as a
 * file in the skin folder. WriteLightingPictures builds a list of items, each holding a file name,
 * a logical size, a ground colour and a Draw closure that has already captured its look. For every
 * scale in kPictureScales, Render paints each item and SavePicture writes it under ScaledName.
 * Errors are collected and the remaining pictures are still written.
 */
#include "LightingPictures.h"

#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>

#include "SkinWriter.h"
#include "Theme.h"

namespace raderu::skingen {
namespace {

using namespace theme;
using Draw = std::function<void(QPainter&, const QRectF&)>;

// Every lighting picture sits on the lighting panel's card.
QImage Render(QSize size, int scale, const QColor& ground, const Draw& draw) {
  // ScaledCanvas gives the image its size times scale in pixels, with that device pixel ratio, so
  // the closure draws in logical units. For example, a 150x24 slider at scale 2 is 300x48 pixels,
  // but the rect passed to the closure is still 0,0,150,24.
  QImage image = ScaledCanvas(size, scale, QImage::Format_RGB32);
  image.fill(ground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  draw(p, QRectF(0, 0, size.width(), size.height()));
  return image;
}

QPen Stroke(const QColor& c, qreal width) {
  QPen pen(c, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// A small plate: chosen plates carry the accent.
void Plate(QPainter& p, const QRectF& r, bool chosen) {
  // The half-pixel inset centres the one-pixel border on whole pixels inside the rect, so the edge
  // stays sharp and is not cut off.
  const QRectF face = r.adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(chosen ? kAccent : kCapEdge, 1));
  p.setBrush(chosen ? QColor(0x3a, 0x2a, 0x1c) : kPlateBottom);
  p.drawRoundedRect(face, 5, 5);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
  p.setPen(Stroke(c, 2));
  p.drawLine(from, to);
  // The line runs from the tip back toward the start. Turning copies of it 40 degrees each way
  // about the tip gives the two head strokes, each 4.5 long.
  const QLineF line(to, from);
  QLineF head1 = line;
  head1.setLength(4.5);
  head1.setAngle(line.angle() + 40);
  QLineF head2 = line;
  head2.setLength(4.5);
  head2.setAngle(line.angle() - 40);
  p.drawLine(head1);
  p.drawLine(head2);
}

enum class Direction { Left, Right, Up, Down, Spread, Converge };

Draw DirectionButton(Direction d, bool chosen) {
  return [d, chosen](QPainter& p, const QRectF& r) {
    Plate(p, r, chosen);
    const QColor c = chosen ? kAccent : kLegendDim;
    const QPointF m = r.center();
    switch (d) {
      case Direction::Left:
        Arrow(p, m + QPointF(7, 0), m + QPointF(-7, 0), c);
        break;
      case Direction::Right:
        Arrow(p, m + QPointF(-7, 0), m + QPointF(7, 0), c);
        break;
      case Direction::Up:
        Arrow(p, m + QPointF(0, 6), m + QPointF(0, -6), c);
        break;
      case Direction::Down:
        Arrow(p, m + QPointF(0, -6), m + QPointF(0, 6), c);
        break;
      // Spread points two arrows outward from a 5-wide gap at the centre. Converge points them
      // inward and marks the meeting point with a dot.
      case Direction::Spread:
        Arrow(p, m + QPointF(-2.5, 0), m + QPointF(-10, 0), c);
        Arrow(p, m + QPointF(2.5, 0), m + QPointF(10, 0), c);
        break;
      case Direction::Converge:
        Arrow(p, m + QPointF(-11, 0), m + QPointF(-3.5, 0), c);
        Arrow(p, m + QPointF(11, 0), m + QPointF(3.5, 0), c);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(m, 1.6, 1.6);
        break;
    }
  };
}

Draw LightToggle(bool on) {
  return [on](QPainter& p, const QRectF& r) {
    const QRectF track = r.adjusted(1, 2, -1, -2);
    p.setPen(QPen(on ? kAccent : kCapEdge, 1));
    p.setBrush(on ? kAccent : QColor(0x2a, 0x2e, 0x37));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // For a 48x24 toggle the track is 46x20, so the radius is 7. The knob centre sits 10 in from
    // one end: at x 37 when on and at x 11 when off.
    const qreal radius = track.height() / 2 - 3;
    const QPointF knob(on ? track.right() - radius - 3 : track.left() + radius + 3,
                       track.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(Qt::white) : kLegendDim);
    p.drawEllipse(knob, radius, radius);
  };
}

Draw Multicolour(bool on) {
  return [on](QPainter& p, const QRectF& r) {
    Plate(p, r, on);
    const QPointF m = r.center();
    if (on) {
      // The conical gradient starts at 90 degrees and its six stops fall at 0, 0.2 and so on up to
      // 1.0. The first and last hues are the same, so the ring closes without a seam.
      QConicalGradient g(m, 90);
      const QColor hues[] = {QColor(0xff, 0x3b, 0x3b), QColor(0xff, 0xd4, 0x2a),
                             QColor(0x3c, 0xd0, 0x5a), QColor(0x2f, 0x9b, 0xff),
                             QColor(0xb0, 0x4d, 0xff), QColor(0xff, 0x3b, 0x3b)};
      for (int i = 0; i < 6; ++i) g.setColorAt(i / 5.0, hues[i]);
      p.setPen(QPen(QBrush(g), 3.2));
    } else {
      p.setPen(QPen(kLegendFaint, 3.2));
    }
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m, 6.5, 6.5);
  };
}

Draw GridColour(const QColor& colour, bool chosen) {
  return [colour, chosen](QPainter& p, const QRectF& r) {
    p.setPen(chosen ? QPen(Qt::white, 2) : QPen(kCapEdge, 1));
    p.setBrush(colour);
    // The chosen swatch is inset 1.5 instead of 2.5 and edged in white, so it looks slightly
    // larger, and a check mark is drawn over its colour.
    p.drawRoundedRect(r.adjusted(chosen ? 1.5 : 2.5, chosen ? 1.5 : 2.5, chosen ? -1.5 : -2.5,
                                 chosen ? -1.5 : -2.5),
                      4, 4);
    if (chosen) {
      p.setPen(Stroke(QColor(0x10, 0x12, 0x16), 2.2));
      const QPointF m = r.center();
      p.drawPolyline(
          QPolygonF({m + QPointF(-4.5, 0), m + QPointF(-1.2, 3.5), m + QPointF(4.8, -3.5)}));
    }
  };
}

// Tool 1 paints one colour; tool 2 links keys to the base colour.
Draw Tool(int tool, bool chosen) {
  return [tool, chosen](QPainter& p, const QRectF& r) {
    Plate(p, r, chosen);
    const QColor c = chosen ? kAccent : kLegendDim;
    const QPointF m = r.center();
    // Tool 1 is drawn around the origin after moving to the centre and turning 45 degrees; save
    // and restore keep that transform away from later drawing. Any other tool number draws two
    // overlapping rounded links.
    if (tool == 1) {
      p.save();
      p.translate(m);
      p.rotate(-45);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawRoundedRect(QRectF(-2, -9, 4, 9), 1.5, 1.5);
      p.drawRoundedRect(QRectF(-3.5, 0, 7, 3), 1, 1);
      QPainterPath tip;
      tip.moveTo(-3.5, 3);
      tip.lineTo(3.5, 3);
      tip.quadTo(2.5, 8, 0, 10);
      tip.quadTo(-2.5, 8, -3.5, 3);
      p.drawPath(tip);
      p.restore();
    } else {
      p.setPen(Stroke(c, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(m.x() - 10, m.y() - 4, 11, 8), 4, 4);
      p.drawRoundedRect(QRectF(m.x() - 1, m.y() - 4, 11, 8), 4, 4);
    }
  };
}

// A whole slider at one of its five positions.
Draw Slider(int position, bool brightness) {
  return [position, brightness](QPainter& p, const QRectF& r) {
    const qreal left = 9;
    const qreal right = r.width() - 9;
    const qreal y = r.center().y();
    // Positions 0 to 4 divide the track evenly. For a 150-wide slider the track runs from 9 to
    // 141, so position 2 puts the knob at 75. The fill, the lit ticks and the knob all follow this
    // same value.
    const qreal knob = left + (right - left) * position / 4.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kWell);
    p.drawRoundedRect(QRectF(left - 2, y - 2.5, right - left + 4, 5), 2.5, 2.5);
    QLinearGradient fill(left, 0, right, 0);
    // The brightness slider starts its fill darker than the speed slider does; both end on the
    // accent.
    fill.setColorAt(0, brightness ? kAccentDeep.darker(180) : kAccentDeep);
    fill.setColorAt(1, kAccent);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(left - 2, y - 2.5, knob - left + 4, 5), 2.5, 2.5);
    for (int i = 0; i < 5; ++i) {
      const qreal x = left + (right - left) * i / 4.0;
      p.setBrush(i <= position ? QColor(0xff, 0xd1, 0xa3) : kLegendFaint);
      p.drawEllipse(QPointF(x, y + 8), 1.2, 1.2);
    }
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(QPointF(knob, y + 1), 7.5, 7.5);
    p.setPen(QPen(kAccent, 2));
    p.setBrush(kLegend);
    p.drawEllipse(QPointF(knob, y), 6.5, 6.5);
  };
}

// Frame f of the looping progress bar: a bright segment running along the track.
Draw Progress(int frame) {
  return [frame](QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(kWell);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setClipRect(r);
    const qreal length = 48;
    // Each frame moves the segment on by a tenth of the width, so on a 160-wide track frame 3
    // starts at 48. A second copy is drawn one width to the left. In frame 9 the part running past
    // x 160 therefore reappears from -16 to 32, and the clip keeps both copies inside the track.
    const qreal start = frame * r.width() / 10.0;
    for (qreal offset : {0.0, -r.width()}) {
      const qreal x = start + offset;
      QLinearGradient g(x, 0, x + length, 0);
      g.setColorAt(0, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
      g.setColorAt(0.7, kAccent);
      g.setColorAt(1, QColor(0xff, 0xc9, 0x8f));
      p.setBrush(g);
      p.drawRoundedRect(QRectF(x, r.top() + 1, length, r.height() - 2), 3, 3);
    }
  };
}

}  // namespace

bool WriteLightingPictures(const QString& skinFolder, QStringList& errors) {
  struct Item {
    QString name;
    QSize size;
    QColor ground;
    Draw draw;
  };
  // In each pair the first name gets the off or unchosen look and the second name gets the on or
  // chosen look.
  std::vector<Item> items = {
      {"dengup.bmp", kLightToggleSize, kCard, LightToggle(false)},
      {"dengdown.bmp", kLightToggleSize, kCard, LightToggle(true)},
      {"sjsup.bmp", kMulticolourSize, kCard, Multicolour(false)},
      {"sjsdown.bmp", kMulticolourSize, kCard, Multicolour(true)},
  };
  const struct {
    const char* up;
    const char* down;
    Direction d;
  } directions[] = {
      {"leftup", "leftdown", Direction::Left},     {"rightup", "rightdown", Direction::Right},
      {"upup", "updown", Direction::Up},           {"downup", "downdown", Direction::Down},
      {"kuosan", "kuosandown", Direction::Spread}, {"julong", "julongdown", Direction::Converge}};
  for (const auto& d : directions) {
    items.push_back(
        {QString::fromLatin1(d.up) + ".bmp", kDirectionSize, kCard, DirectionButton(d.d, false)});
    items.push_back(
        {QString::fromLatin1(d.down) + ".bmp", kDirectionSize, kCard, DirectionButton(d.d, true)});
  }
  const struct {
    const char* name;
    QColor colour;
  } grid[] = {{"hong", QColor(0xe5, 0x39, 0x35)},
              {"huang", QColor(0xfd, 0xd8, 0x35)},
              {"lv", QColor(0x43, 0xa0, 0x47)},
              {"lan", QColor(0x1e, 0x88, 0xe5)}};
  for (const auto& g : grid) {
    items.push_back({QString::fromLatin1(g.name) + ".bmp", kGridColourSize, kCard,
                     GridColour(g.colour, false)});
    items.push_back({QString::fromLatin1(g.name) + "ok.bmp", kGridColourSize, kCard,
                     GridColour(g.colour, true)});
  }
  for (int tool = 1; tool <= 2; ++tool) {
    items.push_back(
        {QStringLiteral("user%1up.bmp").arg(tool), kToolSize, kCard, Tool(tool, false)});
    items.push_back(
        {QStringLiteral("user%1down.bmp").arg(tool), kToolSize, kCard, Tool(tool, true)});
  }
  // Slider files are numbered 0 to 4 for the brightness look and 6 to 10 for the speed look,
  // position for position. No 5.bmp is written.
  for (int position = 0; position < 5; ++position) {
    items.push_back(
        {QStringLiteral("%1.bmp").arg(position), kSliderSize, kCard, Slider(position, true)});
    items.push_back(
        {QStringLiteral("%1.bmp").arg(6 + position), kSliderSize, kCard, Slider(position, false)});
  }
  // Progress frames are numbered from 1, and they sit on the window colour instead of the card.
  for (int frame = 0; frame < 10; ++frame) {
    items.push_back(
        {QStringLiteral("jdt%1.bmp").arg(frame + 1), kProgressSize, kWindow, Progress(frame)});
  }
  bool ok = true;
  for (const int scale : kPictureScales) {
    for (const Item& item : items) {
      // SavePicture comes before && ok so that one failed write does not skip the pictures after
      // it.
      ok = SavePicture(Render(item.size, scale, item.ground, item.draw),
                       skinFolder + '/' + ScaledName(item.name, scale), errors) &&
           ok;
    }
  }
  return ok;
}

}  // namespace raderu::skingen
