/*
 * Paints a skinned button and tracks its state. CurrentLook picks one look from the enabled,
 * two-picture, pressed, hover and chosen state. PictureOf and TextColorOf turn that look into a
 * surface and a caption colour. paintEvent draws the surface, or a colour frame instead of it,
 * then the caption and the focus mark, and then calls the after-draw callback. The setters store
 * their values and ask for a repaint; those that change surfaces or the offset also tell every
 * surface the rectangle the button will copy. Hover starts on the first mouse move and ends on
 * leave or hide, which also starts or stops the single-shot tooltip timer.
 */
#include "skin/PngButton.h"

#include <QAccessible>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "skin/FocusMark.h"
#include "skin/SkinAccessible.h"

namespace raderu {
namespace {

constexpr int kTooltipDelayMs = 300;
constexpr int kBoldWeight = 956;
constexpr int kNormalWeight = 400;

// The DrawText flags skins use, as Qt alignment and text flags.
int QtFlagsOfFormat(uint32_t format) {
  // Bit values of the format word. For example the default 37 (0x25) is centre, vertical centre
  // and single line, which gives AlignHCenter, AlignVCenter, TextSingleLine and TextShowMnemonic.
  constexpr uint32_t kCenter = 0x1, kRight = 0x2, kVCenter = 0x4, kBottom = 0x8, kWordBreak = 0x10,
                     kSingleLine = 0x20, kNoPrefix = 0x800;
  int flags = (format & kCenter)  ? Qt::AlignHCenter
              : (format & kRight) ? Qt::AlignRight
                                  : Qt::AlignLeft;
  if (format & kSingleLine) {
    // Vertical placement applies to single lines only.
    flags |= (format & kVCenter)  ? Qt::AlignVCenter
             : (format & kBottom) ? Qt::AlignBottom
                                  : Qt::AlignTop;
    flags |= Qt::TextSingleLine;
  } else {
    // Multi-line text always starts at the top, so the vertical-centre and bottom bits are ignored
    // here.
    flags |= Qt::AlignTop;
    if (format & kWordBreak) flags |= Qt::TextWordWrap;
  }
  // Unless the no-prefix bit is set, an '&' in the caption underlines the next letter instead of
  // being drawn.
  if (!(format & kNoPrefix)) flags |= Qt::TextShowMnemonic;
  return flags;
}

}  // namespace

CPngButton::CPngButton(QWidget* parent) : QAbstractButton(parent) {
  // Tab reaches every button; a click does not move the focus, so the mouse changes nothing.
  setFocusPolicy(Qt::TabFocus);
  // Registers the accessibility factory once for the whole process, so every button gets the
  // skinned screen-reader view.
  InstallSkinAccessibility();
  // Without tracking, mouseMoveEvent arrives only while a mouse button is held, and hovering_
  // would never be set by a plain move.
  setMouseTracking(true);
  tooltipTimer_.setSingleShot(true);
  tooltipTimer_.setInterval(kTooltipDelayMs);
  connect(&tooltipTimer_, &QTimer::timeout, this, &CPngButton::ShowTooltip);
}

void CPngButton::SetPictures(int x, int y, const SkinSurface& normal, const SkinSurface& over,
                             const SkinSurface& down, const SkinSurface& disabled,
                             const SkinSurface& chosen, bool redraw) {
  offset_ = QPoint(x, y);
  normal_ = normal;
  over_ = over;
  down_ = down;
  disabled_ = disabled;
  chosenPicture_ = chosen;
  // The surfaces were replaced, so each one must learn again which rectangle this button copies
  // out of it.
  AnnounceSourceRect();
  if (redraw) update();
}

void CPngButton::SetPictures(const SkinSurface& normal, const SkinSurface& over,
                             const SkinSurface& down, const SkinSurface& disabled,
                             const SkinSurface& chosen) {
  // Keeps the current picture offset and always redraws.
  SetPictures(offset_.x(), offset_.y(), normal, over, down, disabled, chosen, true);
}

void CPngButton::SetOffset(int x, int y) {
  offset_ = QPoint(x, y);
  // The offset moves the source rectangle, so the surfaces are told the new one.
  AnnounceSourceRect();
  update();
}

QRect CPngButton::SourceRect() const {
  // The rectangle starts one pixel up and left of the offset and has the widget's size. For
  // example, offset (10, 20) on an 80x24 button copies (9, 19, 80, 24); the default offset (1, 1)
  // copies from the origin.
  return QRect(offset_ - QPoint(1, 1), size());
}

void CPngButton::AnnounceSourceRect() const {
  const QRect source = SourceRect();
  // first_ and second_ are announced too, even while two-picture mode is off.
  for (const SkinSurface* s :
       {&normal_, &over_, &down_, &disabled_, &chosenPicture_, &first_, &second_}) {
    s->Want(source);
  }
}

void CPngButton::SetTwoPictures(const SkinSurface& first, const SkinSurface& second, bool on,
                                bool selector, bool redraw) {
  first_ = first;
  second_ = second;
  AnnounceSourceRect();
  twoPictures_ = on;
  selector_ = selector;
  if (redraw) update();
}

void CPngButton::SetChosen(bool chosen, bool redraw) {
  // Worked out before chosen_ is overwritten, so the screen reader hears only of a real change.
  const bool changed = chosen != chosen_;
  chosen_ = chosen;
  if (redraw) update();
  // Only toggles and one-of-many buttons report a checked state, which matches the accessible
  // state, where only those are checkable. The event names the checked flag as the part that
  // changed.
  if (changed && kind_ != Kind::kPush && QAccessible::isActive()) {
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent event(this, checked);
    QAccessible::updateAccessibility(&event);
  }
}

void CPngButton::SetColorFrame(const QColor& color, int intensity, bool on) {
  frameColor_ = color;
  frameOn_ = on;
  // For example, intensity 150 is stored as 100 when the frame is switched on, but stays 150 when
  // it is switched off.
  frameIntensity_ = on ? std::min(intensity, 100) : intensity;
  update();
}

void CPngButton::SetTextStyle(bool on, int pointSize, const QString& face,
                              const ButtonTextColors& colors, uint32_t format) {
  textOn_ = on;
  pointSize_ = pointSize;
  face_ = face;
  textColors_ = colors;
  format_ = format;
  update();
}

void CPngButton::SetTextMargins(int left, int right, int top, int bottom) {
  marginLeft_ = left;
  marginRight_ = right;
  marginTop_ = top;
  marginBottom_ = bottom;
  update();
}

void CPngButton::SetEscapement(int tenthsOfDegree, bool bold) {
  escapement_ = tenthsOfDegree;
  bold_ = bold;
  update();
}

void CPngButton::SetTooltipText(const QString& text) {
  tooltip_ = text;
  setToolTip(text);  // the accessible description; the pop-up itself is ours (ShowTooltip)
  NotifyAccessibleName();
}

void CPngButton::SetCaption(const QString& caption) {
  // setText feeds both the painted caption (text()) and the accessible name, which is built from
  // the caption with '&' removed.
  setText(caption);
  NotifyAccessibleName();
}

void CPngButton::SetAfterDraw(AfterDraw callback) {
  afterDraw_ = std::move(callback);
}

CPngButton::Look CPngButton::CurrentLook() const {
  // Disabled beats every other look. In two-picture mode, pressing, hovering and being chosen do
  // not change the picture; only the selector does.
  if (!isEnabled()) return Look::kDisabled;
  if (twoPictures_) return selector_ ? Look::kSecond : Look::kFirst;
  if (isDown()) return Look::kDown;
  if (hovering_) return Look::kOver;
  if (chosen_) return Look::kChosen;
  return Look::kNormal;
}

const SkinSurface& CPngButton::PictureOf(Look look) const {
  switch (look) {
    case Look::kDisabled:
      return disabled_;
    case Look::kFirst:
      return first_;
    case Look::kSecond:
      return second_;
    case Look::kDown:
      return down_;
    case Look::kOver:
      return over_;
    case Look::kChosen:
      return chosenPicture_;
    case Look::kNormal:
      break;
  }
  // kNormal, and any look the switch does not return for, draws the normal surface.
  return normal_;
}

QColor CPngButton::TextColorOf(Look look) const {
  switch (look) {
    case Look::kDisabled:
      return textColors_.disabled;
    case Look::kDown:
      return textColors_.down;
    case Look::kOver:
      return textColors_.over;
    case Look::kChosen:
      return textColors_.chosen;
    case Look::kFirst:
    case Look::kSecond:
    case Look::kNormal:
      break;
  }
  // The two-picture looks have no caption colour of their own and use the normal one.
  return textColors_.normal;
}

void CPngButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Look look = CurrentLook();
  if (frameOn_) {
    // The 2-pixel outline of the rectangle (1, 1)-(width - 1, height - 1), as four filled
    // strips: the effect preview redraws up to 114 frames every 50 ms, and a stroked pen
    // costs several times as much.
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, 2, frameColor_);
    painter.fillRect(0, h - 2, w, 2, frameColor_);
    // The side strips run from y = 2 for h - 4 pixels, so they do not paint over the corners
    // again. For example, w = 40 and h = 20 gives rows 0-1 and 18-19 for the top and bottom, and
    // rows 2-17 for the sides.
    painter.fillRect(0, 2, 2, h - 4, frameColor_);
    painter.fillRect(w - 2, 2, 2, h - 4, frameColor_);
  } else {
    // The source rectangle of the chosen surface is drawn over the whole widget.
    PictureOf(look).Draw(painter, QRectF(0, 0, width(), height()), SourceRect());
  }
  if (textOn_) DrawCaption(painter, look);
  // Drawn after the caption, so the mark lies on top of the text.
  if (ShowsFocusMark(*this)) DrawFocusMark(painter, rect());
  // A widget allows only one active painter. Ending this one lets the after-draw callback open its
  // own painter on the button.
  painter.end();
  if (afterDraw_) afterDraw_(*this, look == Look::kNormal);
}

void CPngButton::DrawCaption(QPainter& painter, Look look) {
  QFont font(face_);
  // Qt does not accept a point size of zero or less, so 0 or a negative value becomes 1.
  font.setPointSize(std::max(1, pointSize_));
  font.setWeight(static_cast<QFont::Weight>(bold_ ? kBoldWeight : kNormalWeight));
  painter.setFont(font);
  painter.setPen(TextColorOf(look));
  // The margins shrink the caption box from each side; negative margins make it larger.
  const QRect box = rect().adjusted(marginLeft_, marginTop_, -marginRight_, -marginBottom_);
  const int flags = QtFlagsOfFormat(format_);
  if (escapement_ == 0) {
    painter.drawText(box, flags, text());
    return;
  }
  painter.save();
  // With Qt's y axis pointing down, a positive rotation turns clockwise, hence the minus. For
  // example, 900 tenths becomes -90 degrees, and the text reads from bottom to top.
  const qreal angle = -escapement_ / 10.0;  // escapement turns counter-clockwise
  if (bold_) {
    // The text box is centred on the caption area, whatever the angle.
    const qreal side = std::max(box.width(), box.height());
    painter.translate(QRectF(box).center());
    painter.rotate(angle);
    painter.drawText(
        QRectF(-side, -side, 2 * side, 2 * side),
        (flags & ~Qt::AlignHorizontal_Mask & ~Qt::AlignVertical_Mask) | Qt::AlignCenter, text());
  } else {
    // The non-bold text turns about the box's top-left corner and keeps the format's alignment
    // inside an unrotated box of the same size.
    painter.translate(box.topLeft());
    painter.rotate(angle);
    painter.drawText(QRect(0, 0, box.width(), box.height()), flags, text());
  }
  painter.restore();
}

void CPngButton::mouseMoveEvent(QMouseEvent* event) {
  // Only the first move after entering sets hover and starts the timer. Later moves do not restart
  // it, so the delay counts from the first move.
  if (!hovering_) {
    hovering_ = true;
    update();
    tooltipTimer_.start();
  }
  // The base class still gets the event, for a press that is dragged off or back onto the button.
  QAbstractButton::mouseMoveEvent(event);
}

// A double click counts as one more press.
void CPngButton::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
}

// Space clicks as on every button; Enter does too, the same way: pressed on the key's press,
// clicked on its release (a window the click opens does not get the release).
bool CPngButton::IsEnterKey(const QKeyEvent& event) {
  return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
         event.modifiers() == Qt::NoModifier;
}

void CPngButton::keyPressEvent(QKeyEvent* event) {
  if (!IsEnterKey(*event)) {
    QAbstractButton::keyPressEvent(event);
    return;
  }
  // Auto-repeat presses are ignored, so holding Enter presses the button once.
  if (!event->isAutoRepeat()) setDown(true);
  event->accept();
}

void CPngButton::keyReleaseEvent(QKeyEvent* event) {
  if (!IsEnterKey(*event)) {
    QAbstractButton::keyReleaseEvent(event);
    return;
  }
  event->accept();
  // The click happens only if this button is still down from the Enter press. A press that was
  // cancelled in between, or a repeat, does nothing.
  if (event->isAutoRepeat() || !isDown()) return;
  setDown(false);
  click();
}

void CPngButton::leaveEvent(QEvent* event) {
  hovering_ = false;
  // Stops a pending tooltip, so it cannot appear after the pointer has gone.
  tooltipTimer_.stop();
  update();
  QAbstractButton::leaveEvent(event);
}

void CPngButton::hideEvent(QHideEvent* event) {
  hovering_ = false;
  tooltipTimer_.stop();
  QAbstractButton::hideEvent(event);
}

bool CPngButton::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // Swallowing Qt's tooltip event keeps the standard tooltip for setToolTip from showing; only
    // ShowTooltip shows it.
    event->accept();  // our own delay applies
    return true;
  }
  return QAbstractButton::event(event);
}

void CPngButton::ShowTooltip() {
  // Checked again when the timer fires, because the pointer may have left, the text been cleared
  // or the button been hidden since the timer started.
  if (!hovering_ || tooltip_.isEmpty() || !isVisible()) return;
  // Passing rect() makes Qt hide the tooltip once the pointer leaves the button.
  QToolTip::showText(QCursor::pos(), tooltip_, this, rect());
}

void CPngButton::NotifyAccessibleName() {
  // Nothing is sent while no accessibility client is listening.
  if (!QAccessible::isActive()) return;
  // Both events go out because the tooltip and the caption can each change the name and the
  // description.
  QAccessibleEvent name(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&name);
  QAccessibleEvent description(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&description);
}

}  // namespace raderu
