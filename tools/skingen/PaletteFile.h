#pragma once
// The skin's colours for the program's standard widgets (lists, combo boxes, menus, message
// boxes, tooltips, scroll bars, file dialogs): "Palette.ini", section "PALETTE".
#include <QString>
#include <QStringList>

namespace raderu::skingen {

// Background, Face, Text, Accent and Disabled as #rrggbb; false on a write error.
bool WritePaletteFile(const QString& skinFolder, QStringList& errors);

}  // namespace raderu::skingen
