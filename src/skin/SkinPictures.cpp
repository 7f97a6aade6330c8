#include "skin/SkinPictures.h"

#include <QImageReader>
#include <QPainter>

#include "platform/qt/QtPath.h"

namespace raderu {

QImage LoadSkinPicture(const std::filesystem::path& file) {
  QImageReader reader(ToQPath(file));
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

QSize StateSurfaceSize(QSize clientSize) {
  return clientSize + QSize(100, 100);
}

SkinStatus LoadStateSurface(const std::filesystem::path& file, QSize clientSize, QPixmap& surface) {
  const QSize size = StateSurfaceSize(clientSize);
  QPixmap pixmap(size);
  if (pixmap.isNull()) return SkinStatus::kEndProgram;
  pixmap.fill(Qt::transparent);
  const QImage picture = LoadSkinPicture(file);
  if (!picture.isNull()) {
    // The picture keeps its own size: controls copy their rectangles out of it at their
    // layout positions, so stretching it would show them the wrong parts.
    QPainter painter(&pixmap);
    painter.drawImage(QPoint(0, 0), picture);
  }
  surface = pixmap;
  return SkinStatus::kOk;
}

SkinStatus LoadStateSurfaces(const std::filesystem::path& folder, const std::string& prefix,
                             QSize clientSize, StateSurfaces& surfaces) {
  const struct {
    const char* suffix;
    QPixmap* surface;
  } pictures[] = {{"_normal.jpg", &surfaces.normal},
                  {"_over.jpg", &surfaces.over},
                  {"_down.jpg", &surfaces.down},
                  {"_disable.jpg", &surfaces.disabled}};
  for (const auto& p : pictures) {
    if (LoadStateSurface(folder / (prefix + p.suffix), clientSize, *p.surface) != SkinStatus::kOk) {
      return SkinStatus::kEndProgram;
    }
  }
  return SkinStatus::kOk;
}

}  // namespace raderu
