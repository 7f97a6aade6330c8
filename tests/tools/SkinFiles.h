#pragma once
// Reading the generated files the way the program reads them: from the folder of the running
// executable, through the program's INI lookups, picture loader, state surfaces and window
// shape.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <optional>

namespace raderu::skintest {

QString ProgramFolder();
QString SkinFolder();

// The value of key in section, or nothing when the file, section or key is missing.
std::optional<QString> IniValue(const QString& file, const QString& section, const QString& key);

// The keys of a section in file order, straight from the file's lines (lookups go through
// IniValue).
QStringList IniKeys(const QString& file, const QString& section);

// A layout record "x,y,w,h" of section (BUTTONINFO or BUTTONINFO2); nothing when missing or
// not four integers.
std::optional<QRect> LayoutRecord(const QString& skinIni, const QString& key,
                                  const QString& section = QStringLiteral("BUTTONINFO"));

// The record marks a control the skin leaves out (x = 1 and y = 1).
inline bool IsUnused(const QRect& r) {
  return r.x() == 1 && r.y() == 1;
}

// A picture of the skin folder as the program decodes it (null when missing or undecodable).
QImage SkinPicture(const QString& name);

// The window's size: the size of its background picture.
QSize WindowSize(const QString& skinIni);

// A state picture as the program turns it into the surface controls copy from, for a window
// of the given size (RGB, unpainted parts black).
QImage StateSurface(const QString& name, QSize windowSize);

// The window's shape built from its mask.
QRegion WindowRegion(const QString& skinIni);

}  // namespace raderu::skintest
