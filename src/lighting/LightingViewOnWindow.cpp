/*
 * Carries each LightingView call made off the window's thread over to it in order. Post wraps the
 * call and copies of its arguments in a closure, appends it to a mutex-guarded queue and posts one
 * kRunQueued event to the courier per batch; the courier's event handler then runs RunQueued,
 * which drains the whole batch. A call made on the window's thread first drains the queue and then
 * runs directly, so the order stays the same whichever thread made each call.
 */
#include "lighting/LightingViewOnWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <string>

#include "platform/qt/WindowThreadCall.h"

namespace raderu {

namespace {

// Registered once during static initialisation, so the courier can tell its own wake-up from every
// other event it receives.
const QEvent::Type kRunQueued = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

LightingViewOnWindow::LightingViewOnWindow(LightingView& target, QObject& context)
    : target_(target), context_(context), courier_(new Courier(*this)), courierAlive_(courier_) {
  // Handing the courier to `context` as a child lets Qt delete it with `context`; courierAlive_, a
  // QPointer, then reads null.
  courier_->setParent(&context);
}

LightingViewOnWindow::~LightingViewOnWindow() {
  // When `context` has already deleted the courier this deletes a null pointer and does nothing.
  delete courierAlive_.data();  // its wake-up, if still waiting, goes with it
}

bool LightingViewOnWindow::Courier::event(QEvent* event) {
  if (event->type() != kRunQueued) return QObject::event(event);
  view_.RunQueued();
  return true;
}

void LightingViewOnWindow::Post(std::function<void()> call) {
  // Draining first keeps order: calls the worker queued earlier must not be overtaken by this one.
  if (QThread::currentThread() == context_.thread()) {
    RunQueued();
    call();
    return;
  }
  std::lock_guard lock(mutex_);
  queued_.push_back(std::move(call));
  // Only one wake-up is in flight at a time. For example, ClearEffectList and three AddEffectName
  // calls queued before the window wakes share one event, and all four run in order.
  if (wakeUpPosted_) return;
  wakeUpPosted_ = true;
  QCoreApplication::postEvent(courier_, new QEvent(kRunQueued));
}

void LightingViewOnWindow::RunQueued() const {
  std::deque<std::function<void()>> calls;
  {
    std::lock_guard lock(mutex_);
    // Taking the queue and clearing the flag under one lock means a call queued just after this
    // point posts a fresh wake-up instead of being stranded.
    calls.swap(queued_);
    wakeUpPosted_ = false;
  }
  // The calls run outside the lock, so the worker can keep queueing while the window paints.
  for (const std::function<void()>& call : calls) call();
}

void LightingViewOnWindow::SetKeyColourFrame(uint16_t controlId, uint32_t colour, bool on) {
  Post([this, controlId, colour, on] { target_.SetKeyColourFrame(controlId, colour, on); });
}

void LightingViewOnWindow::ClearKeyLooks() {
  Post([this] { target_.ClearKeyLooks(); });
}

void LightingViewOnWindow::ClearEffectList() {
  Post([this] { target_.ClearEffectList(); });
}

void LightingViewOnWindow::AddEffectName(std::u16string_view name) {
  // The name is copied because the caller's view may no longer be valid when the window's thread
  // runs the call.
  Post([this, name = std::u16string(name)] { target_.AddEffectName(name); });
}

void LightingViewOnWindow::SelectEffectPosition(int position) {
  Post([this, position] { target_.SelectEffectPosition(position); });
}

int LightingViewOnWindow::EffectListPosition() const {
  return CallOnThreadOf(context_, [this] {
    RunQueued();  // the calls queued before it come first
    return target_.EffectListPosition();
  });
}

void LightingViewOnWindow::ClearLayoutList() {
  Post([this] { target_.ClearLayoutList(); });
}

void LightingViewOnWindow::AddLayoutName(std::u16string_view name) {
  Post([this, name = std::u16string(name)] { target_.AddLayoutName(name); });
}

void LightingViewOnWindow::SelectLayoutPosition(int position) {
  Post([this, position] { target_.SelectLayoutPosition(position); });
}

void LightingViewOnWindow::ReplaceLayoutName(int position, std::u16string_view name) {
  Post(
      [this, position, name = std::u16string(name)] { target_.ReplaceLayoutName(position, name); });
}

void LightingViewOnWindow::ShowBaseColour(uint32_t colour) {
  Post([this, colour] { target_.ShowBaseColour(colour); });
}

void LightingViewOnWindow::ShowPaintColour(uint32_t colour) {
  Post([this, colour] { target_.ShowPaintColour(colour); });
}

void LightingViewOnWindow::ShowToolPictures(std::string_view paintBrush,
                                            std::string_view baseBrush) {
  Post([this, paint = std::string(paintBrush), base = std::string(baseBrush)] {
    target_.ShowToolPictures(paint, base);
  });
}

}  // namespace raderu
