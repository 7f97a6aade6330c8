#pragma once
// The four windows of the default skin.
#include "SkinModel.h"

namespace raderu::skingen {

WindowSkin MainWindowSkin();
WindowSkin KeySettingSkin();
WindowSkin ProfileManagerSkin();
WindowSkin UpdateDialogSkin();

}  // namespace raderu::skingen
