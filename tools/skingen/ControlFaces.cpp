/*
 * Paints the face of one skin control as it looks in one state picture. DrawControlFace clips to
 * the control's rectangle and turns the picture into a Look with LookOf; a pressed picture whose
 * down state means disabled becomes Dimmed. It then hands off to one drawing routine per face
 * kind. Each routine picks its colours for the look and paints through Plate, Legend and
 * DrawGlyph. Painter state is saved and restored around the whole face, and DrawSymbolButton
 * builds a temporary control so it can use the same path.
 */
#include "ControlFaces.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "Glyphs.h"
#include "Theme.h"

namespace raderu::skingen {
namespace {

using namespace theme;

// The look a face takes in one picture.
enum class Look { Normal, Hover, Pressed, Chosen, Dimmed, Unmarked, Marked };

// The two mark pictures differ only for key faces; any other face draws its normal look there.
Look LookOf(const Control& c, Picture picture) {
  switch (picture) {
    case Picture::Normal:
      return Look::Normal;
    case Picture::Over:
      return Look::Hover;
    case Picture::Down:
      return Look::Pressed;
    case Picture::Disable:
      return c.disableIsChosen ? Look::Chosen : Look::Dimmed;
    case Picture::Mark0:
      return (c.face == Face::Key || c.face == Face::GKey) ? Look::Unmarked : Look::Normal;
    case Picture::Mark1:
      return (c.face == Face::Key || c.face == Face::GKey) ? Look::Marked : Look::Normal;
  }
  return Look::Normal;
}

// Buttons copy their rectangle out of the pictures; the visible face keeps a one-pixel margin
// inside it, so a copy that is off by a pixel still shows the whole face on the background.
QRectF FaceRect(const QRect& r) {
  // The 1.5 inset leaves the one-pixel margin and puts the 1-pixel pen on pixel centres; a 40x30
  // rect becomes 37x27 starting at (1.5, 1.5).
  return QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
}

// Blends each channel linearly, so t = 0 gives a and t = 1 gives b; the alpha is dropped and comes
// out opaque.
QColor Mix(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

void Plate(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom,
           const QColor& edge, qreal radius) {
  // The gradient runs from the top edge to the bottom edge, so the shading is vertical only.
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setPen(QPen(edge, 1));
  p.setBrush(g);
  p.drawRoundedRect(r, radius, radius);
}

// Largest pixel size up to `size` at which text fits width.
qreal FitSize(const QString& text, qreal size, qreal width, bool bold) {
  // Steps down by 0.5 from the requested size; if nothing above 6 fits, the loop ends at 6 and
  // returns it even when the text is still too wide.
  for (; size > 6; size -= 0.5) {
    if (QFontMetricsF(Font(size, bold)).horizontalAdvance(text) <= width) break;
  }
  return size;
}

void Legend(QPainter& p, const QRectF& r, const QString& text, const QColor& c, qreal size,
            bool bold, Qt::Alignment align = Qt::AlignCenter) {
  // Returns before the font and pen are set, so an empty legend leaves the painter as it was.
  if (text.isEmpty()) return;
  p.setFont(Font(FitSize(text, size, r.width(), bold), bold));
  p.setPen(c);
  p.drawText(r, align, text);
}

// Legend classes: one character, a short code such as "F10" or "D1", or a word.
enum class LegendKind { Symbol, Code, Word };

LegendKind KindOf(const QString& legend) {
  if (legend.size() == 1) return LegendKind::Symbol;
  const bool hasDigit =
      std::any_of(legend.begin(), legend.end(), [](QChar ch) { return ch.isDigit(); });
  // "F10" and "D1" have a digit and at most 3 characters, and "Fn" is named, so all three are
  // Codes. "Esc" has no digit and is a Word.
  if (legend.size() <= 3 && (hasDigit || legend == QLatin1String("Fn"))) return LegendKind::Code;
  return LegendKind::Word;
}

void KeyLegends(QPainter& p, const Control& c, const QRectF& cap, const QColor& main,
                const QColor& second) {
  // The bottom inset is larger than the top one, leaving room for the accent bar and the pressed
  // shift.
  const QRectF inner = cap.adjusted(4, 3, -4, -5);
  if (c.captioned) {
    // Small, in the corner above the caption the program centres on the key.
    Legend(p, QRectF(cap.left() + 3, cap.top() + 1.5, cap.width() - 6, 9), c.legend, second, 7.5,
           false, Qt::AlignLeft | Qt::AlignTop);
    return;
  }
  if (c.legend2.isEmpty()) {
    switch (KindOf(c.legend)) {
      case LegendKind::Symbol:
        Legend(p, inner, c.legend, main, 14, true);
        break;
      case LegendKind::Code:
        Legend(p, inner, c.legend, main, 12, true);
        break;
      case LegendKind::Word:
        Legend(p, inner, c.legend, main, 10, false);
        break;
    }
    return;
  }
  // A single digit with a longer second legend is taken as a keypad key; a one-character second
  // legend goes to the stacked branch below.
  if (c.legend2.size() > 1 && c.legend.size() == 1 && c.legend[0].isDigit()) {
    // Keypad: the digit, and the second function in small type below it.
    Legend(p, inner.adjusted(0, 0, 0, -inner.height() * 0.38), c.legend, main, 13, true);
    Legend(p, inner.adjusted(0, inner.height() * 0.58, 0, 0), c.legend2, second, 8, false);
    return;
  }
  // Two symbols: the shifted one above the plain one.
  const qreal half = inner.height() / 2;
  Legend(p, QRectF(inner.left(), inner.top() - 1, inner.width(), half + 1), c.legend2, second, 11,
         false);
  Legend(p, QRectF(inner.left(), inner.top() + half - 1, inner.width(), half + 1), c.legend, main,
         12, true);
}

void DrawKey(QPainter& p, const Control& c, Look look) {
  QRectF cap = FaceRect(c.rect);
  QColor top = kCapTop, bottom = kCapBottom, edge = kCapEdge;
  QColor main = kLegend, second = kLegendDim;
  switch (look) {
    case Look::Hover:
      top = kCapHoverTop;
      bottom = kCapHoverBottom;
      edge = kAccent;
      break;
    case Look::Pressed:
      top = kCapDown;
      bottom = kCapDown;
      edge = kAccent;
      main = kAccent;
      // Both edges move down one pixel, and then the bottom moves back, so the cap loses its top
      // pixel and looks pushed in.
      cap.translate(0, 1);
      cap.setBottom(cap.bottom() - 1);
      break;
    case Look::Chosen:
      main = kAccent;
      second = Mix(kAccent, kCapBottom, 0.35);
      edge = kAccentDeep;
      break;
    case Look::Dimmed:
      main = kLegendFaint;
      second = kLegendFaint;
      break;
    case Look::Unmarked:
      main = kLegendDim;
      second = kLegendFaint;
      break;
    case Look::Marked:
      edge = kAccent;
      break;
    case Look::Normal:
      break;
  }
  Plate(p, cap, top, bottom, edge, 4);
  // Top-edge highlight of the cap.
  p.setPen(QPen(QColor(255, 255, 255, look == Look::Pressed ? 8 : 22), 1));
  p.drawLine(QPointF(cap.left() + 4, cap.top() + 1.5), QPointF(cap.right() - 4, cap.top() + 1.5));
  KeyLegends(p, c, cap, main, second);
  if (look == Look::Chosen) {
    // Assigned keys carry an accent bar along the bottom of the cap.
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(cap.left() + 5, cap.bottom() - 4, cap.width() - 10, 2.2), 1, 1);
  }
  if (look == Look::Unmarked || look == Look::Marked) {
    const QPointF dot(cap.right() - 6, cap.top() + 6);
    if (look == Look::Marked) {
      p.setPen(Qt::NoPen);
      p.setBrush(kAccent);
      p.drawEllipse(dot, 3.6, 3.6);
    } else {
      p.setPen(QPen(kLegendFaint, 1.2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(dot, 3, 3);
    }
  }
}

void DrawPlate(QPainter& p, const Control& c, Look look, bool recording) {
  QRectF r = FaceRect(c.rect);
  QColor top = kPlateTop, bottom = kPlateBottom, edge = kCapEdge, glyph = kLegend;
  if (look == Look::Hover) {
    top = kCapHoverTop;
    bottom = kCapHoverBottom;
    edge = kAccent;
    glyph = kAccent;
  } else if (look == Look::Pressed) {
    top = bottom = kCapDown;
    edge = kAccent;
    glyph = kAccent;
  } else if (look == Look::Dimmed) {
    top = bottom = kPlateDisabled;
    edge = kCardEdge;
    glyph = kLegendFaint;
  } else if (look == Look::Chosen) {
    top = kCapHoverTop;
    bottom = kCapBottom;
    edge = kAccentDeep;
  }
  // The recording tint goes on after the look's colours, so a recording button keeps its hover or
  // pressed shading at 25% toward kRecord.
  if (recording) {
    top = Mix(top, kRecord, 0.25);
    bottom = Mix(bottom, kRecord, 0.25);
    edge = kRecord;
  }
  Plate(p, r, top, bottom, edge, 5);
  if (look == Look::Chosen || look == Look::Pressed) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(r.left() + 6, r.bottom() - 4, r.width() - 12, 2.5), 1, 1);
  }
  if (c.glyph == Glyph::None) return;
  if (c.glyph == Glyph::Layers) {
    // The Layers glyph is drawn as text and fitted from size 12 like any legend.
    Legend(p, r, QStringLiteral("F\u21c4D"), glyph, 12, true);
  } else if (c.face == Face::TextButton) {
    // A glyph on a caption button sits at the left, clear of the centred caption.
    DrawGlyph(p, c.glyph, QRectF(r.left() + 6, r.top(), r.height(), r.height()), glyph);
  } else {
    // Shorter side minus 6, so the glyph stays inside the plate's rounded edge.
    const qreal side = std::min(r.width(), r.height()) - 6;
    DrawGlyph(p, c.glyph, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
              glyph);
  }
}

void DrawTitleButton(QPainter& p, const Control& c, Look look) {
  const QRectF r = FaceRect(c.rect);
  QColor glyph = kLegendDim;
  const bool close = c.glyph == Glyph::Close;
  p.setPen(Qt::NoPen);
  if (look == Look::Hover || look == Look::Pressed) {
    // Only hover and pressed draw a background: red for the close button, dark grey for the
    // others, and darker shades when pressed.
    p.setBrush(close ? QColor(0xc4, 0x2b, 0x1c) : QColor(0x26, 0x2a, 0x33));
    if (look == Look::Pressed) p.setBrush(close ? QColor(0x9a, 0x22, 0x16) : kCapDown);
    p.drawRoundedRect(r, 5, 5);
    glyph = close ? kLegend : (look == Look::Pressed ? kAccent : kLegend);
  } else if (look == Look::Dimmed) {
    glyph = kLegendFaint;
  }
  DrawGlyph(p, c.glyph, QRectF(r.center().x() - 10, r.center().y() - 10, 20, 20), glyph);
}

void DrawTab(QPainter& p, const Control& c, Look look) {
  const QRectF r = FaceRect(c.rect);
  QColor fill = kPlateBottom, edge = kCardEdge;
  if (look == Look::Hover) fill = kCapHoverBottom;
  // Pressed fills with kCard.
  if (look == Look::Pressed) fill = kCard;
  if (look == Look::Dimmed) fill = kWindow;
  p.setPen(QPen(edge, 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, 6, 6);
  if (look == Look::Hover || look == Look::Pressed) {
    // The down picture doubles as the selected tab.
    p.setPen(Qt::NoPen);
    p.setBrush(look == Look::Pressed ? kAccent : kAccentDeep);
    p.drawRoundedRect(QRectF(r.left() + 8, r.bottom() - 4, r.width() - 16, 3), 1.5, 1.5);
  }
}

void DrawLockLamp(QPainter& p, const Control& c, Look look) {
  const QRectF r = FaceRect(c.rect);
  // The hover picture is used as the lit state; every other picture draws the lamp dark.
  const bool lit = look == Look::Hover;
  p.setPen(QPen(kCardEdge, 1));
  p.setBrush(kWell);
  p.drawRoundedRect(r, 5, 5);
  const QPointF lamp(r.left() + 10, r.center().y());
  if (lit) {
    QRadialGradient glow(lamp, 9);
    glow.setColorAt(0, kAccentGlow);
    glow.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(lamp, 9, 9);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(lit ? kAccent : QColor(0x3a, 0x3f, 0x4a));
  p.drawEllipse(lamp, 3.5, 3.5);
  // The lamp's mark: 1 for Num Lock, A for Caps Lock, an arrow for Scroll Lock.
  const QRectF markBox(r.left() + 18, r.top(), r.width() - 22, r.height());
  Legend(p, markBox, c.legend, lit ? kLegend : kLegendDim, 12, true);
}

void DrawBankLamp(QPainter& p, const Control& c, Look look) {
  const QRectF r = FaceRect(c.rect);
  const bool bankB = look == Look::Hover;
  p.setPen(QPen(kCardEdge, 1));
  p.setBrush(kWell);
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  const QRectF halves[] = {
      QRectF(r.left() + 3, r.top() + 3, r.width() / 2 - 4, r.height() - 6),
      QRectF(r.center().x() + 1, r.top() + 3, r.width() / 2 - 4, r.height() - 6)};
  for (int i = 0; i < 2; ++i) {
    // Half 0 is lit when the look is not Hover and half 1 when it is, so exactly one half is lit
    // in each picture.
    const bool lit = (i == 1) == bankB;
    if (lit) {
      p.setPen(Qt::NoPen);
      p.setBrush(Mix(kAccent, kWell, 0.15));
      p.drawRoundedRect(halves[i], halves[i].height() / 2, halves[i].height() / 2);
    }
    // A lit half uses kWell text on the near-accent fill, for contrast.
    Legend(p, halves[i], i == 0 ? c.legend : c.legend2, lit ? kWell : kLegendDim, 13, true);
  }
}

void DrawRateButton(QPainter& p, const Control& c, Look look) {
  const QRectF r = FaceRect(c.rect);
  QColor fill = kPlateBottom, edge = kCapEdge, text = kLegendDim;
  if (look == Look::Hover) {
    fill = kCapHoverBottom;
    edge = kAccent;
    text = kLegend;
  } else if (look == Look::Pressed) {
    fill = kCapDown;
    edge = kAccent;
    text = kAccent;
  } else if (look == Look::Chosen) {
    fill = kAccent;
    edge = kAccent;
    text = kWell;
  }
  p.setPen(QPen(edge, 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, 4, 4);
  Legend(p, r, c.legend, text, 12, true);
}

void DrawEmblem(QPainter& p, const Control& c, Glyph glyph) {
  const QRectF r = FaceRect(c.rect);
  p.setPen(QPen(kCardEdge, 1));
  p.setBrush(kWell);
  p.drawRoundedRect(r, 7, 7);
  // The glyph takes 72% of the shorter side, centred.
  const qreal side = std::min(r.width(), r.height()) * 0.72;
  DrawGlyph(p, glyph, QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
            kAccent);
}

}  // namespace

void DrawControlFace(QPainter& p, const WindowSkin& w, const Control& c,
                     const StatePicture& picture) {
  // A control with no rectangle, or a Widget face, gets nothing painted.
  if (c.rect.isNull() || c.face == Face::Widget) return;
  // The save here and the restore at the end keep the render hints and the clip from reaching the
  // caller's later drawing.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setClipRect(c.rect);
  Look look = LookOf(c, picture.picture);
  // Demoted after LookOf, so the down picture of such a control draws as dimmed.
  if (look == Look::Pressed && picture.downIsDisabled) look = Look::Dimmed;
  switch (c.face) {
    case Face::Widget:
      break;
    case Face::Key:
    case Face::GKey:
      DrawKey(p, c, look);
      break;
    case Face::TextButton:
    case Face::SymbolButton:
      DrawPlate(p, c, look, picture.recording && c.key == w.recordKey);
      break;
    case Face::TitleButton:
      DrawTitleButton(p, c, look);
      break;
    case Face::Tab:
      DrawTab(p, c, look);
      break;
    case Face::LockLamp:
      DrawLockLamp(p, c, look);
      break;
    case Face::BankLamp:
      DrawBankLamp(p, c, look);
      break;
    case Face::RateButton:
      DrawRateButton(p, c, look);
      break;
    case Face::Emblem:
      // Only the control whose key is the view emblem key takes the picture's view glyph, and only
      // when the picture has one.
      DrawEmblem(p, c,
                 c.key == w.viewEmblemKey && picture.viewGlyph != Glyph::None ? picture.viewGlyph
                                                                              : c.glyph);
      break;
  }
  p.restore();
}

// Builds a bare symbol-button control with a default skin, so the face is drawn by the same
// routine and rules as skin controls.
void DrawSymbolButton(QPainter& p, const QRect& rect, Glyph glyph, Picture look) {
  Control c;
  c.rect = rect;
  c.face = Face::SymbolButton;
  c.glyph = glyph;
  WindowSkin none;
  DrawControlFace(p, none, c, StatePicture{QString(), look});
}

}  // namespace raderu::skingen
