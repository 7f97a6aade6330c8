/*
 * Builds the colour picker's pop-up: a vertical layout of an optional automatic button, a grid of
 * swatch buttons filled row after row from the palette, and an optional other button. Each button
 * emits its signal and closes the pop-up, which deletes itself on close.
 */
#include "skin/ColorPalettePopup.h"

#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace raderu {
namespace {

constexpr int kCellSize = 18;

// A square of colour with as many pixels as the screen shows for it, so its edges stay sharp.
QIcon Swatch(int side, const QColor& color, const QWidget& owner) {
  const qreal ratio = owner.devicePixelRatioF();
  // Sized in device pixels, so a 12-pixel side at ratio 1.5 gets 18 by 18 real pixels.
  QPixmap swatch(QSize(side, side) * ratio);
  swatch.setDevicePixelRatio(ratio);
  swatch.fill(color);
  return QIcon(swatch);
}

QToolButton* ColorCell(const QColor& color, QWidget* parent) {
  auto* cell = new QToolButton(parent);
  cell->setFixedSize(kCellSize, kCellSize);
  cell->setAutoRaise(true);
  // The swatch is 6 pixels smaller than the cell, leaving a 3-pixel margin on each side.
  cell->setIcon(Swatch(kCellSize - 6, color, *cell));
  cell->setIconSize(QSize(kCellSize - 6, kCellSize - 6));
  cell->setAccessibleName(color.name());
  cell->setObjectName(QStringLiteral("cell_") + color.name());
  return cell;
}

}  // namespace

const std::vector<QColor>& DefaultPickerPalette() {
  // Built once, on the first call, from 40 colour names; with the default 10 columns that is 4
  // rows.
  static const std::vector<QColor> palette = [] {
    const char* names[] = {
        "#000000", "#404040", "#808080", "#c0c0c0", "#ffffff", "#800000", "#ff0000", "#ff8000",
        "#ffff00", "#808000", "#008000", "#00ff00", "#008080", "#00ffff", "#000080", "#0000ff",
        "#800080", "#ff00ff", "#804000", "#ff8080", "#ffc080", "#ffff80", "#80ff80", "#80ffff",
        "#8080ff", "#ff80ff", "#c00000", "#c06000", "#c0c000", "#00c000", "#00c0c0", "#0000c0",
        "#c000c0", "#400000", "#404000", "#004000", "#004040", "#000040", "#400040", "#ff0080"};
    std::vector<QColor> colors;
    for (const char* name : names) colors.emplace_back(QString::fromLatin1(name));
    return colors;
  }();
  return palette;
}

ColorPalettePopup::ColorPalettePopup(const std::vector<QColor>& palette, const Options& options,
                                     QWidget* parent)
    : QFrame(parent, Qt::Popup) {
  // Deletion on close is deferred, so signals emitted right after close() still reach their
  // receivers.
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  if (options.automatic) {
    auto* automatic = new QPushButton(options.automaticLabel, this);
    automatic->setObjectName(QStringLiteral("automatic"));
    automatic->setIcon(Swatch(12, options.automaticColor, *automatic));
    connect(automatic, &QPushButton::clicked, this, [this] {
      emit automaticChosen();
      close();
    });
    layout->addWidget(automatic);
  }

  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  // At least one column, so the division below never divides by zero.
  const int columns = std::max(1, options.columns);
  for (size_t i = 0; i < palette.size(); ++i) {
    const QColor color = palette[i];
    QToolButton* cell = ColorCell(color, this);
    // The colour is captured by value, so each cell keeps its own.
    connect(cell, &QToolButton::clicked, this, [this, color] {
      emit colorChosen(color);
      close();
    });
    // Example: cell 13 with 10 columns lands in row 1, column 3.
    grid->addWidget(cell, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  layout->addLayout(grid);

  if (options.other) {
    auto* other = new QPushButton(options.otherLabel, this);
    other->setObjectName(QStringLiteral("other"));
    connect(other, &QPushButton::clicked, this, [this] {
      close();
      emit otherChosen();
    });
    layout->addWidget(other);
  }
}

}  // namespace raderu
