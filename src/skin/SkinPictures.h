#pragma once
// Skin pictures: decoding picture files and the state surfaces controls copy their look from.
//
// A skin holds each picture at 1x under the name its files use, and may hold it at twice the
// density beside it as name@2x.ext. A window takes the set for its device pixel ratio: at 1
// the 1x files only, above 1 the 2x files where the skin has them (else the 1x file, which Qt
// then scales up as before). Every image and surface carries its device pixel ratio, so Qt
// draws it one to one; positions and sizes stay in logical pixels.
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <filesystem>
#include <string>

namespace raderu {

// Outcome of a skinning step. kEndProgram: the program must end at once, with exit code 0
// and no message; the caller does that (the skinning code itself never exits).
enum class SkinStatus { kOk, kEndProgram };

// "main_normal.jpg" -> "main_normal@2x.jpg".
std::filesystem::path DoubleDensityFile(const std::filesystem::path& file);

// The density of the picture set a window of this device pixel ratio draws from, were every
// file there: 1 up to a ratio of 1, else 2.
int PictureSetScale(qreal devicePixelRatio);

// Decodes a picture in any format the image loader reads, judged by its content, for a window
// of the given device pixel ratio. Null when the file is missing or cannot be decoded. Its
// deviceIndependentSize() is the picture's size in logical pixels.
QImage LoadSkinPicture(const std::filesystem::path& file, qreal devicePixelRatio = 1.0);

// A state surface is the dialog's client area plus 100 pixels in width and in height.
QSize StateSurfaceSize(QSize clientSize);

// A state surface as an image, safe to make off the window's thread: the picture at its own
// size at (0, 0) of a transparent surface, or just the picture's top-left part when it
// covers the whole surface. Null only when the surface cannot be allocated.
QImage StateSurfaceImage(const std::filesystem::path& file, QSize clientSize,
                         qreal devicePixelRatio = 1.0);

// The state picture drawn at its own size at (0, 0). A missing or
// undecodable picture leaves the surface unpainted (transparent), so the controls cut from
// it stay blank. kEndProgram only when the surface itself cannot be allocated.
[[nodiscard]] SkinStatus LoadStateSurface(const std::filesystem::path& file, QSize clientSize,
                                          QPixmap& surface, qreal devicePixelRatio = 1.0);

// The usual four state pictures of a dialog: <prefix>_normal.jpg, <prefix>_over.jpg,
// <prefix>_down.jpg and <prefix>_disable.jpg in the given folder.
struct StateSurfaces {
  QPixmap normal;
  QPixmap over;
  QPixmap down;
  QPixmap disabled;
};
[[nodiscard]] SkinStatus LoadStateSurfaces(const std::filesystem::path& folder,
                                           const std::string& prefix, QSize clientSize,
                                           StateSurfaces& surfaces, qreal devicePixelRatio = 1.0);

}  // namespace raderu
