/*
 * Implements the picture slider: free functions convert between positions and pixels and pick the
 * wheel step, and the widget feeds mouse, key and wheel input through them into SetPosition, which
 * clamps and redraws. User moves are then reported through positionNotified. Drags report only
 * changed positions, while releases, keys and the wheel report every time, even when clamping left
 * the position unchanged.
 */
#include "skin/BitmapSlider.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/MainWindowLink.h"
#include "skin/ControlId.h"
#include "skin/FocusMark.h"
#include "skin/SkinAccessible.h"

namespace raderu {

int SliderPixelOfPosition(int position, int minimum, int maximum, int extent) {
  if (maximum == minimum) return 0;
  // Example: position 50 in 0..100 over an extent of 200 gives 0.5 * 200 = 100; the double
  // division keeps fractions until the final truncation.
  return static_cast<int>(static_cast<double>(position - minimum) / (maximum - minimum) * extent);
}

int SliderPositionOfPixel(int pixel, int minimum, int maximum, int extent, bool vertical) {
  if (extent <= 0) return minimum;
  // Horizontal sliders take the pointer 10 pixels further right than it is.
  const int along = vertical ? pixel : pixel + 10;
  // Example: horizontal pixel 90, extent 200, range 0..100 gives along 100 and 100 / 200 * 100 =
  // 50 (vertical: 45); pixels past the extent give values past the maximum, which SetPosition
  // clamps.
  return minimum + static_cast<int>(static_cast<double>(along) / extent * (maximum - minimum));
}

int SliderWheelStep(int delta) {
  if (delta >= 120) return -1;
  if (delta < 0) return +1;
  return 0;
}

CBitmapSlider::CBitmapSlider(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  InstallSkinAccessibility();
}

void CBitmapSlider::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  // The widget takes the picture's logical size: a 200x40 pixmap with a device pixel ratio of 2
  // makes a 100x20 slider.
  if (!picture.isNull()) resize(picture.deviceIndependentSize().toSize());
  update();
}

void CBitmapSlider::ShowPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void CBitmapSlider::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  SetPosition(position_);
}

void CBitmapSlider::SetPageStep(int step) {
  pageStep_ = step;
}

void CBitmapSlider::SetPosition(int position) {
  // Not std::clamp: an inverted range must not be undefined behaviour.
  const int before = position_;
  // With an inverted range the minimum wins: minimum 10, maximum 5 and position 7 give min(7, 5) =
  // 5, then max(10, 5) = 10.
  position_ = std::max(minimum_, std::min(position, maximum_));
  update();
  // Screen readers hear of a change only when the clamped position really moved.
  if (position_ != before && QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, position_);
    QAccessible::updateAccessibility(&event);
  }
}

void CBitmapSlider::GivePosition(int position) {
  SetPosition(position);
  Notify();
}

void CBitmapSlider::SetVertical(bool vertical) {
  vertical_ = vertical;
}

int CBitmapSlider::PixelOfPosition(int position) const {
  return SliderPixelOfPosition(position, minimum_, maximum_, vertical_ ? height() : width());
}

int CBitmapSlider::PositionOfPixel(QPoint point) const {
  return vertical_ ? SliderPositionOfPixel(point.y(), minimum_, maximum_, height(), true)
                   : SliderPositionOfPixel(point.x(), minimum_, maximum_, width(), false);
}

void CBitmapSlider::Notify() {
  emit positionNotified(ControlIdOf(this), position_);
}

void CBitmapSlider::MoveToPointer(QPoint point) {
  const int before = position_;
  SetPosition(PositionOfPixel(point));
  // Drags report only real changes, so moving within one position's pixels sends nothing.
  if (position_ != before) Notify();
}

void CBitmapSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
  if (engaged_) {
    // A dotted frame that inverts what lies under it, visible on any picture.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one so the right and bottom lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (ShowsFocusMark(*this)) {
    // Resets the composition mode, which the engaged frame may have left at Difference.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawFocusMark(painter, rect());
  }
}

void CBitmapSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // The press grabs the mouse until the release.
  setFocus(Qt::MouseFocusReason);
  dragging_ = true;
  engaged_ = true;
  MoveToPointer(event->position().toPoint());
  update();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) MoveToPointer(event->position().toPoint());
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  dragging_ = false;
  // The release reports the final position even if it did not change.
  Notify();
}

void CBitmapSlider::keyPressEvent(QKeyEvent* event) {
  int target = position_;
  switch (event->key()) {
    case Qt::Key_PageUp:
      target = position_ - pageStep_;
      break;
    case Qt::Key_PageDown:
      target = position_ + pageStep_;
      break;
    case Qt::Key_End:
      target = maximum_;
      break;
    case Qt::Key_Home:
      target = minimum_;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      target = position_ + 1;
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
      target = position_ - 1;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  SetPosition(target);
  Notify();
}

void CBitmapSlider::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (!engaged_ || delta == 0) {
    // Ignored, the wheel event goes on to the parent, so turning the wheel over a slider that was
    // not clicked reaches what holds it.
    event->ignore();
    return;
  }
  SetPosition(position_ + SliderWheelStep(delta));
  Notify();
}

void CBitmapSlider::leaveEvent(QEvent* event) {
  engaged_ = false;
  update();
  QWidget::leaveEvent(event);
}

void PostSliderNotifications(CBitmapSlider& slider, MainWindowLink& link) {
  QObject::connect(&slider, &CBitmapSlider::positionNotified, &slider,
                   [&link](int controlId, int position) {
                     // The link is captured by reference and must outlive the slider; with the
                     // slider as context object the connection ends when the slider is destroyed.
                     link.Post(msg::kSliderPosition, static_cast<uint32_t>(controlId), position);
                   });
}

}  // namespace raderu
