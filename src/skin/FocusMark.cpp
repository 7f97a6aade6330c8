#include "skin/FocusMark.h"

#include <QPainter>
#include <QWidget>

namespace raderu {

bool ShowsFocusMark(const QWidget& control) {
  const QWidget* window = control.window();
  return control.hasFocus() && window != nullptr &&
         window->testAttribute(Qt::WA_KeyboardFocusChange);
}

void DrawFocusMark(QPainter& painter, const QRect& area) {
  const int w = area.width();
  const int h = area.height();
  if (w < 4 || h < 4) return;
  painter.fillRect(area.x(), area.y(), w, 2, kFocusMarkColour);
  painter.fillRect(area.x(), area.y() + h - 2, w, 2, kFocusMarkColour);
  painter.fillRect(area.x(), area.y() + 2, 2, h - 4, kFocusMarkColour);
  painter.fillRect(area.x() + w - 2, area.y() + 2, 2, h - 4, kFocusMarkColour);
}

void NoteKeyboardFocusMove(QWidget& control) {
  if (QWidget* window = control.window()) window->setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace raderu
