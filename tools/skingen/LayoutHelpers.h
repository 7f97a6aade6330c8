#pragma once
// Small constructors that keep the window layouts readable.
#include "SkinModel.h"

namespace raderu::skingen {

inline Control Widget(QString key, QRect rect) {
  Control c;
  c.key = std::move(key);
  c.rect = rect;
  return c;
}

// A control this skin leaves out: it gets the record "1,1,1,1".
inline Control Unused(QString key) {
  return Widget(std::move(key), QRect());
}

inline Control Button(QString key, QRect rect, Face face, Glyph glyph = Glyph::None,
                      QString legend = {}) {
  Control c = Widget(std::move(key), rect);
  c.face = face;
  c.glyph = glyph;
  c.legend = std::move(legend);
  return c;
}

inline Control Chosen(Control c) {
  c.disableIsChosen = true;
  return c;
}

inline QRect At(int x, int y, QSize size) {
  return QRect(QPoint(x, y), size);
}

}  // namespace raderu::skingen
