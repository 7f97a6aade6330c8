#pragma once
// Reading order of a window's controls: rows from top to bottom, each row from left to right,
// as a person reads the window. Tab follows it.
#include <QRect>
#include <vector>

class QWidget;

namespace raderu {

// The order in which to visit `areas`: an area joins the row of the first area above it whose
// vertical extent holds its centre; rows go top to bottom, a row left to right. Indexes into
// `areas`.
std::vector<int> ReadingOrder(const std::vector<QRect>& areas);

// Sets the Tab chain of the window's own controls (its direct children) to their reading
// order. Controls that take no focus keep their places in the chain and are passed over.
void SetReadingTabOrder(QWidget& window);

}  // namespace raderu
