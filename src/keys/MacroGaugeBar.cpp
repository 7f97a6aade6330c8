/*
 * Draws a macro-memory measurement as a framed bar with a line of text over it, coloured by how
 * the macro list fits. LoadTexts must run before Show, since Show formats its text from the loaded
 * formats. Show keeps the gauge, builds the text, sets it as tooltip and accessible name, and
 * schedules a repaint. paintEvent then draws from the kept gauge and BarColor.
 */
#include "keys/MacroGaugeBar.h"

#include <QPainter>

#include "platform/LangText.h"
#include "platform/TextFormat.h"
#include "platform/qt/QtText.h"

namespace raderu {

MacroGaugeBar::MacroGaugeBar(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void MacroGaugeBar::LoadTexts() {
  formats_[static_cast<int>(MacroFit::kUnknownSpace)] = LangText("MACRO_GAUGE_NO_KEYBOARD");
  formats_[static_cast<int>(MacroFit::kFits)] = LangText("MACRO_GAUGE_FITS");
  formats_[static_cast<int>(MacroFit::kNamesLeftOut)] = LangText("MACRO_GAUGE_NO_NAMES");
  formats_[static_cast<int>(MacroFit::kTooLong)] = LangText("MACRO_GAUGE_TOO_LONG");
}

void MacroGaugeBar::Show(const MacroGauge& gauge) {
  gauge_ = gauge;
  const auto used = static_cast<int64_t>(gauge.Used());
  const auto space = static_cast<int64_t>(gauge.space);
  const std::u16string& format = formats_[static_cast<int>(gauge.fit)];
  // With unknown space the format gets only the used amount. Every other case gets used and space.
  text_ = ToQString(gauge.fit == MacroFit::kUnknownSpace ? FormatText(format, {used})
                                                         : FormatText(format, {used, space}));
  setToolTip(text_);
  setAccessibleName(text_);
  update();
}

QColor MacroGaugeBar::BarColor() const {
  switch (gauge_.fit) {
    case MacroFit::kFits:
      return QColor(60, 170, 80);
    case MacroFit::kNamesLeftOut:
      return QColor(230, 150, 20);
    case MacroFit::kTooLong:
      return QColor(210, 50, 40);
    case MacroFit::kUnknownSpace:
      break;
  }
  // Unknown space, or any other value, draws grey.
  return QColor(110, 110, 110);
}

void MacroGaugeBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Shrinking by one pixel keeps the frame's right and bottom pen lines inside the widget.
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(QColor(20, 20, 20, 160));
  p.drawRect(frame);
  double share = 0.0;
  // Example: 300 used of 1200 fills a quarter. A space of 0 leaves the bar empty.
  if (gauge_.space > 0) share = std::min(1.0, double(gauge_.Used()) / double(gauge_.space));
  // A list that is too long always shows a full bar, even when it is measured against a smaller
  // space.
  if (gauge_.fit == MacroFit::kTooLong) share = 1.0;
  QRect bar = frame.adjusted(1, 1, 0, 0);
  // The width is truncated. The bar starts one pixel in, clear of the frame's left and top lines.
  bar.setWidth(static_cast<int>(bar.width() * share));
  p.fillRect(bar, BarColor());
  p.setPen(QColor(235, 235, 235));
  p.drawText(frame.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, text_);
}

}  // namespace raderu
