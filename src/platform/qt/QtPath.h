/*
 * Each direction picks its conversion when compiled: Windows goes through the native wide string,
 * other systems through the byte name that QFile encodes or decodes.
 */
#pragma once
// Paths between the core (std::filesystem::path) and Qt (QString).
#include <QFile>
#include <QString>
#include <filesystem>

namespace raderu {

inline QString ToQPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return QString::fromStdWString(path.native());
#else
  return QFile::decodeName(path.native().c_str());
#endif
}

inline std::filesystem::path FromQPath(const QString& path) {
#ifdef _WIN32
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

}  // namespace raderu
