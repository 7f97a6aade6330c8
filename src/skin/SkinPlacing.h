#pragma once
// Placing controls by their layout records ("x,y,w,h" in a section of the dialog's skin
// file, under the control's skin name).
#include <QPixmap>
#include <QWidget>
#include <string_view>

#include "skin/IniFile.h"
#include "skin/SkinSurface.h"

namespace raderu {

class CPngButton;

// Moves and sizes the button to its record and gives it the picture offset (x, y) and the
// five state pictures. A record at x = 1, y = 1 (also that of a missing key) marks a button
// the skin does not use: it is disabled and hidden.
void PlaceSkinButton(CPngButton& button, const CIniFile& skin, std::u16string_view section,
                     std::u16string_view key, const SkinSurface& normal, const SkinSurface& over,
                     const SkinSurface& down, const SkinSurface& disabled,
                     const SkinSurface& other);

// Moves and sizes the control to its record.
void PlaceControl(QWidget& control, const CIniFile& skin, std::u16string_view section,
                  std::u16string_view key);

// Moves the control to the record's position, keeps its size, and repaints it.
void PlaceControlKeepSize(QWidget& control, const CIniFile& skin, std::u16string_view section,
                          std::u16string_view key);

// Moves and sizes the button by the first record; the second record's (x, y) is the offset
// of its pictures, and the one picture serves all five states.
void PlaceImageControl(CPngButton& button, const CIniFile& skin, std::u16string_view section,
                       std::u16string_view key, std::u16string_view imageSection,
                       std::u16string_view imageKey, const QPixmap& picture);

}  // namespace raderu
