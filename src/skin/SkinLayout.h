#pragma once
// Layout records of controls: "x,y,w,h" under the control's skin name in section
// "BUTTONINFO" (or "BUTTONINFO2") of its dialog's skin file.
#include <string_view>

#include "skin/IniFile.h"

namespace raderu {

struct SkinButtonInfo {
  int x = 1;
  int y = 1;
  int w = 1;
  int h = 1;
  // x = 1 and y = 1 (also the record of a missing key) marks a picture button this skin
  // does not use: it is disabled and hidden.
  bool IsUnused() const { return x == 1 && y == 1; }
};

// Reads the record; a missing key gives the default text "1,1,1,1,x". Fields that do not
// parse as integers keep the value 1.
SkinButtonInfo ReadSkinButtonInfo(const CIniFile& skin, std::u16string_view section,
                                  std::u16string_view key);

}  // namespace raderu
