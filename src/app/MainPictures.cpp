#include "app/MainPictures.h"

#include <QPainter>
#include <future>
#include <string>
#include <vector>

namespace raderu {
namespace {

// A state surface as an image, made off the window's thread: the picture at (0, 0) of a
// transparent surface of the client size plus 100 pixels.
QImage SurfaceImage(const std::filesystem::path& file, QSize clientSize) {
  QImage surface(StateSurfaceSize(clientSize), QImage::Format_ARGB32_Premultiplied);
  surface.fill(Qt::transparent);
  const QImage picture = LoadSkinPicture(file);
  if (!picture.isNull()) {
    QPainter painter(&surface);
    painter.drawImage(QPoint(0, 0), picture);
  }
  return surface;
}

}  // namespace

MainPictures LoadMainPictures(const std::filesystem::path& skinFolder, QSize clientSize) {
  MainPictures pictures;
  struct Job {
    const char* file;
    QPixmap* surface;
  };
  const Job surfaces[] = {{"main_normal.jpg", &pictures.first.normal},
                          {"main_over.jpg", &pictures.first.over},
                          {"main_down.jpg", &pictures.first.down},
                          {"main_disable.jpg", &pictures.first.disabled},
                          {"Arrow.jpg", &pictures.arrow},
                          {"main_color0.jpg", &pictures.colour0},
                          {"main_color1.jpg", &pictures.colour1}};
  std::vector<std::future<QImage>> decoded;
  for (const Job& job : surfaces) {
    decoded.push_back(
        std::async(std::launch::async, SurfaceImage, skinFolder / job.file, clientSize));
  }
  auto progress = std::async(std::launch::async, [&skinFolder] {
    std::array<QImage, 10> frames;
    for (size_t i = 0; i < frames.size(); ++i) {
      frames[i] = LoadSkinPicture(skinFolder / ("jdt" + std::to_string(i + 1) + ".bmp"));
    }
    return frames;
  });
  // Pixmaps are made on the window's thread only.
  for (size_t i = 0; i < decoded.size(); ++i) {
    *surfaces[i].surface = QPixmap::fromImage(decoded[i].get());
  }
  const std::array<QImage, 10> frames = progress.get();
  for (size_t i = 0; i < frames.size(); ++i) pictures.progress[i] = QPixmap::fromImage(frames[i]);
  pictures.second = pictures.first;
  return pictures;
}

}  // namespace raderu
