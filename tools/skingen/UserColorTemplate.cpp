/*
 * Builds the user lighting template as INI text and writes it as UTF-8 through WriteFile. The
 * [MODENAME] list numbers the layouts 0 to 9, and each number opens a matching [ModeN] section
 * holding tool, jcolor, color and one line per key slot. Each slot is split into row slot / 21 and
 * column slot % 21, and that position is handed to the layout's colour function.
 */
#include "UserColorTemplate.h"

#include <QColor>
#include <functional>
#include <vector>

#include "SkinWriter.h"
#include "lighting/KeySlots.h"

namespace raderu::skingen {
namespace {

// Key slots with a key button: the program's slot table (the 104 main keys and Fn) and the
// slot the G keys share.
std::vector<int> KeySlots() {
  // Table slots come first in table order, then the shared G slot, so every [ModeN] section lists
  // its keys in the same order.
  std::vector<int> result;
  for (const KeySlotEntry& entry : kKeySlotTable) result.push_back(entry.slot);
  result.push_back(kGKeySlot);
  return result;
}

// Linear blend of each channel, with t 0 giving a and t 1 giving b; the result is always opaque.
// Blending (210,20,0) to (255,150,0) at t 0.5 gives (233,85,0), because qRound(232.5) is 233.
QColor Blend(const QColor& a, const QColor& b, double t) {
  return QColor(qRound(a.red() + (b.red() - a.red()) * t),
                qRound(a.green() + (b.green() - a.green()) * t),
                qRound(a.blue() + (b.blue() - a.blue()) * t));
}

struct Layout {
  const char* name;
  QColor base;   // "jcolor": keys painted with it follow it
  QColor paint;  // "color"
  int tool;
  // Colour of a key at (row 0-5, column 0-20).
  std::function<QColor(int row, int column)> colour;
};

std::vector<Layout> Layouts() {
  // column / 20.0 puts column 0 at from and column 20 at to.
  const auto across = [](QColor from, QColor to) {
    return [from, to](int, int column) { return Blend(from, to, column / 20.0); };
  };
  // row / 5.0 puts row 0 at from and row 5 at to.
  const auto down = [](QColor from, QColor to) {
    return [from, to](int row, int) { return Blend(from, to, row / 5.0); };
  };
  const QColor white(255, 255, 255);
  return {
      {"Ember", QColor(255, 110, 0), QColor(255, 220, 0), 0,
       across(QColor(210, 20, 0), QColor(255, 150, 0))},
      {"Ocean", QColor(0, 90, 255), white, 0, across(QColor(0, 50, 255), QColor(0, 230, 255))},
      {"Forest", QColor(40, 200, 40), QColor(255, 200, 0), 0,
       down(QColor(170, 255, 40), QColor(0, 120, 30))},
      {"Sunset", QColor(255, 90, 0), QColor(255, 0, 120), 0,
       down(QColor(140, 0, 255), QColor(255, 120, 0))},
      {"Aurora", QColor(0, 255, 170), QColor(170, 60, 255), 0,
       across(QColor(0, 255, 170), QColor(170, 60, 255))},
      {"Rainbow", white, white, 0,
       [](int, int column) { return QColor::fromHsv(column * 300 / 20, 255, 255); }},
      {"Gaming", QColor(70, 80, 110), QColor(255, 30, 30), 0,
       [](int row, int column) {
         // This reverses the slot / 21 and slot % 21 split made when writing, so slot 44 arrives
         // as row 2, column 2 and becomes 44 again.
         const int slot = row * 21 + column;
         for (int key : {44, 64, 65, 66, 99, 119, 120, 121}) {
           if (slot == key) return QColor(255, 30, 30);
         }
         if (slot == 0 || slot == 108) return QColor(255, 120, 0);
         return QColor(70, 80, 110);
       }},
      {"Ice", QColor(200, 235, 255), QColor(0, 150, 255), 1,
       [](int row, int column) {
         return (row == 0 || column >= 17) ? QColor(60, 190, 255) : QColor(200, 235, 255);
       }},
      {"Neon", QColor(255, 0, 170), QColor(0, 230, 255), 0,
       [](int row, int) { return row % 2 == 0 ? QColor(255, 0, 170) : QColor(0, 230, 255); }},
      {"Pure white", white, QColor(255, 110, 0), 1, [](int, int) { return QColor(255, 255, 255); }},
  };
}

QString Rgb(const QColor& c) {
  return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

}  // namespace

bool WriteUserColorTemplate(const QString& skinFolder, QStringList& errors) {
  const std::vector<Layout> layouts = Layouts();
  QString text = QStringLiteral("[PRESENTMODE]\nmode=0\n\n[MODENAME]\n");
  for (size_t i = 0; i < layouts.size(); ++i) {
    text += QStringLiteral("%1=%2\n").arg(i).arg(QString::fromUtf8(layouts[i].name));
  }
  for (size_t i = 0; i < layouts.size(); ++i) {
    const Layout& l = layouts[i];
    text += QStringLiteral("\n[Mode%1]\ntool=%2\njcolor=%3\ncolor=%4\n")
                .arg(i)
                .arg(l.tool)
                .arg(Rgb(l.base), Rgb(l.paint));
    for (int slot : KeySlots()) {
      // The G keys follow the base colour; a key whose colour is the base colour is linked.
      const QColor c = slot == kGKeySlot ? l.base : l.colour(slot / 21, slot % 21);
      // The trailing flag is 1 when the key's RGB equals jcolor. Under "Pure white" every key
      // matches, so every flag is 1. Under "Rainbow" each key has full saturation and is never
      // white, so only the G slot, which takes the base colour, gets 1.
      text +=
          QStringLiteral("%1=%2,%3\n").arg(slot).arg(Rgb(c)).arg(c.rgb() == l.base.rgb() ? 1 : 0);
    }
  }
  return WriteFile(text.toUtf8(), skinFolder + "/UserDengColor_3.userd", errors);
}

}  // namespace raderu::skingen
