#include "app/MainPictures.h"

#include <future>
#include <string>
#include <utility>
#include <vector>

namespace raderu {
namespace {

struct SurfaceJob {
  const char* file;
  QPixmap* surface;
};

// Decodes the surfaces on worker threads, one each; the pixmaps are made on the window's
// thread only.
template <size_t N>
void LoadSurfaces(const std::filesystem::path& skinFolder, QSize clientSize, qreal ratio,
                  const SurfaceJob (&jobs)[N]) {
  std::vector<std::future<QImage>> decoded;
  for (const SurfaceJob& job : jobs) {
    decoded.push_back(std::async(std::launch::async, StateSurfaceImage, skinFolder / job.file,
                                 clientSize, ratio));
  }
  for (size_t i = 0; i < N; ++i) *jobs[i].surface = QPixmap::fromImage(decoded[i].get());
}

}  // namespace

MainPictures LoadMainPictures(const std::filesystem::path& skinFolder, QSize clientSize,
                              qreal devicePixelRatio) {
  MainPictures pictures;
  auto progress = std::async(std::launch::async, [&skinFolder, devicePixelRatio] {
    std::array<QImage, 10> frames;
    for (size_t i = 0; i < frames.size(); ++i) {
      frames[i] =
          LoadSkinPicture(skinFolder / ("jdt" + std::to_string(i + 1) + ".bmp"), devicePixelRatio);
    }
    return frames;
  });
  const SurfaceJob surfaces[] = {{"main_normal.jpg", &pictures.first.normal},
                                 {"main_over.jpg", &pictures.first.over},
                                 {"main_down.jpg", &pictures.first.down},
                                 {"main_disable.jpg", &pictures.first.disabled}};
  LoadSurfaces(skinFolder, clientSize, devicePixelRatio, surfaces);
  std::array<QImage, 10> frames = progress.get();
  for (size_t i = 0; i < frames.size(); ++i) {
    pictures.progress[i] = QPixmap::fromImage(std::move(frames[i]));
  }
  pictures.second = pictures.first;
  return pictures;
}

ColourViewPictures LoadColourViewPictures(const std::filesystem::path& skinFolder, QSize clientSize,
                                          qreal devicePixelRatio) {
  ColourViewPictures pictures;
  const SurfaceJob surfaces[] = {{"main_color0.jpg", &pictures.unmarked},
                                 {"main_color1.jpg", &pictures.marked}};
  LoadSurfaces(skinFolder, clientSize, devicePixelRatio, surfaces);
  return pictures;
}

}  // namespace raderu
