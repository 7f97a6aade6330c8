#pragma once
// The clock of the lighting effect's animated preview (timer 1052): 100 ms to the first
// frame, then one every 50 ms, and only while the preview can be seen, so that the idle
// program hidden in the tray is never woken. Window's thread only.
#include <QObject>
#include <QTimer>
#include <functional>

namespace raderu {

class PreviewClock : public QObject {
  Q_OBJECT

 public:
  // `seen` tells whether the preview can be seen now; `tick` draws one frame.
  PreviewClock(std::function<bool()> seen, std::function<void()> tick);

  // Starts the clock (first frame after 100 ms) or stops it, as `seen` now tells.
  void Update();
  // Stopped for good (the end of the program).
  void Stop();
  bool Active() const { return timer_.isActive(); }

 private:
  void Tick();

  std::function<bool()> seen_;
  std::function<void()> tick_;
  QTimer timer_;
  bool firstTick_ = true;
  bool stopped_ = false;
};

}  // namespace raderu
