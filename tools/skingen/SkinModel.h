#pragma once
// The layout description of a skin: one WindowSkin per window. Everything the skin files
// hold is derived from these records — the INI layout records from each control's rect and
// the pictures by drawing each control's face at that same rect — so the two cannot drift.
#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

namespace raderu::skingen {

// The kinds of full-window picture a window has. Each control's face decides what it shows
// in each of them.
enum class Picture { Normal, Over, Down, Disable, Mark0, Mark1 };

// Vector symbols drawn on buttons and icons (no translatable text in pictures).
enum class Glyph {
  None,
  Close,
  Minimise,
  Help,
  Menu,
  Globe,
  ChevronLeft,
  ChevronRight,
  Layers,
  Plus,
  Minus,
  Folder,
  Disk,
  Flash,
  Cross,
  Keyboard,
  Eraser,
  RecordDot,
  KeyCap,
  MacroReel,
  MediaNote,
  FunctionBolt,
  Profiles,
  Chip,
};

// How a control is drawn in the state pictures.
enum class Face {
  Widget,        // a label, list, edit, slider or picture the program draws itself
  Key,           // key cap with its legends
  GKey,          // G key; when captioned, its name moves aside for the program's caption
  TextButton,    // plate whose caption the program draws
  SymbolButton,  // plate with a glyph
  TitleButton,   // flat title-bar button with a glyph
  Tab,           // view tab; the down picture is its selected look
  LockLamp,      // normal: lamp off, over: lamp on
  BankLamp,      // normal: A lit, over: B lit
  RateButton,    // report-rate segment with its number
  Emblem,        // a picture that is always disabled (title or view picture)
};

struct Control {
  QString key;  // layout key in section BUTTONINFO
  QRect rect;   // null: the skin does not use the control ("1,1,1,1")
  Face face = Face::Widget;
  QString legend;   // key legend, rate number, ...
  QString legend2;  // shifted or secondary legend
  Glyph glyph = Glyph::None;
  // For buttons whose disable picture doubles as their chosen look (keys, profile and
  // report-rate buttons): draw the chosen look there instead of a dimmed plate.
  bool disableIsChosen = false;
  // The program draws a caption in the middle (the bank captions A1-A5 / B1-B5 of G1-G5).
  bool captioned = false;
};

// A record of section BUTTONINFO2: where one look of a control lies in a sprite picture,
// with what is drawn there.
struct Record2 {
  QString key;
  QRect rect;
  Glyph glyph = Glyph::None;
  Picture picture = Picture::Normal;
};

// Background decoration, drawn into the background and every state picture.
enum class DecorKind { TitleBar, Card, Well, Wordmark, Divider, TitleIcon };
struct Decor {
  DecorKind kind;
  QRect rect;
  Glyph glyph = Glyph::None;
};

// One full-window state picture.
struct StatePicture {
  QString file;
  Picture picture;
  Glyph viewGlyph = Glyph::None;  // what an Emblem control marked as the view shows here
  bool recording = false;         // the record button drawn in its recording look
  // The down picture also serves as the disabled look: pressed buttons are drawn sunken,
  // without the accent, so that a disabled button does not look selected.
  bool downIsDisabled = false;
};

struct WindowSkin {
  QString iniName;  // "Main.ini"
  QSize size;
  QString background;  // SCREEN/Main
  QString mask;        // SCREEN/Mask
  QString link;        // SCREEN/Link (main window only)
  int cornerRadius = 12;
  std::vector<Decor> decor;
  std::vector<Control> controls;
  std::vector<Record2> records2;
  QString spriteFile;  // the picture that records2 point into
  std::vector<StatePicture> pictures;
  QString viewEmblemKey;  // the control that shows the view glyph of each picture set
  QString recordKey;      // the control drawn in its recording look where asked
};

}  // namespace raderu::skingen
