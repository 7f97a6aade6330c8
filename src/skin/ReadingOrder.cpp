#include "skin/ReadingOrder.h"

#include <QWidget>
#include <algorithm>
#include <numeric>

namespace raderu {

std::vector<int> ReadingOrder(const std::vector<QRect>& areas) {
  std::vector<int> byTop(areas.size());
  std::iota(byTop.begin(), byTop.end(), 0);
  const auto centreY = [&](int i) { return areas[static_cast<size_t>(i)].center().y(); };
  std::stable_sort(byTop.begin(), byTop.end(),
                   [&](int a, int b) { return centreY(a) < centreY(b); });
  std::vector<int> order;
  order.reserve(areas.size());
  size_t rowStart = 0;
  while (rowStart < byTop.size()) {
    // The row is held by its first area's vertical extent.
    const QRect& first = areas[static_cast<size_t>(byTop[rowStart])];
    size_t rowEnd = rowStart + 1;
    while (rowEnd < byTop.size() && centreY(byTop[rowEnd]) <= first.bottom()) ++rowEnd;
    std::stable_sort(byTop.begin() + static_cast<std::ptrdiff_t>(rowStart),
                     byTop.begin() + static_cast<std::ptrdiff_t>(rowEnd), [&](int a, int b) {
                       return areas[static_cast<size_t>(a)].x() < areas[static_cast<size_t>(b)].x();
                     });
    order.insert(order.end(), byTop.begin() + static_cast<std::ptrdiff_t>(rowStart),
                 byTop.begin() + static_cast<std::ptrdiff_t>(rowEnd));
    rowStart = rowEnd;
  }
  return order;
}

void SetReadingTabOrder(QWidget& window) {
  const QList<QWidget*> children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  std::vector<QWidget*> controls;
  std::vector<QRect> areas;
  for (QWidget* child : children) {
    if (child->isWindow()) continue;
    controls.push_back(child);
    areas.push_back(child->geometry());
  }
  // Qt links only controls that take the focus; those that take it later (the members of an
  // arrow group that become its entry) are linked too, as if they took it now.
  std::vector<QWidget*> withoutFocus;
  for (QWidget* control : controls) {
    if (control->focusPolicy() != Qt::NoFocus) continue;
    withoutFocus.push_back(control);
    control->setFocusPolicy(Qt::TabFocus);
  }
  const std::vector<int> order = ReadingOrder(areas);
  for (size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(controls[static_cast<size_t>(order[i - 1])],
                         controls[static_cast<size_t>(order[i])]);
  }
  for (QWidget* control : withoutFocus) control->setFocusPolicy(Qt::NoFocus);
}

}  // namespace raderu
