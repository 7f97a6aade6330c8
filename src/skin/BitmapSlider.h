#pragma once
// The picture slider: it draws only its current picture (each picture shows the whole slider
// at one position) and reports every position the user gives it to its owner.
#include <QPixmap>
#include <QWidget>

namespace raderu {

class MainWindowLink;

// Position <-> pixel along the slider's extent (width, or height when vertical). Results
// are truncated; a zero range or extent gives the minimum (pixel 0).
int SliderPixelOfPosition(int position, int minimum, int maximum, int extent);
int SliderPositionOfPixel(int pixel, int minimum, int maximum, int extent, bool vertical);

// Wheel rule: a turn away from the user (delta of 120 or more) moves one step towards the
// minimum, any turn towards the user one step towards the maximum; smaller deltas do not move.
int SliderWheelStep(int delta);

class CBitmapSlider : public QWidget {
  Q_OBJECT

 public:
  explicit CBitmapSlider(QWidget* parent = nullptr);

  // Sets the picture and resizes the slider to it.
  void SetPicture(const QPixmap& picture);
  // Shows another picture for the current look, keeping the size.
  virtual void ShowPicture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }

  void SetRange(int minimum, int maximum);
  void SetPageStep(int step);
  // Clamped to the range; redraws. Does not notify.
  void SetPosition(int position);
  // A position the person gives by other means than the mouse and keys (a screen reader):
  // set, then notified as theirs are.
  void GivePosition(int position);
  void SetVertical(bool vertical);

  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  int Position() const { return position_; }
  int PageStep() const { return pageStep_; }
  bool Dragging() const { return dragging_; }
  // From a click on the slider until the pointer leaves it: focus frame shown, wheel taken.
  bool Engaged() const { return engaged_; }

  int PixelOfPosition(int position) const;
  int PositionOfPixel(QPoint point) const;

 signals:
  // A position given by the user (mouse, keys or wheel), with the slider's control id.
  void positionNotified(int controlId, int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Notify();
  void MoveToPointer(QPoint point);

  QPixmap picture_;
  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
  int pageStep_ = 20;
  bool vertical_ = false;
  bool dragging_ = false;
  bool engaged_ = false;
};

// Delivers the slider's notifications to the main window as its private message
// (msg::kSliderPosition, control id, position), posted.
void PostSliderNotifications(CBitmapSlider& slider, MainWindowLink& link);

}  // namespace raderu
