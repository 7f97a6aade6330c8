#pragma once
// The key setting dialog's caption and label style, shared with its macro panel.
#include <QColor>
#include <QFont>
#include <QString>

#include "skin/FocusMark.h"
#include "skin/PngButton.h"

namespace raderu::composite {

inline QString CaptionFace() {
  return QStringLiteral("Arial Unicode MS");
}

// Button captions: white, orange when the pointer is over, blue when chosen.
inline ButtonTextColors CaptionColors() {
  ButtonTextColors c;
  c.normal = QColor(255, 255, 255);
  c.over = QColor(255, 130, 0);
  c.down = QColor(255, 155, 4);
  c.disabled = QColor(127, 127, 127);
  c.chosen = QColor(0, 100, 255);
  return c;
}

// Labels and check boxes are drawn on the skin in this colour.
inline QColor LabelColour() {
  return QColor(228, 228, 228);
}

// The key field while it waits for a key: framed in the focus colour.
inline QString CapturingFieldStyle() {
  return QStringLiteral("QLineEdit { border: 2px solid %1; }").arg(FocusMarkColour().name());
}

inline QFont LabelFont() {
  QFont f(CaptionFace());
  f.setPointSizeF(10.8);
  return f;
}

}  // namespace raderu::composite
