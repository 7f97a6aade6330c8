#pragma once
// Writes one window's skin files: its INI file, background, mask, state pictures and sprite.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "SkinModel.h"

namespace raderu::skingen {

// Returns false and adds a message to errors when the description is inconsistent (a layout
// key twice, a control outside the window) or a file cannot be written.
bool WriteWindowSkin(const WindowSkin& w, const QString& skinFolder, QStringList& errors);

// Writes bytes to path, replacing the file only once everything is written.
bool WriteFile(const QByteArray& bytes, const QString& path, QStringList& errors);

// Saves a picture in the format its name asks for (JPEG at the skin's quality).
bool SavePicture(const QImage& image, const QString& path, QStringList& errors);

}  // namespace raderu::skingen
