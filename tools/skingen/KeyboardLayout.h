#pragma once
// The on-screen keyboard of the main window: a full-size ANSI keyboard with the G keys,
// the D keys and the bank and lock lamps, laid out on a grid of key units.
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <vector>

#include "SkinModel.h"

namespace raderu::skingen {

// Pixels per key unit and the space between neighbouring key rectangles.
inline constexpr int kKeyUnit = 38;
inline constexpr int kKeyGap = 3;

// Appends the keys and lamps with origin as the top-left corner of the G-key block's row 0.
void AppendKeyboard(std::vector<Control>& controls, QPoint origin);

// Size of everything AppendKeyboard places.
QSize KeyboardSize();

}  // namespace raderu::skingen
