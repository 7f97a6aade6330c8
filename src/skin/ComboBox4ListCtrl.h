#pragma once
// A drop-down list used inside list controls: when the user picks an entry it posts the
// message its owner configured to the owner's target window.
#include <QComboBox>
#include <QPointer>
#include <cstdint>
#include <functional>

namespace raderu {

class CComboBox4ListCtrl : public QComboBox {
  Q_OBJECT

 public:
  // The target window's message dispatch: (message, wParam, lParam).
  using Dispatch = std::function<void(uint32_t message, uint32_t wParam, intptr_t lParam)>;

  explicit CComboBox4ListCtrl(QWidget* parent = nullptr);

  // The message is posted (run later on the target's thread) and dropped when the target
  // is gone by then. No target: nothing is posted.
  void SetTarget(QObject* window, Dispatch dispatch);
  void SetMessage(uint32_t message, uint32_t wParam, intptr_t lParam);

 private:
  void OnSelectionChanged();

  QPointer<QObject> target_;
  Dispatch dispatch_;
  uint32_t message_ = 0;
  uint32_t wParam_ = 0;
  intptr_t lParam_ = 0;
};

}  // namespace raderu
