#pragma once
// The pictures the main window shares with its panels: two sets of the four state surfaces
// (main_normal/over/down/disable.jpg) and the ten progress pictures; the two colour-view key
// pictures, made when the colour view is first shown. The state surfaces keep only the
// rectangles the buttons draw: the normal and disabled ones, which the first paint shows, are
// decoded at start, the over and down ones after the window was first painted (or when first
// drawn).
#include <QPixmap>
#include <QSize>
#include <array>
#include <filesystem>

#include "skin/SkinPictures.h"
#include "skin/SkinSurface.h"

namespace raderu {

struct MainPictures {
  ButtonSurfaces first;
  // The second set is made from the same files as the first: it shares their pixels.
  ButtonSurfaces second;
  std::array<QPixmap, 10> progress;  // jdt1.bmp ... jdt10.bmp
};

// Starts decoding the normal and disabled surfaces on worker threads and decodes the progress
// pictures; the surfaces are of the client size plus 100 pixels (the progress pictures keep
// their own size). A picture that cannot be read leaves its surface unpainted (transparent).
// The pictures come from the set for the window's device pixel ratio.
MainPictures LoadMainPictures(const std::filesystem::path& skinFolder, QSize clientSize,
                              qreal devicePixelRatio);

// Starts decoding the normal and disabled surfaces on worker threads (the first paint needs
// them; again after the window gave its pictures back).
void DecodeFirstMainPictures(const MainPictures& pictures);

// Starts decoding the over and down surfaces on worker threads (after the first paint).
void DecodeRestOfMainPictures(const MainPictures& pictures);

// The colour view's key pictures (main_color0.jpg unmarked, main_color1.jpg marked) as
// surfaces of the client size plus 100 pixels.
struct ColourViewPictures {
  SkinSurface unmarked;
  SkinSurface marked;
};
ColourViewPictures LoadColourViewPictures(const std::filesystem::path& skinFolder, QSize clientSize,
                                          qreal devicePixelRatio);

}  // namespace raderu
