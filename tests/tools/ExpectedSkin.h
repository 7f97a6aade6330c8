#pragma once
// What the program's windows ask of a skin: the layout keys each window reads, the
// pictures it loads, and which controls it shows together. Written from the windows' own
// rules, not from the skin generator, so a skin that lacks something fails the tests.
#include <QString>
#include <QStringList>
#include <vector>

namespace raderu::skintest {

struct ExpectedWindow {
  QString ini;           // "Main.ini"
  QStringList keys;      // every key of section BUTTONINFO the window reads
  QStringList required;  // keys the window cannot do without: a real rectangle, not 1,1,1,1
  QStringList buttons;   // keys of picture buttons, cut from the window's state pictures
  QStringList pictures;  // the window's state pictures, each at least the window's size
};

ExpectedWindow MainWindow();
ExpectedWindow KeySettingWindow();
ExpectedWindow ProfileWindow();
ExpectedWindow UpdateWindow();
ExpectedWindow AutoSwitchWindow();
std::vector<ExpectedWindow> AllWindows();

// The layout key of a key button ("KEY_%03X" of its key's catalogue row).
QString KeyButtonKey(unsigned keyId);
// The 104 key buttons, the nine G keys and Fn.
QStringList KeyButtonKeys();

// Section BUTTONINFO2 of the main skin: the arrows' sprite records.
QStringList ArrowSpriteKeys();

// Lighting-panel controls the main window shows for an effect (1-20) in the lighting view,
// besides those it always shows.
QStringList LightingControlsShown(int effect);
// Everything the main window shows in the key view.
QStringList MainControlsAlwaysShown();

// The key setting dialog: controls of each view (0 single key, 1 macro, 2 multimedia,
// 3 keyboard function) and those every view shows.
QStringList KeySettingViewControls(int view);
QStringList KeySettingAlwaysShown();

// Key slots of the lighting matrix that have a key button (the user lighting template).
const std::vector<int>& KeySlots();

// Pictures of the lighting panel as (control keys, pictures shown in them).
struct PictureControl {
  QStringList keys;
  QStringList pictures;
};
std::vector<PictureControl> LightingPictureControls();

}  // namespace raderu::skintest
