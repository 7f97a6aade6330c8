/*
 * Turns the busy notice on and off as the job queue's BusyChanged signal flips. Going busy sets
 * the busy cursor and arms a delay that later shows the label and starts the frame timer. Going
 * idle clears the cursor and, after a grace period, hides the label unless work has come back.
 * After Stop() no later start takes effect.
 */
#include "app/KeyboardBusyView.h"

#include <QLabel>
#include <QWidget>

#include "app/KeyboardJobs.h"

namespace raderu {

KeyboardBusyView::KeyboardBusyView(QWidget& window, KeyboardJobs& jobs)
    : window_(window), jobs_(jobs) {
  tick_.setInterval(50);
  connect(&tick_, &QTimer::timeout, this, &KeyboardBusyView::Tick);
  showDelay_.setSingleShot(true);
  showDelay_.setInterval(100);
  connect(&showDelay_, &QTimer::timeout, this, [this] {
    if (label_) label_->show();
    tick_.start();
  });
  connect(&jobs_, &KeyboardJobs::BusyChanged, this, &KeyboardBusyView::ShowBusy);
}

void KeyboardBusyView::SetPicture(QLabel* label, const Frames* frames) {
  label_ = label;
  frames_ = frames;
}

void KeyboardBusyView::Stop() {
  stopped_ = true;
  showDelay_.stop();
  tick_.stop();
}

void KeyboardBusyView::ShowBusy(bool busy) {
  if (busy) {
    Start();
    window_.setCursor(Qt::BusyCursor);
  } else {
    StopSoon();
    window_.unsetCursor();
  }
}

void KeyboardBusyView::Start() {
  // A busy signal that arrives while a show is pending or frames are turning keeps the running
  // animation and its frame position instead of restarting it.
  if (stopped_ || showDelay_.isActive() || tick_.isActive()) return;
  frame_ = 0;
  showDelay_.start();
}

void KeyboardBusyView::StopSoon() {
  // Each pending check reads Busy() when it fires, so a quick idle-busy-idle sequence leaves the
  // label up until a check finds the queue truly idle.
  QTimer::singleShot(100, this, [this] {
    if (jobs_.Busy()) return;  // new work has started meanwhile
    showDelay_.stop();
    tick_.stop();
    if (label_) label_->hide();
  });
}

void KeyboardBusyView::Tick() {
  // Nothing turns until SetPicture has given the frames.
  if (frames_ == nullptr) return;
  const QPixmap& frame = (*frames_)[static_cast<size_t>(frame_)];
  if (label_ && !frame.isNull()) label_->setPixmap(frame);
  ++framesShown_;
  // With 10 frames the index wraps, for example 9 becomes (9 + 1) % 10 = 0.
  frame_ = (frame_ + 1) % static_cast<int>(frames_->size());
}

}  // namespace raderu
