#pragma once
// Small skins for the widget tests: solid-colour pictures and skin files in a temp folder.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../support/TempDir.h"

namespace raderu::test {

inline QImage SolidImage(QSize size, QColor color) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

inline QPixmap SolidPixmap(QSize size, QColor color) {
  return QPixmap::fromImage(SolidImage(size, color));
}

// A mask from rows of text: '#' is a pixel of the window, '.' a white pixel.
inline QImage MaskFromRows(const std::vector<std::string>& rows) {
  QImage mask(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()),
              QImage::Format_RGB32);
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      mask.setPixel(x, y, rows[y][x] == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  return mask;
}

inline void SaveImage(const QImage& image, const std::filesystem::path& file,
                      const char* format = "BMP") {
  image.save(QString::fromStdString(file.string()), format);
}

// The colour of one pixel of a widget as it paints itself over a known backdrop.
template <class Widget>
QImage Render(Widget& widget, QColor backdrop = Qt::magenta) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(backdrop);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

}  // namespace raderu::test
