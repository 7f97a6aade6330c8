#pragma once
// The pictures the main window shares with its panels: two sets of the four state surfaces
// (main_normal/over/down/disable.jpg) and the ten progress pictures, loaded at start; the two
// colour-view key pictures, loaded when the colour view is first shown.
#include <QPixmap>
#include <QSize>
#include <array>
#include <filesystem>

#include "skin/SkinPictures.h"

namespace raderu {

struct MainPictures {
  StateSurfaces first;
  // The second set is made from the same files as the first: it shares their pixels.
  StateSurfaces second;
  std::array<QPixmap, 10> progress;  // jdt1.bmp ... jdt10.bmp
};

// Decodes the pictures of `skinFolder` side by side on worker threads and turns them into
// surfaces of the client size plus 100 pixels (the progress pictures keep their own size).
// A picture that cannot be read leaves its surface unpainted (transparent).
// The pictures come from the set for the window's device pixel ratio.
MainPictures LoadMainPictures(const std::filesystem::path& skinFolder, QSize clientSize,
                              qreal devicePixelRatio);

// The colour view's key pictures (main_color0.jpg unmarked, main_color1.jpg marked) as
// surfaces of the client size plus 100 pixels.
struct ColourViewPictures {
  QPixmap unmarked;
  QPixmap marked;
};
ColourViewPictures LoadColourViewPictures(const std::filesystem::path& skinFolder, QSize clientSize,
                                          qreal devicePixelRatio);

}  // namespace raderu
