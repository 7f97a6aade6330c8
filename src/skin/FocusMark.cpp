/*
 * Draws the keyboard focus mark, a frame in the palette's active highlight colour, only for
 * focused controls whose window saw a keyboard focus move.
 */
#include "skin/FocusMark.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace raderu {

QColor FocusMarkColour() {
  return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

bool ShowsFocusMark(const QWidget& control) {
  const QWidget* window = control.window();
  return control.hasFocus() && window != nullptr &&
         window->testAttribute(Qt::WA_KeyboardFocusChange);
}

void DrawFocusMark(QPainter& painter, const QRect& area) {
  const int w = area.width();
  const int h = area.height();
  // Below 4 pixels the 2-pixel edges would overlap.
  if (w < 4 || h < 4) return;
  const QColor colour = FocusMarkColour();
  painter.fillRect(area.x(), area.y(), w, 2, colour);
  painter.fillRect(area.x(), area.y() + h - 2, w, 2, colour);
  // The sides start 2 pixels down and are 4 shorter, so the corners are not painted twice.
  painter.fillRect(area.x(), area.y() + 2, 2, h - 4, colour);
  painter.fillRect(area.x() + w - 2, area.y() + 2, 2, h - 4, colour);
}

void NoteKeyboardFocusMove(QWidget& control) {
  if (QWidget* window = control.window()) window->setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace raderu
