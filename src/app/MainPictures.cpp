/*
 * Loads the main window's skin pictures: the four button-state surfaces cut from the skin's main
 * files, the ten progress frames, and on request the two colour-view surfaces. Decoding of the
 * state surfaces starts in two steps, so the first paint waits only for the normal and disabled
 * ones, while over and down follow later.
 */
#include "app/MainPictures.h"

#include <future>
#include <memory>
#include <string>
#include <utility>

namespace raderu {

MainPictures LoadMainPictures(const std::filesystem::path& skinFolder, QSize clientSize,
                              qreal devicePixelRatio) {
  MainPictures pictures;
  pictures.first = MakeCutSurfaces(skinFolder, "main", clientSize, devicePixelRatio);
  DecodeFirstMainPictures(pictures);
  std::array<QImage, 10> frames;
  // File names count from 1, so index 0 reads jdt1.bmp and index 9 reads jdt10.bmp.
  for (size_t i = 0; i < frames.size(); ++i) {
    frames[i] =
        LoadSkinPicture(skinFolder / ("jdt" + std::to_string(i + 1) + ".bmp"), devicePixelRatio);
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    pictures.progress[i] = QPixmap::fromImage(std::move(frames[i]));
  }
  // Copied after the first set's decoding has begun, so the second set uses the same surfaces
  // rather than reading the files again.
  pictures.second = pictures.first;
  return pictures;
}

void DecodeFirstMainPictures(const MainPictures& pictures) {
  pictures.first.normal.Cut()->StartDecoding();
  pictures.first.disabled.Cut()->StartDecoding();
}

void DecodeRestOfMainPictures(const MainPictures& pictures) {
  // Behind the keyboard's first reading, which fills the window just painted.
  pictures.first.over.Cut()->StartDecoding(CutSurface::Urgency::kAheadOfNeed);
  pictures.first.down.Cut()->StartDecoding(CutSurface::Urgency::kAheadOfNeed);
}

ColourViewPictures LoadColourViewPictures(const std::filesystem::path& skinFolder, QSize clientSize,
                                          qreal devicePixelRatio) {
  // Each colour-view file becomes its own cut surface at the client size and pixel ratio.
  const auto cut = [&](const char* file) {
    return SkinSurface(
        std::make_shared<CutSurface>(skinFolder / file, clientSize, devicePixelRatio));
  };
  return {cut("main_color0.jpg"), cut("main_color1.jpg")};
}

}  // namespace raderu
