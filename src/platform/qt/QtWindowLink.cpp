#include "platform/qt/QtWindowLink.h"

#include <QThread>

namespace raderu {

QtWindowLink::QtWindowLink(QObject* window, Dispatch dispatch)
    : window_(window), dispatch_(std::move(dispatch)) {}

intptr_t QtWindowLink::Send(uint32_t message, uint32_t wParam, intptr_t lParam) {
  QObject* window = window_.data();
  if (window == nullptr) return 0;
  if (window->thread() == QThread::currentThread()) return dispatch_(message, wParam, lParam);
  intptr_t result = 0;
  QMetaObject::invokeMethod(
      window, [this, message, wParam, lParam] { return dispatch_(message, wParam, lParam); },
      Qt::BlockingQueuedConnection, &result);
  return result;
}

void QtWindowLink::Post(uint32_t message, uint32_t wParam, intptr_t lParam) {
  QObject* window = window_.data();
  if (window == nullptr) return;
  QMetaObject::invokeMethod(
      window,
      [dispatch = dispatch_, message, wParam, lParam] { dispatch(message, wParam, lParam); },
      Qt::QueuedConnection);
}

}  // namespace raderu
