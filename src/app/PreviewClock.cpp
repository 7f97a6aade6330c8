/*
 * Each Tick draws a frame and then calls Update again, so the timer stops itself once seen turns
 * false or Stop has been called.
 */
#include "app/PreviewClock.h"

namespace raderu {

PreviewClock::PreviewClock(std::function<bool()> seen, std::function<void()> tick)
    : seen_(std::move(seen)), tick_(std::move(tick)) {
  connect(&timer_, &QTimer::timeout, this, &PreviewClock::Tick);
}

void PreviewClock::Update() {
  const bool wanted = !stopped_ && seen_();
  if (wanted && !timer_.isActive()) {
    // Reset on every restart, so each new run again waits 100 ms before its first frame.
    firstTick_ = true;
    timer_.start(100);
  } else if (!wanted && timer_.isActive()) {
    timer_.stop();
  }
}

void PreviewClock::Stop() {
  stopped_ = true;
  timer_.stop();
}

void PreviewClock::Tick() {
  tick_();
  if (firstTick_) {
    firstTick_ = false;
    timer_.setInterval(50);
  }
  Update();
}

}  // namespace raderu
