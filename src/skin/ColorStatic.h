#pragma once
// A label drawn in its text colour on a transparent background. Presses on it fall through
// to the dialog, which then moves.
#include <QColor>
#include <QLabel>

namespace raderu {

class ColorStatic : public QLabel {
  Q_OBJECT

 public:
  explicit ColorStatic(QWidget* parent = nullptr);

  // Each setter redraws at once.
  void SetTextColor(const QColor& color);
  // Kept for the owner; the label itself never fills its background.
  void SetBackgroundColor(const QColor& color);
  void SetFontSize(int pointSize);

  QColor TextColor() const { return textColor_; }
  QColor BackgroundColor() const { return backgroundColor_; }

 private:
  QColor textColor_ = Qt::white;
  QColor backgroundColor_ = Qt::black;
};

}  // namespace raderu
