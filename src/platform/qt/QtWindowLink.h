#pragma once
// MainWindowLink over a window object: any thread reaches the window's dispatch function,
// which always runs on the window's own thread.
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/MainWindowLink.h"

namespace raderu {

class QtWindowLink final : public MainWindowLink {
 public:
  using Dispatch = std::function<intptr_t(uint32_t message, uint32_t wParam, intptr_t lParam)>;

  QtWindowLink(QObject* window, Dispatch dispatch);

  // On the window's thread a direct call; from another thread a blocking queued call, which
  // needs the window's thread to be running its event loop. 0 when the window is gone.
  intptr_t Send(uint32_t message, uint32_t wParam, intptr_t lParam) override;
  // Queued for the window's thread; dropped when the window is gone by then.
  void Post(uint32_t message, uint32_t wParam, intptr_t lParam) override;

 private:
  QPointer<QObject> window_;
  Dispatch dispatch_;
};

}  // namespace raderu
