/*
 * Turns the five colours of a skin's Palette.ini into one application-wide look. ReadSkinColours
 * fills SkinColours or gives nothing, and SkinPalette and SkinStyleSheet derive every other shade
 * from those five through Mix, mostly as steps from the face towards the text. ApplySkinLook reads
 * first and changes nothing when that fails, then sets the Fusion style, the palette and the style
 * sheet, in that order.
 */
#include "skin/SkinLook.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <array>

#include "skin/IniFile.h"

namespace raderu {
namespace {

// Linear blend per channel: t = 0 gives a and t = 1 gives b. With a white face and black text, t =
// 0.16 gives about 214 in each channel. The result is always opaque, whatever the alphas of a and
// b.
QColor Mix(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Frames and grid lines: the face, a little towards the text.
QColor Edge(const SkinColours& c) {
  return Mix(c.face, c.text, 0.16);
}

// Buttons and header sections stand a little off the face.
QColor Raised(const SkinColours& c) {
  return Mix(c.face, c.text, 0.07);
}

}  // namespace

std::optional<SkinColours> ReadSkinColours(const std::filesystem::path& skinFolder) {
  const CIniFile file(skinFolder / "Palette.ini");
  SkinColours colours;
  const std::array<std::pair<std::u16string_view, QColor*>, 5> entries{{
      {u"Background", &colours.background},
      {u"Face", &colours.face},
      {u"Text", &colours.text},
      {u"Accent", &colours.accent},
      {u"Disabled", &colours.disabled},
  }};
  for (const auto& [key, colour] : entries) {
    const auto value = file.GetString(u"PALETTE", key, u"");
    // The first missing or unreadable entry ends the read, so a skin gets all five colours or
    // none.
    if (!value) return std::nullopt;
    *colour = QColor::fromString(QString::fromStdU16String(*value).trimmed());
    if (!colour->isValid()) return std::nullopt;
  }
  return colours;
}

QPalette SkinPalette(const SkinColours& c) {
  QPalette p;
  p.setColor(QPalette::Window, c.background);
  p.setColor(QPalette::WindowText, c.text);
  p.setColor(QPalette::Base, c.face);
  p.setColor(QPalette::AlternateBase, Mix(c.face, c.text, 0.04));
  p.setColor(QPalette::Text, c.text);
  p.setColor(QPalette::Button, Raised(c));
  p.setColor(QPalette::ButtonText, c.text);
  p.setColor(QPalette::BrightText, c.text);
  // Dark text on the accent: the bright accent under light text would be hard to read.
  p.setColor(QPalette::Highlight, c.accent);
  p.setColor(QPalette::HighlightedText, c.background);
  p.setColor(QPalette::ToolTipBase, c.face);
  p.setColor(QPalette::ToolTipText, c.text);
  p.setColor(QPalette::PlaceholderText, c.disabled);
  p.setColor(QPalette::Link, c.accent);
  p.setColor(QPalette::LinkVisited, Mix(c.accent, c.text, 0.3));
  p.setColor(QPalette::Light, Mix(c.face, c.text, 0.24));
  p.setColor(QPalette::Midlight, Mix(c.face, c.text, 0.12));
  p.setColor(QPalette::Mid, Edge(c));
  p.setColor(QPalette::Dark, Mix(c.background, Qt::black, 0.3));
  p.setColor(QPalette::Shadow, Qt::black);
  // In the Disabled group, every text role, including text on a highlight, takes the one disabled
  // colour.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
    p.setColor(QPalette::Disabled, role, c.disabled);
  }
  p.setColor(QPalette::Disabled, QPalette::Base, c.background);
  p.setColor(QPalette::Disabled, QPalette::Button, c.face);
  // A disabled selection keeps only 40% of the accent; the rest is background.
  p.setColor(QPalette::Disabled, QPalette::Highlight, Mix(c.accent, c.background, 0.6));
  return p;
}

// The markers are %1 text, %2 face, %3 edge and %4 raised. The one arg call fills every occurrence
// of each marker, and %3 occurs in several rules.
QString SkinStyleSheet(const SkinColours& c) {
  const QString edge = Edge(c).name();
  return QStringLiteral(
             "QToolTip { color: %1; background-color: %2; border: 1px solid %3; padding: 2px; }\n"
             "QMenu { border: 1px solid %3; }\n"
             "QTableView { gridline-color: %3; }\n"
             "QHeaderView::section { color: %1; background-color: %4; border: none;"
             " border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 2px 4px; }\n")
      .arg(c.text.name(), c.face.name(), edge, Raised(c).name());
}

bool ApplySkinLook(const std::filesystem::path& skinFolder) {
  const std::optional<SkinColours> colours = ReadSkinColours(skinFolder);
  if (!colours) return false;
  // When Fusion cannot be created, the current style stays, and the palette and style sheet are
  // still set.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);
  }
  // The palette is set after the style, because switching the application style resets the
  // application palette.
  const QPalette palette = SkinPalette(*colours);
  QApplication::setPalette(palette);
  QToolTip::setPalette(palette);  // tooltips keep a palette of their own
  qApp->setStyleSheet(SkinStyleSheet(*colours));
  return true;
}

}  // namespace raderu
