#pragma once
// Control ids: every control of a dialog keeps the identifier its layout records, handlers
// and notifications speak of.
#include <QWidget>

namespace raderu {

void SetControlId(QWidget* control, int id);

// The id given with SetControlId; 0 when the widget has none.
int ControlIdOf(const QWidget* control);

}  // namespace raderu
