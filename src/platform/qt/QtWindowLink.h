#pragma once
// MainWindowLink over a window object: any thread reaches the window's dispatch function,
// which always runs on the window's own thread.
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

#include "platform/MainWindowLink.h"

namespace raderu {

class QtWindowLink final : public MainWindowLink {
 public:
  using Dispatch = std::function<intptr_t(uint32_t message, uint32_t wParam, intptr_t lParam)>;

  QtWindowLink(QObject* window, Dispatch dispatch,
               std::chrono::milliseconds sendLimit = kSendLimit);

  // On the window's thread a direct call; from another thread the message is queued and the
  // caller waits for the window's thread to handle it, at most sendLimit (then 0, and the
  // message is still handled when its turn comes). 0 when the window is gone.
  intptr_t Send(uint32_t message, uint32_t wParam, intptr_t lParam) override;
  // Queued for the window's thread; dropped when the window is gone by then.
  void Post(uint32_t message, uint32_t wParam, intptr_t lParam) override;

 private:
  QPointer<QObject> window_;
  Dispatch dispatch_;
  const std::chrono::milliseconds sendLimit_;
};

}  // namespace raderu
