/*
 * Writes Palette.ini as a PALETTE section with one key=#rrggbb line per theme colour, in the
 * listed order, saved as UTF-8 through WriteFile.
 */
#include "PaletteFile.h"

#include "SkinWriter.h"
#include "Theme.h"

namespace raderu::skingen {

bool WritePaletteFile(const QString& skinFolder, QStringList& errors) {
  using namespace theme;
  const struct {
    const char* key;
    QColor colour;
  } entries[] = {{"Background", kWindow},
                 {"Face", kCard},
                 {"Text", kLegend},
                 {"Accent", kAccent},
                 {"Disabled", kLegendFaint}};
  QString text = QStringLiteral("[PALETTE]\n");
  for (const auto& e : entries) {
    // HexRgb drops any alpha, which gives the #rrggbb form.
    text += QLatin1String(e.key) + '=' + e.colour.name(QColor::HexRgb) + '\n';
  }
  return WriteFile(text.toUtf8(), skinFolder + QStringLiteral("/Palette.ini"), errors);
}

}  // namespace raderu::skingen
