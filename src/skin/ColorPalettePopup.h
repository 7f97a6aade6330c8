#pragma once
// The pop-up of the colour picker button: an optional automatic entry, a grid of colour
// cells and an optional "other" button that asks for any colour.
#include <QColor>
#include <QFrame>
#include <QString>
#include <vector>

namespace raderu {

// The picker's palette, row after row.
const std::vector<QColor>& DefaultPickerPalette();

class ColorPalettePopup : public QFrame {
  Q_OBJECT

 public:
  struct Options {
    int columns = 10;
    bool automatic = false;
    QString automaticLabel;
    QColor automaticColor;
    bool other = false;
    QString otherLabel;
  };

  ColorPalettePopup(const std::vector<QColor>& palette, const Options& options,
                    QWidget* parent = nullptr);

 signals:
  void colorChosen(const QColor& color);
  void automaticChosen();
  void otherChosen();
};

}  // namespace raderu
