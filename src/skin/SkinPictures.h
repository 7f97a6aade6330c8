#pragma once
// Skin pictures: decoding picture files and the state surfaces controls copy their look from.
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <filesystem>
#include <string>

namespace raderu {

// Outcome of a skinning step. kEndProgram: the program must end at once, with exit code 0
// and no message; the caller does that (the skinning code itself never exits).
enum class SkinStatus { kOk, kEndProgram };

// Decodes a picture in any format the image loader reads, judged by its content. Null when
// the file is missing or cannot be decoded.
QImage LoadSkinPicture(const std::filesystem::path& file);

// A state surface is the dialog's client area plus 100 pixels in width and in height.
QSize StateSurfaceSize(QSize clientSize);

// A state surface as an image, safe to make off the window's thread: the picture at its own
// size at (0, 0) of a transparent surface, or just the picture's top-left part when it
// covers the whole surface. Null only when the surface cannot be allocated.
QImage StateSurfaceImage(const std::filesystem::path& file, QSize clientSize);

// The state picture drawn at its own size at (0, 0). A missing or
// undecodable picture leaves the surface unpainted (transparent), so the controls cut from
// it stay blank. kEndProgram only when the surface itself cannot be allocated.
[[nodiscard]] SkinStatus LoadStateSurface(const std::filesystem::path& file, QSize clientSize,
                                          QPixmap& surface);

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
                                           StateSurfaces& surfaces);

}  // namespace raderu
