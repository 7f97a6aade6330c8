#pragma once
// The three notification-area pictures (no keyboard, keyboard present, keyboard activity) and
// a large program icon for the window and the desktop.
#include <QString>
#include <QStringList>

namespace raderu::skingen {

// "tray_nokeyboard.png", "tray_keyboard.png", "tray_activity.png" (64 × 64, and 128 × 128 as
// their @2x twins) and "app_icon.png" (256 × 256) in the skin folder.
bool WriteTrayIcons(const QString& skinFolder, QStringList& errors);

// The program icon at the sizes desktops look for in an icon theme:
// "<size>x<size>/apps/raderu.png" below themeFolder (hicolor).
bool WriteThemeIcons(const QString& themeFolder, QStringList& errors);

}  // namespace raderu::skingen
