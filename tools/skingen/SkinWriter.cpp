/*
 * Turns one WindowSkin into its files, and supplies the picture and file helpers that the other
 * writers share. WriteWindowSkin runs Check first and writes nothing if it fails. Otherwise it
 * writes the unscaled mask, then at each scale the background, every state picture drawn over that
 * background and the optional sprite, and finally the INI text. WriteFile and SavePicture go
 * through QSaveFile and add failures to errors instead of stopping.
 */
#include "SkinWriter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSet>

#include "ControlFaces.h"
#include "Glyphs.h"
#include "Theme.h"

namespace raderu::skingen {
namespace {

using namespace theme;

QPainterPath WindowShape(const WindowSkin& w) {
  QPainterPath path;
  path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(w.size)), w.cornerRadius, w.cornerRadius);
  return path;
}

void DrawWordmark(QPainter& p, const QRect& r) {
  DrawGlyph(p, Glyph::Keyboard, QRectF(r.left(), r.top(), r.height(), r.height()), kAccent);
  QFont f = Font(15, true);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  p.setFont(f);
  p.setPen(kLegend);
  p.drawText(QRect(r.left() + r.height() + 10, r.top(), r.width() - r.height() - 10, r.height()),
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RADERU"));
}

void DrawDecor(QPainter& p, const Decor& d) {
  switch (d.kind) {
    case DecorKind::TitleBar:
      p.fillRect(d.rect, kTitleBar);
      p.fillRect(QRect(d.rect.left(), d.rect.bottom(), d.rect.width(), 1), kCardEdge);
      break;
    case DecorKind::Card:
      p.setPen(QPen(kCardEdge, 1));
      p.setBrush(kCard);
      p.drawRoundedRect(QRectF(d.rect).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
      break;
    case DecorKind::Well:
      p.setPen(QPen(kCardEdge, 1));
      p.setBrush(kWell);
      p.drawRoundedRect(QRectF(d.rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
      break;
    case DecorKind::Wordmark:
      DrawWordmark(p, d.rect);
      break;
    case DecorKind::Divider:
      p.fillRect(d.rect, kCardEdge);
      break;
    case DecorKind::TitleIcon:
      DrawGlyph(p, d.glyph, QRectF(d.rect), kAccent);
      break;
  }
}

QImage Background(const WindowSkin& w, int scale) {
  QImage image = ScaledCanvas(w.size, scale, QImage::Format_RGB32);
  image.fill(kWindow);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QPainterPath shape = WindowShape(w);
  // The decor is clipped to the rounded window shape. The one-pixel border is then drawn with
  // clipping off, inset half a pixel so it runs along the edge.
  p.setClipPath(shape);
  for (const Decor& d : w.decor) DrawDecor(p, d);
  p.setClipping(false);
  p.setPen(QPen(kCardEdge, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(0.5, 0.5, w.size.width() - 1, w.size.height() - 1), w.cornerRadius,
                    w.cornerRadius);
  return image;
}

// White where the window is cut away, black where it is shown; no soft edge, since every
// pixel that is not exactly white belongs to the window. Drawn at 1x only: the window's shape
// is set in logical pixels at every scale.
QImage Mask(const WindowSkin& w) {
  QImage image(w.size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  // Without antialiasing every pixel is pure black or pure white, so the threshold conversion to
  // one bit keeps the curve exactly as drawn.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPath(WindowShape(w));
  p.end();
  return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// A state surface is the window plus 100 pixels each way. The program draws a picture into it
// at the picture's own size; a loader may instead stretch it over a square as wide as the
// surface. A picture of exactly that square lands one to one under both, with the window's
// look in its top-left corner and plain background around it.
QImage StateCanvas(const WindowSkin& w, int scale) {
  // For the 1040x536 main window the canvas is a 1140x1140 logical square, which is 2280 pixels
  // wide at scale 2.
  const int side = w.size.width() + 100;
  QImage image = ScaledCanvas(QSize(side, side), scale, QImage::Format_RGB32);
  image.fill(kWindow);
  return image;
}

// The background must be drawn at the same scale.
QImage DrawStatePicture(const WindowSkin& w, const QImage& background, const StatePicture& picture,
                        int scale) {
  QImage image = StateCanvas(w, scale);
  QPainter p(&image);
  // Both images carry the same device pixel ratio, so the background lands at its logical size.
  // The controls are then drawn in list order, so a later control paints over an earlier one.
  p.drawImage(0, 0, background);
  for (const Control& c : w.controls) DrawControlFace(p, w, c, picture);
  return image;
}

// Loaded like a state picture, so it takes the same square.
QImage Sprite(const WindowSkin& w, int scale) {
  QImage image = StateCanvas(w, scale);
  QPainter p(&image);
  // The sprite looks are drawn on the plain window colour, with no background or decor.
  for (const Record2& r : w.records2) DrawSymbolButton(p, r.rect, r.glyph, r.picture);
  return image;
}

QString Record(const QRect& r) {
  // For example, QRect(28, 490, 28, 30) becomes "28,490,28,30".
  if (r.isNull()) return QStringLiteral("1,1,1,1");
  return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QByteArray IniText(const WindowSkin& w) {
  QString text = QStringLiteral("[SCREEN]\nMain=%1\nMask=%2\n").arg(w.background, w.mask);
  // Link is written only when it is set. BUTTONINFO follows the order of the controls, and
  // BUTTONINFO2 appears only when there are sprite records.
  if (!w.link.isEmpty()) text += QStringLiteral("Link=%1\n").arg(w.link);
  text += QStringLiteral("\n[BUTTONINFO]\n");
  for (const Control& c : w.controls) text += c.key + '=' + Record(c.rect) + '\n';
  if (!w.records2.empty()) {
    text += QStringLiteral("\n[BUTTONINFO2]\n");
    for (const Record2& r : w.records2) text += r.key + '=' + Record(r.rect) + '\n';
  }
  return text.toUtf8();
}

bool Check(const WindowSkin& w, QStringList& errors) {
  QSet<QString> keys;
  const QRect window(QPoint(0, 0), w.size);
  bool ok = true;
  for (const Control& c : w.controls) {
    // Keys are compared in upper case, so two keys that differ only in case count as a repeat.
    // Each repeat is reported.
    if (keys.contains(c.key.toUpper())) {
      errors << QStringLiteral("%1: layout key %2 twice").arg(w.iniName, c.key);
      ok = false;
    }
    keys.insert(c.key.toUpper());
    // Controls with null rects skip the bounds test. Any other rect must lie wholly inside the
    // window. Checking goes on after a problem so that every problem is listed.
    if (!c.rect.isNull() && !window.contains(c.rect)) {
      errors << QStringLiteral("%1: %2 lies outside the window").arg(w.iniName, c.key);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

QString ScaledName(const QString& name, int scale) {
  if (scale == 1) return name;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString suffix = QStringLiteral("@%1x").arg(scale);
  return dot < 0 ? name + suffix : name.left(dot) + suffix + name.mid(dot);
}

QImage ScaledCanvas(QSize logicalSize, int scale, QImage::Format format) {
  // The pixel size is the logical size times scale, with that device pixel ratio. The pixels are
  // left uncleared, so callers fill the image.
  QImage image(logicalSize * scale, format);
  image.setDevicePixelRatio(scale);
  return image;
}

bool WriteFile(const QByteArray& bytes, const QString& path, QStringList& errors) {
  QSaveFile file(path);
  // A failure to open, a short write or a failed commit each give the same message. QSaveFile
  // replaces the target file only on commit.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    errors << QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  return true;
}

bool SavePicture(const QImage& image, const QString& path, QStringList& errors) {
  QSaveFile file(path);
  // A name ending in .jpg, in any case, is saved as JPEG at kJpegQuality. A name ending in
  // lowercase .png is saved as PNG, and any other name as BMP. The value -1 leaves the quality at
  // Qt's default.
  const bool jpeg = path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
  const char* format = jpeg ? "JPG" : path.endsWith(QLatin1String(".png")) ? "PNG" : "BMP";
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format, jpeg ? kJpegQuality : -1) ||
      !file.commit()) {
    errors << QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  return true;
}

bool WriteWindowSkin(const WindowSkin& w, const QString& skinFolder, QStringList& errors) {
  if (!Check(w, errors)) return false;
  const QString folder = skinFolder + '/';
  bool ok = SavePicture(Mask(w), folder + w.mask, errors);
  for (const int scale : kPictureScales) {
    // The background is drawn once per scale and reused under every state picture of that scale.
    const QImage background = Background(w, scale);
    ok = SavePicture(background, folder + ScaledName(w.background, scale), errors) && ok;
    for (const StatePicture& picture : w.pictures) {
      ok = SavePicture(DrawStatePicture(w, background, picture, scale),
                       folder + ScaledName(picture.file, scale), errors) &&
           ok;
    }
    if (!w.spriteFile.isEmpty()) {
      ok = SavePicture(Sprite(w, scale), folder + ScaledName(w.spriteFile, scale), errors) && ok;
    }
  }
  // The INI is written even when a picture failed, and the result is false if any write failed.
  return WriteFile(IniText(w), folder + w.iniName, errors) && ok;
}

}  // namespace raderu::skingen
