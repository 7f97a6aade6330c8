/*
 * Builds the controls of the keyboard picture and measures its size. AppendKeyboard adds the bank
 * lamp, the G and D key block and the main, navigation and keypad keys from the Rows table, then
 * the three lock lamps above the keypad. Positions are kept in key units and turned into pixels by
 * Px, RowTop and KeyRect, using kKeyUnit and kKeyGap. Each edge is rounded separately, so
 * neighbouring keys share pixel edges. KeyboardSize uses the same helpers, so the size it reports
 * matches what AppendKeyboard lays out from the same origin.
 */
#include "KeyboardLayout.h"

#include <QString>
#include <cmath>

#include "keycodes/KeyCatalogue.h"

namespace raderu::skingen {
namespace {

// One key of the board, positioned in key units. keyId 0 marks a key placed by name.
struct BoardKey {
  uint16_t keyId;
  // Left edge in key units, measured from the left edge of the G-key block.
  double x;
  double w;
  const char* legend;
  const char* legend2 = "";  // upper legend (shifted symbol) or the keypad's second function
  // Height in rows. The keypad's + and Enter keys use 2 and reach down over the row below.
  double h = 1;
  // When set, this is the control's name and keyId is not looked up in the catalogue.
  const char* name = nullptr;
};

struct KeyRow {
  int row;
  std::vector<BoardKey> keys;
};

// Column where each block starts, in key units from the left edge of the G-key block.
constexpr double kMain = 3.5;
// The main block's rows are each 15 units wide (for example 13 keys plus the 2-unit Backspace).
// The navigation block starts a quarter unit after them, and the keypad a quarter unit after the
// navigation block's 3 columns.
constexpr double kNav = kMain + 15.25;
constexpr double kPad = kMain + 18.5;

// Rows are listed in the order of the keyboard's lighting matrix; legends are what is printed
// on the caps. The Fn key sits between right Alt and Menu, as in the lighting matrix.
const std::vector<KeyRow>& Rows() {
  // Built once on first use and kept for the life of the program. Rows 2 to 5 each add up to 15
  // units across the main block; for example, row 3 is 1.75 + 11 + 2.25.
  static const std::vector<KeyRow> rows = {
      {0,
       {{0x001, kMain + 0, 1, "Esc"},
        {0x03B, kMain + 2, 1, "F1"},
        {0x03C, kMain + 3, 1, "F2"},
        {0x03D, kMain + 4, 1, "F3"},
        {0x03E, kMain + 5, 1, "F4"},
        {0x03F, kMain + 6.5, 1, "F5"},
        {0x040, kMain + 7.5, 1, "F6"},
        {0x041, kMain + 8.5, 1, "F7"},
        {0x042, kMain + 9.5, 1, "F8"},
        {0x043, kMain + 11, 1, "F9"},
        {0x044, kMain + 12, 1, "F10"},
        {0x057, kMain + 13, 1, "F11"},
        {0x058, kMain + 14, 1, "F12"},
        {0x137, kNav + 0, 1, "PrtSc"},
        {0x046, kNav + 1, 1, "ScrLk"},
        {0x045, kNav + 2, 1, "Pause"}}},
      {1, {{0x029, kMain + 0, 1, "`", "~"},  {0x002, kMain + 1, 1, "1", "!"},
           {0x003, kMain + 2, 1, "2", "@"},  {0x004, kMain + 3, 1, "3", "#"},
           {0x005, kMain + 4, 1, "4", "$"},  {0x006, kMain + 5, 1, "5", "%"},
           {0x007, kMain + 6, 1, "6", "^"},  {0x008, kMain + 7, 1, "7", "&"},
           {0x009, kMain + 8, 1, "8", "*"},  {0x00A, kMain + 9, 1, "9", "("},
           {0x00B, kMain + 10, 1, "0", ")"}, {0x00C, kMain + 11, 1, "-", "_"},
           {0x00D, kMain + 12, 1, "=", "+"}, {0x00E, kMain + 13, 2, "Backspace"},
           {0x152, kNav + 0, 1, "Insert"},   {0x147, kNav + 1, 1, "Home"},
           {0x149, kNav + 2, 1, "PgUp"},     {0x145, kPad + 0, 1, "Num"},
           {0x135, kPad + 1, 1, "/"},        {0x037, kPad + 2, 1, "*"},
           {0x04A, kPad + 3, 1, "\u2212"}}},
      {2, {{0x00F, kMain + 0, 1.5, "Tab"},      {0x010, kMain + 1.5, 1, "Q"},
           {0x011, kMain + 2.5, 1, "W"},        {0x012, kMain + 3.5, 1, "E"},
           {0x013, kMain + 4.5, 1, "R"},        {0x014, kMain + 5.5, 1, "T"},
           {0x015, kMain + 6.5, 1, "Y"},        {0x016, kMain + 7.5, 1, "U"},
           {0x017, kMain + 8.5, 1, "I"},        {0x018, kMain + 9.5, 1, "O"},
           {0x019, kMain + 10.5, 1, "P"},       {0x01A, kMain + 11.5, 1, "[", "{"},
           {0x01B, kMain + 12.5, 1, "]", "}"},  {0x02B, kMain + 13.5, 1.5, "\\", "|"},
           {0x153, kNav + 0, 1, "Delete"},      {0x14F, kNav + 1, 1, "End"},
           {0x151, kNav + 2, 1, "PgDn"},        {0x047, kPad + 0, 1, "7", "Home"},
           {0x048, kPad + 1, 1, "8", "\u2191"}, {0x049, kPad + 2, 1, "9", "PgUp"},
           {0x04E, kPad + 3, 1, "+", "", 2}}},
      {3,
       {{0x03A, kMain + 0, 1.75, "Caps Lock"},
        {0x01E, kMain + 1.75, 1, "A"},
        {0x01F, kMain + 2.75, 1, "S"},
        {0x020, kMain + 3.75, 1, "D"},
        {0x021, kMain + 4.75, 1, "F"},
        {0x022, kMain + 5.75, 1, "G"},
        {0x023, kMain + 6.75, 1, "H"},
        {0x024, kMain + 7.75, 1, "J"},
        {0x025, kMain + 8.75, 1, "K"},
        {0x026, kMain + 9.75, 1, "L"},
        {0x027, kMain + 10.75, 1, ";", ":"},
        {0x028, kMain + 11.75, 1, "'", "\""},
        {0x01C, kMain + 12.75, 2.25, "Enter"},
        {0x04B, kPad + 0, 1, "4", "\u2190"},
        {0x04C, kPad + 1, 1, "5"},
        {0x04D, kPad + 2, 1, "6", "\u2192"}}},
      {4,
       {{0x02A, kMain + 0, 2.25, "Shift"},
        {0x02C, kMain + 2.25, 1, "Z"},
        {0x02D, kMain + 3.25, 1, "X"},
        {0x02E, kMain + 4.25, 1, "C"},
        {0x02F, kMain + 5.25, 1, "V"},
        {0x030, kMain + 6.25, 1, "B"},
        {0x031, kMain + 7.25, 1, "N"},
        {0x032, kMain + 8.25, 1, "M"},
        {0x033, kMain + 9.25, 1, ",", "<"},
        {0x034, kMain + 10.25, 1, ".", ">"},
        {0x035, kMain + 11.25, 1, "/", "?"},
        {0x036, kMain + 12.25, 2.75, "Shift"},
        {0x148, kNav + 1, 1, "\u2191"},
        {0x04F, kPad + 0, 1, "1", "End"},
        {0x050, kPad + 1, 1, "2", "\u2193"},
        {0x051, kPad + 2, 1, "3", "PgDn"},
        {0x11C, kPad + 3, 1, "Enter", "", 2}}},
      {5,
       {{0x01D, kMain + 0, 1.25, "Ctrl"},
        {0x15B, kMain + 1.25, 1.25, "Win"},
        {0x038, kMain + 2.5, 1.25, "Alt"},
        {0x039, kMain + 3.75, 6.25, ""},
        {0x138, kMain + 10, 1, "Alt"},
        {0, kMain + 11, 1, "Fn", "", 1, "KEY_FN"},
        {0x15D, kMain + 12, 1, "Menu"},
        {0x15C, kMain + 13, 1, "Win"},
        {0x11D, kMain + 14, 1, "Ctrl"},
        {0x14B, kNav + 0, 1, "\u2190"},
        {0x150, kNav + 1, 1, "\u2193"},
        {0x14D, kNav + 2, 1, "\u2192"},
        {0x052, kPad + 0, 2, "0", "Ins"},
        {0x053, kPad + 2, 1, ".", "Del"}}},
  };
  return rows;
}

int Px(double units) {
  // Rounds rather than truncates, so a fractional position lands on the nearest pixel.
  return static_cast<int>(std::lround(units * kKeyUnit));
}

// The function row stands a little apart from the rest, as on the keyboard.
int RowTop(int row) {
  // Row 0 sits at 0, and each later row at row * kKeyUnit + 14. The 14 pixels separate the
  // function row from the rest, and all rows after it stay evenly spaced.
  return row * kKeyUnit + (row > 0 ? 14 : 0);
}

QRect KeyRect(QPoint origin, double x, int row, double w, double h) {
  const int left = origin.x() + Px(x);
  const int top = origin.y() + RowTop(row);
  const int bottom = origin.y() + RowTop(row) + Px(h);
  // The width comes from the difference of two rounded edges, not from rounding w itself. Keys at
  // x 1.5 and 2.5 therefore meet exactly at Px(2.5) before the gap is taken off. A two-row key in
  // row 2 ends at RowTop(2) + Px(2), which is the top of row 4, because rows after 0 are evenly
  // spaced.
  return QRect(left, top, Px(x + w) - Px(x) - kKeyGap, bottom - top - kKeyGap);
}

Control Key(QString name, QRect rect, Face face, QString legend, QString legend2 = {}) {
  Control c;
  c.key = std::move(name);
  c.rect = rect;
  c.face = face;
  c.legend = std::move(legend);
  c.legend2 = std::move(legend2);
  // Every key starts with disableIsChosen set; the bank lamp and lock lamps clear it after they
  // are added.
  c.disableIsChosen = true;
  return c;
}

}  // namespace

void AppendKeyboard(std::vector<Control>& controls, QPoint origin) {
  // Bank lamp above the G keys; nine G keys, then the six D keys, three to a row.
  controls.push_back(Key("LOCK_AB", KeyRect(origin, 0, 0, 3, 1), Face::BankLamp, "A", "B"));
  // Three columns wide in row 0, above the three columns of G keys.
  controls.back().disableIsChosen = false;
  for (int i = 0; i < 9; ++i) {
    // G1 to G9 fill rows 1 to 3, three to a row. For example, G5 (i = 4) is in column 1 of row 2.
    // Only G1 to G5 are marked captioned.
    controls.push_back(Key(QStringLiteral("FUNC_G%1").arg(i + 1),
                           KeyRect(origin, i % 3, 1 + i / 3, 1, 1), Face::GKey,
                           QStringLiteral("G%1").arg(i + 1)));
    controls.back().captioned = i < 5;
  }
  for (int i = 0; i < 6; ++i) {
    // D1 to D6 fill rows 4 and 5 of the same three columns.
    controls.push_back(Key(QStringLiteral("FUNC_D%1").arg(i + 1),
                           KeyRect(origin, i % 3, 4 + i / 3, 1, 1), Face::Key,
                           QStringLiteral("D%1").arg(i + 1)));
  }
  for (const KeyRow& row : Rows()) {
    for (const BoardKey& k : row.keys) {
      // A key button's record is named after the catalogue row of its key.
      const QString name = k.name ? QString::fromLatin1(k.name)
                                  : QStringLiteral("KEY_%1")
                                        .arg(CatalogueRow(k.keyId), 3, 16, QLatin1Char('0'))
                                        .toUpper();
      // For example, a key whose catalogue row is 26 is named KEY_01A: three hex digits,
      // zero-padded and upper-cased.
      controls.push_back(Key(name, KeyRect(origin, k.x, row.row, k.w, k.h), Face::Key,
                             QString::fromUtf8(k.legend), QString::fromUtf8(k.legend2)));
    }
  }
  // Lock lamps over the keypad, where the keyboard has its own.
  const char* lamps[] = {"LOCK_NUM", "LOCK_CAPS", "LOCK_SCROLL"};
  const int padLeft = origin.x() + Px(kPad);
  // The keypad spans four columns, minus the gap after the last one.
  const int padWidth = Px(kPad + 4) - Px(kPad) - kKeyGap;
  // The three lamps share that width with 6 pixels between them. Integer division can leave up to
  // 2 pixels unused at the right.
  const int lampWidth = (padWidth - 2 * 6) / 3;
  const char* marks[] = {"1", "A", "\u21f3"};
  for (int i = 0; i < 3; ++i) {
    // Each lamp is inset 4 pixels from the top of row 0 and is 8 pixels shorter than a key.
    QRect r(padLeft + i * (lampWidth + 6), origin.y() + 4, lampWidth, kKeyUnit - kKeyGap - 8);
    controls.push_back(
        Key(QString::fromLatin1(lamps[i]), r, Face::LockLamp, QString::fromUtf8(marks[i])));
    controls.back().disableIsChosen = false;
  }
}

QSize KeyboardSize() {
  // The width reaches the right edge of the keypad's fourth column; the height reaches the bottom
  // of a one-row key in row 5.
  return QSize(Px(kPad + 4) - kKeyGap, RowTop(5) + kKeyUnit - kKeyGap);
}

}  // namespace raderu::skingen
