#include "skin/SkinPictures.h"

#include <QImageReader>
#include <QPainter>
#include <system_error>

#include "platform/qt/QtPath.h"

namespace raderu {
namespace {

// A ratio this close to 1 or 2 counts as that one (ratios are products of floating factors).
constexpr qreal kRatioSlack = 0.01;

// The file a window of this ratio decodes, and the density of what is in it.
struct ChosenFile {
  std::filesystem::path file;
  int scale = 1;
};

ChosenFile ChooseFile(const std::filesystem::path& file, qreal ratio) {
  if (PictureSetScale(ratio) == 1) return {file, 1};
  std::filesystem::path twice = DoubleDensityFile(file);
  std::error_code error;
  if (std::filesystem::is_regular_file(twice, error)) return {std::move(twice), 2};
  return {file, 1};  // a skin with 1x pictures only, or without this one at 2x
}

// Qt's reader takes a ratio from an "@2x" in the name; the ratio is set here instead, by the
// set the file was chosen from.
QImage Decode(QImageReader& reader) {
  QImage image = reader.read();
  image.setDevicePixelRatio(1);
  return image;
}

QImage Decode(const std::filesystem::path& file) {
  QImageReader reader(ToQPath(file));
  reader.setDecideFormatFromContent(true);
  return Decode(reader);
}

// A 2x image for a window whose ratio lies between 1 and 2 (1.25, 1.5, 1.75): resampled once
// to that ratio with an area filter, so that it is drawn one to one and stays sharp, where
// letting Qt shrink it at every paint would drop pixels. At 2 and above the 2x image is used
// as it is.
QImage ToRatio(QImage image, const QSize& logicalSize, qreal ratio) {
  if (image.isNull() || ratio >= 2 - kRatioSlack) {
    image.setDevicePixelRatio(2);
    return image;
  }
  QImage resampled =
      image.scaled(qRound(logicalSize.width() * ratio), qRound(logicalSize.height() * ratio),
                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  resampled.setDevicePixelRatio(ratio);
  return resampled;
}

}  // namespace

std::filesystem::path DoubleDensityFile(const std::filesystem::path& file) {
  std::filesystem::path twice = file;
  twice.replace_filename(file.stem().string() + "@2x" + file.extension().string());
  return twice;
}

int PictureSetScale(qreal devicePixelRatio) {
  return devicePixelRatio > 1 + kRatioSlack ? 2 : 1;
}

QImage LoadSkinPicture(const std::filesystem::path& file, qreal devicePixelRatio) {
  const ChosenFile chosen = ChooseFile(file, devicePixelRatio);
  QImage image = Decode(chosen.file);
  if (chosen.scale == 1 || image.isNull()) return image;
  const QSize logical(image.width() / 2, image.height() / 2);
  return ToRatio(std::move(image), logical, devicePixelRatio);
}

QSize StateSurfaceSize(QSize clientSize) {
  return clientSize + QSize(100, 100);
}

QImage StateSurfaceImage(const std::filesystem::path& file, QSize clientSize,
                         qreal devicePixelRatio) {
  const ChosenFile chosen = ChooseFile(file, devicePixelRatio);
  const QSize logical = StateSurfaceSize(clientSize);
  const QSize size = logical * chosen.scale;
  QImage surface;
  QImageReader reader(ToQPath(chosen.file));
  reader.setDecideFormatFromContent(true);
  const QSize pictureSize = reader.size();
  if (pictureSize.width() >= size.width() && pictureSize.height() >= size.height()) {
    // The picture covers the whole surface: only that part is decoded (the JPEG decoder
    // stops after the last row needed), and nothing is left transparent.
    reader.setClipRect(QRect(QPoint(0, 0), size));
    QImage covering = Decode(reader);
    if (covering.size() == size) surface = std::move(covering);
  }
  if (surface.isNull()) {
    surface = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (surface.isNull()) return surface;
    surface.fill(Qt::transparent);
    const QImage picture = Decode(chosen.file);
    if (!picture.isNull()) {
      // The picture keeps its own size: controls copy their rectangles out of it at their
      // layout positions, so stretching it would show them the wrong parts.
      QPainter painter(&surface);
      painter.drawImage(QPoint(0, 0), picture);
    }
  }
  if (chosen.scale == 1) return surface;
  return ToRatio(std::move(surface), logical, devicePixelRatio);
}

SkinStatus LoadStateSurface(const std::filesystem::path& file, QSize clientSize, QPixmap& surface,
                            qreal devicePixelRatio) {
  QImage image = StateSurfaceImage(file, clientSize, devicePixelRatio);
  if (image.isNull()) return SkinStatus::kEndProgram;
  surface = QPixmap::fromImage(std::move(image));
  return SkinStatus::kOk;
}

SkinStatus LoadStateSurfaces(const std::filesystem::path& folder, const std::string& prefix,
                             QSize clientSize, StateSurfaces& surfaces, qreal devicePixelRatio) {
  const struct {
    const char* suffix;
    QPixmap* surface;
  } pictures[] = {{"_normal.jpg", &surfaces.normal},
                  {"_over.jpg", &surfaces.over},
                  {"_down.jpg", &surfaces.down},
                  {"_disable.jpg", &surfaces.disabled}};
  for (const auto& p : pictures) {
    if (LoadStateSurface(folder / (prefix + p.suffix), clientSize, *p.surface, devicePixelRatio) !=
        SkinStatus::kOk) {
      return SkinStatus::kEndProgram;
    }
  }
  return SkinStatus::kOk;
}

}  // namespace raderu
