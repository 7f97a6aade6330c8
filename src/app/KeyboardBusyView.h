#pragma once
// How the main window shows that the keyboard worker has work: the progress pictures turning
// in their label (from 100 ms on, so a quick lighting write does not flash them, one frame
// every 50 ms, gone 100 ms after the end) and a busy cursor over the window. Window's thread
// only.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <array>

class QLabel;
class QWidget;

namespace raderu {

class KeyboardJobs;

class KeyboardBusyView : public QObject {
  Q_OBJECT

 public:
  using Frames = std::array<QPixmap, 10>;
  // Follows `jobs` from now on; `window` gets the busy cursor.
  KeyboardBusyView(QWidget& window, KeyboardJobs& jobs);

  // The label the pictures turn in (hidden while idle) and the pictures (kept by the caller).
  void SetPicture(QLabel* label, const Frames* frames);
  // Nothing more turns or shows (the end of the program).
  void Stop();
  // Progress pictures drawn since the start (advances only while the window's thread runs).
  int FramesShown() const { return framesShown_; }

 private:
  void ShowBusy(bool busy);
  void Start();
  void StopSoon();
  void Tick();

  QWidget& window_;
  KeyboardJobs& jobs_;
  QPointer<QLabel> label_;
  const Frames* frames_ = nullptr;
  int frame_ = 0;
  int framesShown_ = 0;
  bool stopped_ = false;
  QTimer tick_;       // 1050
  QTimer showDelay_;  // the pictures appear 100 ms after the work starts
};

}  // namespace raderu
