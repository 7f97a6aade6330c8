#pragma once
// Control ids of the main window that the window and its parts (tray, menus) handle.
namespace raderu {

namespace main_id {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kAbout = 16;  // system menu item
constexpr int kProfileManager = 1005;
constexpr int kApply = 1006;
constexpr int kMacro = 1007;
constexpr int kTest = 1008;
constexpr int kProfileMenu = 1009;
constexpr int kLink = 1121;
constexpr int kHelp = 1122;
constexpr int kMinimise = 1123;
constexpr int kClose = 1124;
constexpr int kFlipIndicator = 1129;
constexpr int kFlipDown = 1130;
constexpr int kFlipUp = 1131;
constexpr int kProfile1 = 1135;  // 1135-1137: profiles 0-2
constexpr int kDefaults = 1138;
constexpr int kMenu = 1139;
constexpr int kSwitch = 1144;
constexpr int kEffectList = 1146;
constexpr int kProgress = 1177;
constexpr int kTrayOpen = 32771;
constexpr int kTrayAbout = 32773;
constexpr int kTrayExit = 32774;
constexpr int kMenuRestore = 32776;
constexpr int kMenuBackup = 32777;
constexpr int kExit = 32779;
constexpr int kFirmwareUpdate = 32780;
constexpr int kAutoSwitchRules = 32781;  // the menu's profile switching by application
constexpr int kProfileItemFirst = 9000;  // 9000-9200: SwitchProfile(id - 9001)
constexpr int kProfileItemLast = 9200;
}  // namespace main_id

}  // namespace raderu
