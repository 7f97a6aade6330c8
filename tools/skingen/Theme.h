/*
 * Holds the default skin's colours, JPEG quality and font settings as C++17 inline constants, so
 * every drawing file that includes it shares one definition of each. Nothing here is computed at
 * run time except the font that Font builds on each call.
 */
#pragma once
// Colours and type of the default skin. A new colour scheme starts here.
#include <QColor>
#include <QFont>
#include <QString>

namespace raderu::skingen::theme {

inline const QColor kWindow{0x12, 0x14, 0x19};
inline const QColor kTitleBar{0x0c, 0x0e, 0x12};
inline const QColor kCard{0x1a, 0x1d, 0x24};
inline const QColor kCardEdge{0x29, 0x2d, 0x37};
inline const QColor kWell{0x10, 0x12, 0x16};

inline const QColor kCapTop{0x31, 0x35, 0x3f};
inline const QColor kCapBottom{0x25, 0x28, 0x30};
inline const QColor kCapEdge{0x3b, 0x40, 0x4c};
inline const QColor kCapHoverTop{0x3c, 0x41, 0x4d};
inline const QColor kCapHoverBottom{0x2e, 0x32, 0x3b};
inline const QColor kCapDown{0x1d, 0x20, 0x27};

inline const QColor kLegend{0xe9, 0xeb, 0xf0};
inline const QColor kLegendDim{0x8a, 0x91, 0xa0};
inline const QColor kLegendFaint{0x5c, 0x62, 0x6f};

// The one accent of the skin: hover, press, chosen and lit states.
inline const QColor kAccent{0xff, 0x8a, 0x1f};
inline const QColor kAccentDeep{0xc8, 0x5e, 0x08};
// Same hue as kAccent with alpha 0x40 (64 of 255), about a quarter opaque, so it tints whatever
// lies beneath rather than covering it.
inline const QColor kAccentGlow{0xff, 0x8a, 0x1f, 0x40};

inline const QColor kPlateTop{0x2c, 0x30, 0x3a};
inline const QColor kPlateBottom{0x23, 0x26, 0x2e};
inline const QColor kPlateDisabled{0x1e, 0x20, 0x26};
inline const QColor kRecord{0xe5, 0x3e, 0x3e};

inline constexpr int kJpegQuality = 95;

// qRound then qMax keeps the pixel size at least 1: 11.5 becomes 12, and 0.4 rounds to 0 and is
// raised to 1.
inline QFont Font(qreal pixelSize, bool bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(qMax(1, qRound(pixelSize)));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

}  // namespace raderu::skingen::theme
