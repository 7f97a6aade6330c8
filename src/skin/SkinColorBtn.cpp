/*
 * Draws a colour picker button: a raised frame with the current colour in the left half and an
 * arrow in the right half. A click opens a ColorPalettePopup as a child, built from the current
 * palette and options. The pop-up's signals lead to Pick, which stores either an explicit colour
 * or the automatic flag and emits colorPicked with Color(). Choosing "other" opens a colour dialog
 * after the pop-up has gone. While automatic_ is set, Color() returns the automatic colour from
 * the options.
 */
#include "skin/SkinColorBtn.h"

#include <qdrawutil.h>
#include <QColorDialog>
#include <QPainter>
#include <QPolygon>

#include "skin/FocusMark.h"

namespace raderu {
namespace {
constexpr int kFrameWidth = 2;
constexpr int kFocusInset = 1;  // three pixels outside the usual focus frame (inset 4)
}  // namespace

CSkinColorBtn::CSkinColorBtn(QWidget* parent)
    : QAbstractButton(parent), palette_(DefaultPickerPalette()) {
  // Strong focus lets both Tab and a click give the button the focus.
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::clicked, this, &CSkinColorBtn::ShowPalette);
}

// An open pop-up (a child) ends while the button is still whole: its end resets the button,
// which QWidget's own destructor, deleting the children later, no longer is.
CSkinColorBtn::~CSkinColorBtn() {
  delete popup_.data();
}

void CSkinColorBtn::SetColor(const QColor& color) {
  color_ = color;
  // An explicit colour always ends automatic mode.
  automatic_ = false;
  update();
}

void CSkinColorBtn::SetAutomatic() {
  automatic_ = true;
  update();
}

QColor CSkinColorBtn::Color() const {
  // For example, after SetAutomatic the button shows and reports options_.automaticColor, while
  // color_ keeps the last explicit colour.
  return automatic_ ? options_.automaticColor : color_;
}

void CSkinColorBtn::EnableAutomaticButton(const QString& label, const QColor& automaticColor,
                                          bool enable) {
  options_.automatic = enable;
  options_.automaticLabel = label;
  options_.automaticColor = automaticColor;
  update();
}

void CSkinColorBtn::EnableOtherButton(const QString& label, bool enable) {
  options_.other = enable;
  // No repaint is needed, because these options only shape the next pop-up.
  options_.otherLabel = label;
}

void CSkinColorBtn::SetColumnsNumber(int columns) {
  options_.columns = columns;
}

void CSkinColorBtn::SetPaletteColors(std::vector<QColor> colors) {
  palette_ = std::move(colors);
}

void CSkinColorBtn::ShowPalette() {
  // Only one pop-up at a time; a click while one is open does nothing.
  if (popup_) return;
  // The pop-up gets the palette and options as they are now; later changes apply to the next
  // pop-up.
  auto* popup = new ColorPalettePopup(palette_, options_, this);
  popup_ = popup;
  connect(popup, &ColorPalettePopup::colorChosen, this,
          [this](const QColor& color) { Pick(color, false); });
  connect(popup, &ColorPalettePopup::automaticChosen, this,
          [this] { Pick(options_.automaticColor, true); });
  // Asked after the pop-up has gone, so that the dialog is not stacked on a closing pop-up.
  connect(popup, &ColorPalettePopup::otherChosen, this, &CSkinColorBtn::AskOtherColor,
          Qt::QueuedConnection);
  connect(popup, &QObject::destroyed, this, [this] {
    // When the pop-up ends, however it ends, the button returns to its raised look.
    setDown(false);
    update();
  });
  popup->adjustSize();
  // The pop-up opens at the button's bottom-left corner, in screen coordinates.
  popup->move(mapToGlobal(rect().bottomLeft()));
  popup->show();
}

void CSkinColorBtn::Pick(const QColor& color, bool automatic) {
  if (automatic) {
    // color_ is left as it was, so choosing automatic does not lose the last explicit colour.
    automatic_ = true;
  } else {
    color_ = color;
    automatic_ = false;
  }
  update();
  emit colorPicked(Color());
}

void CSkinColorBtn::AskOtherColor() {
  const QColor color = QColorDialog::getColor(Color(), this);
  // A cancelled dialog returns an invalid colour, so nothing changes and no signal is sent.
  if (color.isValid()) Pick(color, false);
  update();
}

void CSkinColorBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qDrawWinButton(&painter, rect(), palette(), isDown());
  // For example, a 40-pixel-wide button gives an inner width of 36: 18 pixels for the colour and
  // 18 for the arrow. An odd width gives the extra pixel to the arrow.
  const QRect inner = rect().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
  const int half = inner.width() / 2;
  const QRect colorPart(inner.left(), inner.top(), half, inner.height());
  const QRect arrowPart(inner.left() + half, inner.top(), inner.width() - half, inner.height());
  // A disabled button leaves the colour half unfilled.
  if (isEnabled()) painter.fillRect(colorPart, Color());
  painter.fillRect(arrowPart, kColorButtonArrowPart);

  const QPoint c = arrowPart.center();
  // A downward triangle, 7 pixels wide, around the centre of the arrow half.
  const QPolygon triangle(
      {QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)});
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  painter.drawPolygon(triangle);

  if (ShowsFocusMark(*this)) {
    // The mark is inset only 1 pixel, so it runs around the edge of the button.
    DrawFocusMark(painter, rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset));
  }
}

void CSkinColorBtn::enterEvent(QEnterEvent* event) {
  update();
  QAbstractButton::enterEvent(event);
}

void CSkinColorBtn::leaveEvent(QEvent* event) {
  update();
  QAbstractButton::leaveEvent(event);
}

void CSkinColorBtn::focusOutEvent(QFocusEvent* event) {
  // Losing the focus drops any mouse grab and the pressed look, so the button does not stay down.
  if (mouseGrabber() == this) releaseMouse();
  setDown(false);
  update();
  QAbstractButton::focusOutEvent(event);
}

}  // namespace raderu
