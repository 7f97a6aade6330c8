#pragma once
// The macro-memory gauge: how much of the keyboard's macro space the macro list needs, as a
// bar and in words, green when the list fits with its names, amber when the names will be
// left out, red when the list is too long to apply.
#include <QWidget>
#include <string>

#include "keys/MacroEditing.h"

namespace raderu {

class MacroGaugeBar : public QWidget {
  Q_OBJECT

 public:
  explicit MacroGaugeBar(QWidget* parent = nullptr);

  // The four texts from the language file (again after a language change).
  void LoadTexts();
  void Show(const MacroGauge& gauge);
  const MacroGauge& Gauge() const { return gauge_; }
  QString Text() const { return text_; }
  QColor BarColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  MacroGauge gauge_;
  QString text_;
  // Formats by MacroFit, looked up once: the gauge is redrawn for every recorded event.
  std::u16string formats_[4];
};

}  // namespace raderu
