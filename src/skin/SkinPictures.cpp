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

QImage StateSurfaceImage(const std::filesystem::path& file, QSize clientSize) {
  const QSize size = StateSurfaceSize(clientSize);
  QImageReader reader(ToQPath(file));
  reader.setDecideFormatFromContent(true);
  const QSize pictureSize = reader.size();
  if (pictureSize.width() >= size.width() && pictureSize.height() >= size.height()) {
    // The picture covers the whole surface: only that part is decoded (the JPEG decoder
    // stops after the last row needed), and nothing is left transparent.
    reader.setClipRect(QRect(QPoint(0, 0), size));
    QImage covering = reader.read();
    if (covering.size() == size) return covering;
  }
  QImage surface(size, QImage::Format_ARGB32_Premultiplied);
  if (surface.isNull()) return surface;
  surface.fill(Qt::transparent);
  const QImage picture = LoadSkinPicture(file);
  if (!picture.isNull()) {
    // The picture keeps its own size: controls copy their rectangles out of it at their
    // layout positions, so stretching it would show them the wrong parts.
    QPainter painter(&surface);
    painter.drawImage(QPoint(0, 0), picture);
  }
  return surface;
}

SkinStatus LoadStateSurface(const std::filesystem::path& file, QSize clientSize, QPixmap& surface) {
  QImage image = StateSurfaceImage(file, clientSize);
  if (image.isNull()) return SkinStatus::kEndProgram;
  surface = QPixmap::fromImage(std::move(image));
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
