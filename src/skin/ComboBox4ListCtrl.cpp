/*
 * Forwards the user's picks in the list to a target window as a queued call of its dispatch with
 * the configured message.
 */
#include "skin/ComboBox4ListCtrl.h"

namespace raderu {

CComboBox4ListCtrl::CComboBox4ListCtrl(QWidget* parent) : QComboBox(parent) {
  // Only the user's choice counts, not selections made by the program.
  connect(this, &QComboBox::activated, this, &CComboBox4ListCtrl::OnSelectionChanged);
}

void CComboBox4ListCtrl::SetTarget(QObject* window, Dispatch dispatch) {
  target_ = window;
  dispatch_ = std::move(dispatch);
}

void CComboBox4ListCtrl::SetMessage(uint32_t message, uint32_t wParam, intptr_t lParam) {
  message_ = message;
  wParam_ = wParam;
  lParam_ = lParam;
}

void CComboBox4ListCtrl::OnSelectionChanged() {
  if (target_.isNull() || !dispatch_) return;
  QMetaObject::invokeMethod(
      target_.data(),
      [dispatch = dispatch_, message = message_, wParam = wParam_, lParam = lParam_] {
        dispatch(message, wParam, lParam);
      },
      Qt::QueuedConnection);
}

}  // namespace raderu
