/*
 * Sets the label's look: the text colour goes into the palette's WindowText role, the background
 * colour is only stored, and each setter repaints.
 */
#include "skin/ColorStatic.h"

namespace raderu {

ColorStatic::ColorStatic(QWidget* parent) : QLabel(parent) {
  setAutoFillBackground(false);
  SetTextColor(textColor_);
}

void ColorStatic::SetTextColor(const QColor& color) {
  textColor_ = color;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
  repaint();
}

void ColorStatic::SetBackgroundColor(const QColor& color) {
  backgroundColor_ = color;
  repaint();
}

void ColorStatic::SetFontSize(int pointSize) {
  QFont f = font();
  // Zero or negative sizes keep the current one.
  f.setPointSize(pointSize > 0 ? pointSize : f.pointSize());
  setFont(f);
  repaint();
}

}  // namespace raderu
