#pragma once
// The mark a control of the program draws while it has the keyboard focus: a 2-pixel frame in
// the skin's accent colour (the colour of its hover, pressed and chosen looks). It shows once
// the keyboard has moved the focus in the window (Tab, the arrows), so a mouse user sees none.
#include <QColor>
#include <QRect>

class QPainter;
class QWidget;

namespace raderu {

// The skin's accent colour: the highlight of the application's palette, which the skin's
// colours set (SkinLook); a skin without colours gets the desktop's highlight.
QColor FocusMarkColour();

// Whether `control` shows its focus mark now: it has the focus and the keyboard has moved the
// focus in its window.
bool ShowsFocusMark(const QWidget& control);
// The frame, 2 pixels wide, just inside `area`.
void DrawFocusMark(QPainter& painter, const QRect& area);
// Marks that the keyboard moved the focus in `control`'s window (the arrows do it; Tab and
// Shift+Tab do it by themselves).
void NoteKeyboardFocusMove(QWidget& control);

}  // namespace raderu
