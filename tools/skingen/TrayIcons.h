#pragma once
// The three notification-area pictures: no keyboard, keyboard present, keyboard activity.
#include <QString>
#include <QStringList>

namespace raderu::skingen {

// "tray_nokeyboard.png", "tray_keyboard.png" and "tray_activity.png" in the skin folder.
bool WriteTrayIcons(const QString& skinFolder, QStringList& errors);

}  // namespace raderu::skingen
