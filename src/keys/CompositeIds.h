/*
 * Named integer ids for the key setting dialog: its own resource id, the ids of its buttons, tabs,
 * lists, check boxes and labels, and those of its macro panel. Each is a plain compile-time
 * constant that carries no behaviour of its own.
 */
#pragma once
// Control ids of the key setting dialog and its macro panel.
namespace raderu::composite {

inline constexpr int kResourceId = 134;

// The closing buttons and Apply come first, then the four tab buttons that switch the dialog
// between its key, macro, media and function views.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kApply = 1015;
inline constexpr int kTabKey = 1028;
inline constexpr int kTabMacro = 1029;
inline constexpr int kTabMedia = 1030;
inline constexpr int kTabFunction = 1031;
inline constexpr int kClear = 1032;
inline constexpr int kViewPicture = 1033;
inline constexpr int kTitlePicture = 1131;
inline constexpr int kOnScreenKeyboard = 1132;
inline constexpr int kKeyInput = 1127;
inline constexpr int kKeyboardCheck = 1185;
inline constexpr int kMouseCheck = 1186;
inline constexpr int kKeyboardLabel = 1134;
inline constexpr int kMouseLabel = 1135;
inline constexpr int kMouseList = 1187;
inline constexpr int kMediaList = 1128;
inline constexpr int kFunctionList = 1129;
inline constexpr int kHeading = 1199;
inline constexpr int kMacroLabel = 1200;
inline constexpr int kSingleLabel = 1201;
inline constexpr int kMediaLabel = 1202;
inline constexpr int kFunctionLabel = 1203;

// The macro panel.
inline constexpr int kMacroAdd = 1017;
// The macro ids come in two groups: the kMacro ones act on whole macros, and the kEvent ones act
// on the event list of the chosen macro.
inline constexpr int kMacroDelete = 1018;
inline constexpr int kEventList = 1019;
inline constexpr int kRecord = 1020;
inline constexpr int kEventDelete = 1021;
inline constexpr int kEventClear = 1022;
inline constexpr int kEventTop = 1023;
inline constexpr int kEventUp = 1024;
inline constexpr int kEventDown = 1025;
inline constexpr int kEventBottom = 1026;
inline constexpr int kDelayOption = 1027;
inline constexpr int kRepeatCount = 1125;
inline constexpr int kMacroList = 1126;
inline constexpr int kRepeatLabel = 1130;
inline constexpr int kDelayLabel = 1133;
inline constexpr int kMacroGauge = 1190;

// The panel button of the G9 key (and of the macro button): the dialog shows only its macros.
inline constexpr int kMacroOnlyButton = 1143;

}  // namespace raderu::composite
