#include "TrayIcons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include "Glyphs.h"
#include "SkinWriter.h"
#include "Theme.h"

namespace raderu::skingen {
namespace {

using namespace theme;

// A dark tile keeps the keyboard readable on light and dark panels alike.
QImage Icon(const QColor& keyboard, bool activity, int size = 64) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size / 64.0, size / 64.0);
  p.setPen(QPen(kCardEdge, 2));
  p.setBrush(kCard);
  p.drawRoundedRect(QRectF(3, 3, 58, 58), 14, 14);
  DrawGlyph(p, Glyph::Keyboard, QRectF(2, 4, 60, 60), keyboard);
  if (activity) {
    QRadialGradient glow(QPointF(50, 14), 14);
    glow.setColorAt(0, QColor(0xff, 0xd9, 0xb0));
    glow.setColorAt(0.45, kAccent);
    glow.setColorAt(1, QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(50, 14), 14, 14);
  }
  return image;
}

}  // namespace

bool WriteTrayIcons(const QString& skinFolder, QStringList& errors) {
  const QString folder = skinFolder + '/';
  bool ok = true;
  // Each scale drawn at its own size: QIcon finds the @2x twin beside the file it is given.
  for (const int scale : kPictureScales) {
    const int size = 64 * scale;
    ok = SavePicture(Icon(kLegendDim, false, size),
                     folder + ScaledName("tray_nokeyboard.png", scale), errors) &&
         ok;
    ok = SavePicture(Icon(kAccent, false, size), folder + ScaledName("tray_keyboard.png", scale),
                     errors) &&
         ok;
    ok = SavePicture(Icon(kAccent, true, size), folder + ScaledName("tray_activity.png", scale),
                     errors) &&
         ok;
  }
  // Already larger than any window icon or panel asks for.
  ok = SavePicture(Icon(kAccent, false, 256), folder + "app_icon.png", errors) && ok;
  return ok;
}

bool WriteThemeIcons(const QString& themeFolder, QStringList& errors) {
  bool ok = true;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(themeFolder).arg(size);
    if (!QDir().mkpath(folder)) {
      errors << QStringLiteral("cannot create %1").arg(folder);
      ok = false;
      continue;
    }
    // Drawn at each size rather than scaled down, so small icons stay sharp.
    ok = SavePicture(Icon(kAccent, false, size), folder + "/raderu.png", errors) && ok;
  }
  return ok;
}

}  // namespace raderu::skingen
