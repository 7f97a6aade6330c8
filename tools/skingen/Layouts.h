#pragma once
// The five windows of the default skin.
#include "SkinModel.h"

namespace raderu::skingen {

WindowSkin MainWindowSkin();
WindowSkin KeySettingSkin();
WindowSkin ProfileManagerSkin();
WindowSkin UpdateDialogSkin();
WindowSkin AutoSwitchSkin();

}  // namespace raderu::skingen
