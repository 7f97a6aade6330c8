#pragma once
// Writes one window's skin files: its INI file, background, mask, state pictures and sprite.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "SkinModel.h"

namespace raderu::skingen {

// Every picture is drawn once for ordinary screens (1x, under the name the skin files use) and
// once at twice the density (2x), beside it as name@2x.ext, the suffix Qt's loaders know.
inline constexpr int kPictureScales[] = {1, 2};

// "main_normal.jpg" at scale 2 is "main_normal@2x.jpg"; at scale 1 the name stays.
QString ScaledName(const QString& name, int scale);

// An image of logicalSize drawn at scale: scale times as many pixels each way, with a device
// pixel ratio of scale, so painters draw on it in the layout's own (logical) pixels.
QImage ScaledCanvas(QSize logicalSize, int scale, QImage::Format format);

// Returns false and adds a message to errors when the description is inconsistent (a layout
// key twice, a control outside the window) or a file cannot be written.
bool WriteWindowSkin(const WindowSkin& w, const QString& skinFolder, QStringList& errors);

// Writes bytes to path, replacing the file only once everything is written.
bool WriteFile(const QByteArray& bytes, const QString& path, QStringList& errors);

// Saves a picture in the format its name asks for (JPEG at the skin's quality).
bool SavePicture(const QImage& image, const QString& path, QStringList& errors);

}  // namespace raderu::skingen
