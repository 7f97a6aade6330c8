#pragma once
// A program folder for start-up tests: a small main skin (background and mask pictures and
// Skins/Main.ini) made in a temp folder.
#include <QColor>
#include <QImage>
#include <filesystem>
#include <string>

#include "../support/TempDir.h"

namespace raderu::test {

inline void WriteMainSkin(const std::filesystem::path& programFolder, QSize size = {160, 90}) {
  const std::filesystem::path skins = programFolder / "Skins";
  std::filesystem::create_directories(skins);
  QImage background(size, QImage::Format_RGB32);
  background.fill(QColor(40, 80, 120));
  background.save(QString::fromStdString((skins / "main_bg.bmp").string()), "BMP");
  QImage mask(size, QImage::Format_RGB32);
  mask.fill(Qt::black);
  mask.setPixelColor(0, 0, Qt::white);
  mask.save(QString::fromStdString((skins / "main_mask.bmp").string()), "BMP");
  WriteFile(skins / "Main.ini", "[SCREEN]\r\nMain=main_bg.bmp\r\nMask=main_mask.bmp\r\n");
}

}  // namespace raderu::test
