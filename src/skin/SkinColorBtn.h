#pragma once
// The colour picker button: a 3D frame with the colour in its left half and a drop-down
// part on the right. A click opens the palette pop-up; picking an entry (the automatic
// entry, a palette cell, or a colour from the "other" dialog) sets the colour and emits
// colorPicked.
#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>
#include <vector>

#include "skin/ColorPalettePopup.h"

namespace raderu {

// The drop-down part of the button.
inline const QColor kColorButtonArrowPart{148, 146, 139};

class CSkinColorBtn : public QAbstractButton {
  Q_OBJECT

 public:
  explicit CSkinColorBtn(QWidget* parent = nullptr);
  ~CSkinColorBtn() override;

  void SetColor(const QColor& color);
  // Shows (and yields) the automatic colour.
  void SetAutomatic();
  // The colour shown: the automatic colour while automatic.
  QColor Color() const;
  bool IsAutomatic() const { return automatic_; }

  void EnableAutomaticButton(const QString& label, const QColor& automaticColor,
                             bool enable = true);
  QColor AutomaticColor() const { return options_.automaticColor; }
  void EnableOtherButton(const QString& label, bool enable = true);
  void SetColumnsNumber(int columns);
  void SetPaletteColors(std::vector<QColor> colors);

  // The pop-up while it is open.
  ColorPalettePopup* Popup() const { return popup_.data(); }

 public slots:
  void ShowPalette();

 signals:
  // The user picked a colour (the automatic colour for the automatic entry).
  void colorPicked(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Pick(const QColor& color, bool automatic);
  void AskOtherColor();

  QColor color_ = Qt::black;
  bool automatic_ = false;
  ColorPalettePopup::Options options_;
  std::vector<QColor> palette_;
  QPointer<ColorPalettePopup> popup_;
};

}  // namespace raderu
