#pragma once
// How each control face looks in each state picture.
#include <QPainter>

#include "SkinModel.h"

namespace raderu::skingen {

// Draws control c as it appears in the state picture `picture` of window w. Widgets draw
// nothing: the program paints them itself.
void DrawControlFace(QPainter& p, const WindowSkin& w, const Control& c,
                     const StatePicture& picture);

// Draws a plain symbol button in one look; used for sprites.
void DrawSymbolButton(QPainter& p, const QRect& rect, Glyph glyph, Picture look);

}  // namespace raderu::skingen
