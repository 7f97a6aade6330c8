/*
 * Stores a control's id as a dynamic Qt property on the widget itself.
 */
#include "skin/ControlId.h"

#include <QVariant>

namespace raderu {
namespace {
constexpr const char* kControlIdProperty = "raderuControlId";
}

void SetControlId(QWidget* control, int id) {
  control->setProperty(kControlIdProperty, id);
}

int ControlIdOf(const QWidget* control) {
  const QVariant id = control->property(kControlIdProperty);
  // An id set to 0 cannot be told from none.
  return id.isValid() ? id.toInt() : 0;
}

}  // namespace raderu
