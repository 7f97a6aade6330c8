/*
 * Describes, for each skin window, the ini file it reads, the record names it may hold, the names
 * it must hold, the names drawn as picture buttons and its picture files. It also says which
 * controls each lighting effect or key-setting view shows, which key slot numbers exist and which
 * bitmaps belong to the picture controls. The functions build these lists from shared name lists
 * and two small helpers, Numbered and Minus. A name added to a shared list therefore reaches every
 * window or view built from it. Every function except KeySlots builds its answer anew on each
 * call.
 */
#include "ExpectedSkin.h"

#include "keys/PanelKeys.h"

namespace raderu::skintest {
namespace {

// Fills %1 with each number from `from` through `to`, both ends included. For example,
// ("FUNC_G%1", 1, 9) gives FUNC_G1 through FUNC_G9, and a `from` above `to` gives an empty list.
QStringList Numbered(const QString& pattern, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << pattern.arg(i);
  return out;
}

// The list is taken by value so the caller's copy stays whole. removeAll drops every copy of each
// name, and names not in the list are simply passed over.
QStringList Minus(QStringList list, const QStringList& drop) {
  for (const QString& d : drop) list.removeAll(d);
  return list;
}

// These three sets differ only by their suffix. LightingControlsShown picks one set per effect, so
// each effect expects only its own label and pair of pictures.
const QStringList kDirection = {"CONTROL_BLFXStatic", "CONTROL_BLFXLStaPic", "CONTROL_BLFXRStaPic"};
const QStringList kDirection2 = {"CONTROL_BLFXStatic2", "CONTROL_BLFXLStaPic2",
                                 "CONTROL_BLFXRStaPic2"};
const QStringList kDirection3 = {"CONTROL_BLFXStatic3", "CONTROL_BLFXLStaPic3",
                                 "CONTROL_BLFXRStaPic3"};
// Group A is shown by most effects and group B only by effects 6 and 16; see
// LightingControlsShown.
const QStringList kGroupA = {"CONTROL_HXysStatic", "CONTROL_HXysButton", "CONTROL_HXsjsStatic",
                             "CONTROL_HXsjsStaPic"};
const QStringList kGroupB = {"CONTROL_FYYSStatic", "CONTROL_FYYSButton", "CONTROL_FYSJSStatic",
                             "CONTROL_FYSJSStaPic"};
// Four picture controls that only effect 17 shows.
const QStringList kGrid = {"CONTROL_HONGPIC", "CONTROL_HUANGPIC", "CONTROL_LVPIC",
                           "CONTROL_LANPIC"};
// The user-effect controls, which only effect 20 shows.
const QStringList kUser = {"CONTROL_USERysStatic",  "CONTROL_USERysButton", "CONTROL_USERjsStatic",
                           "CONTROL_USERjsButton",  "CONTROL_USERgjStatic", "CONTROL_USERgjStaPic1",
                           "CONTROL_USERgjStaPic2", "CONTROL_umCombo"};
const QStringList kEffectList = {"CONTROL_XGcombox", "CONTROL_LightStatic", "CONTROL_LightSlider"};
const QStringList kSpeed = {"CONTROL_SpeedStatic", "CONTROL_SpeedSlider"};

// The main window's picture buttons outside the keyboard.
QStringList MainSkinnedButtons() {
  // Twenty-two named buttons plus FUNC_REPORT1 to FUNC_REPORT4. This one list feeds the main
  // window's keys, buttons and required names and the always-shown set, so a name added here is
  // expected in all four.
  return QStringList{"REZIDA_LINK",    "FUNC_PROFILES",  "FUNC_MACRO",    "CONTROL_OK",
                     "CONTROL_CANCEL", "CONTROL_HELP",   "CONTROL_CLOSE", "CONTROL_MINIMIZE",
                     "CONTROL_MENU",   "CONTROL2_APPLY", "LOCK_CAPS",     "LOCK_NUM",
                     "LOCK_SCROLL",    "LOCK_AB",        "FLIP_0",        "FLIP_1",
                     "FLIP_2",         "FUNC_PROFILE1",  "FUNC_PROFILE2", "FUNC_PROFILE3",
                     "FUNC_DEFAULT",   "FUNC_SWITCH"} +
         Numbered("FUNC_REPORT%1", 1, 4);
}

// Every lighting-panel record the skin may hold, including labels and the eight colour pictures
// that LightingPanelUsed leaves out of the required names.
QStringList LightingPanelKeys() {
  return QStringList{"CONTROL_UsbStatic",    "CONTROL_RGBStatic",   "CONTROL_DengStatic",
                     "CONTROL_DengStaPic",   "CONTROL_JDTStatic",   "CONTROL_FYCFStatic",
                     "CONTROL_FYdjcfStatic", "CONTROL_FYggcfStatc", "CONTROL_FYdjcfStaPic",
                     "CONTROL_FYggcfStaPic", "CONTROL_JTysStatic",  "CONTROL_JTysButton",
                     "CONTROL_Network",      "CONTROL_Facebook",    "CONTROL_twitter",
                     "CONTROL_TSysStatic",   "CONTROL_TSysButton",  "CONTROL_TSsjsStatic",
                     "CONTROL_TSsjsStaPic",  "CONTROL_CDysStatic",  "CONTROL_CDysButton",
                     "CONTROL_CDsjsStatic",  "CONTROL_CDsjsStaPic"} +
         kEffectList + kSpeed + kDirection + kDirection2 + kDirection3 + kGroupA + kGroupB + kGrid +
         kUser + Numbered("CONTROL_Color%1", 1, 8);
}

// The lighting-panel controls that some effect shows.
QStringList LightingPanelUsed() {
  // Leaves out the colour pictures, CONTROL_JDTStatic and the other panel labels, so a skin
  // without them still meets the required names.
  return QStringList{"CONTROL_UsbStatic", "CONTROL_DengStatic", "CONTROL_DengStaPic"} +
         kEffectList + kSpeed + kDirection + kDirection2 + kDirection3 + kGroupA + kGroupB + kGrid +
         kUser;
}

// Used both in the key-setting window's records and as the macro view's controls (view 1).
const QStringList kMacroPanel = {"FUNC_MACRO_ADD",           "FUNC_MACRO_DELETE",
                                 "FUNC_MACRO_LIST2",         "FUNC_MACRO_RECORD",
                                 "FUNC_MACRO_DELETE2",       "FUNC_MACRO_CLEAR",
                                 "FUNC_MACRO_UP_TOP",        "FUNC_MACRO_UP",
                                 "FUNC_MACRO_DOWN",          "FUNC_MACRO_DOWN_BOTTOM",
                                 "FUNC_MACRO_RECORD_DELAY",  "FUNC_MACRO_CYCLES",
                                 "FUNC_MACRO_LIST",          "FUNC_MACRO_CYCLES_PROMPT",
                                 "FUNC_MACRO_RECORD_DELAY2", "FUNC_MACRO_GAUGE"};

}  // namespace

// Ids below 0x100 are used as they are; larger ids become (id - 128) % 256. The result is printed
// as three upper-case hex digits: 0xab gives KEY_0AB, and 0x1A0 gives 416 - 128 = 288, 288 % 256 =
// 32, so KEY_020.
QString KeyButtonKey(unsigned keyId) {
  const unsigned row = keyId < 0x100 ? keyId : (keyId - 128) % 256;
  return QStringLiteral("KEY_%1").arg(row, 3, 16, QLatin1Char('0')).toUpper();
}

// One record per PanelKeyButtons entry, in that order, followed by FUNC_G1 to FUNC_G9 and KEY_FN.
QStringList KeyButtonKeys() {
  QStringList keys;
  for (const PanelKeyButton& b : PanelKeyButtons()) keys << KeyButtonKey(b.keyId);
  return keys + Numbered("FUNC_G%1", 1, 9) + QStringList{"KEY_FN"};
}

// Eight names, grouped by sprite: UP_ARROW_LEFT1, UP_ARROW_LEFT2, DOWN_ARROW_LEFT1 and so on.
QStringList ArrowSpriteKeys() {
  QStringList keys;
  for (const char* name :
       {"UP_ARROW_LEFT", "DOWN_ARROW_LEFT", "UP_ARROW_RIGHT", "DOWN_ARROW_RIGHT"}) {
    keys << Numbered(QString::fromLatin1(name) + "%1", 1, 2);
  }
  return keys;
}

ExpectedWindow MainWindow() {
  ExpectedWindow w;
  w.ini = "Main.ini";
  // These fields and the two arrows are records but neither buttons nor required names.
  const QStringList fields = {"REZIDA_VER", "COLOR_R", "COLOR_G", "COLOR_B"};
  w.keys = MainSkinnedButtons() + fields + KeyButtonKeys() +
           QStringList{"LEFT_ARROW", "RIGHT_ARROW"} + LightingPanelKeys();
  // This skin's D keys are picture buttons too; they have no record in other skins.
  w.buttons = MainSkinnedButtons() + KeyButtonKeys() + Numbered("FUNC_D%1", 1, 6);
  // Only the lighting controls that some effect shows are required here; the full panel list
  // appears only among the keys.
  w.required = MainSkinnedButtons() + KeyButtonKeys() + LightingPanelUsed();
  w.pictures = {"main_normal.jpg",  "main_over.jpg",   "main_down.jpg",
                "main_disable.jpg", "main_color0.jpg", "main_color1.jpg"};
  return w;
}

ExpectedWindow KeySettingWindow() {
  ExpectedWindow w;
  w.ini = "Composite.ini";
  // In this window every record is required, and the macro panel's names come from kMacroPanel.
  w.keys = QStringList{"CONTROL_MASK",
                       "CONTROL_TITLE",
                       "CONTROL_OSK",
                       "CONTROL_CLEAR",
                       "CONTROL_MEDIA",
                       "CONTROL_MACRO",
                       "CONTROL_KEY",
                       "CONTROL_FUNCTION",
                       "CONTROL_OK",
                       "CONTROL_CANCEL",
                       "TISHI_SINGLE_STATIC",
                       "MARCO_NAME_SETTING",
                       "KEY_SETTING",
                       "MEDIA_SETTING_TISHI",
                       "FUNCTION_KEY_SETTING_TISHI",
                       "FUNC_KEY_INPUT",
                       "FUNC_MEDIA_SELECT",
                       "FUNC_FUNCTION_SELECT",
                       "FUNC_KEY_RADIO_KB",
                       "FUNC_KEY_RADIO_KB_STATIC",
                       "FUNC_KEY_RADIO_MOU",
                       "FUNC_KEY_RADIO_MOU_STATIC",
                       "FUNC_KEY_COMBO_MOU"} +
           kMacroPanel;
  w.required = w.keys;
  w.buttons =
      QStringList{"CONTROL_MASK", "CONTROL_TITLE", "CONTROL_OSK", "CONTROL_CLEAR", "CONTROL_MEDIA",
                  "CONTROL_MACRO", "CONTROL_KEY", "CONTROL_FUNCTION", "CONTROL_OK",
                  "CONTROL_CANCEL", "FUNC_MACRO_ADD", "FUNC_MACRO_DELETE", "FUNC_MACRO_RECORD",
                  "FUNC_MACRO_DELETE2", "FUNC_MACRO_CLEAR", "FUNC_MACRO_UP_TOP", "FUNC_MACRO_UP",
                  "FUNC_MACRO_DOWN", "FUNC_MACRO_DOWN_BOTTOM",
                  // This skin also gives the dialog's Apply button a record.
                  "CONTROL2_APPLY"};
  // Five sets times three states gives fifteen names such as key_normal.jpg; the two disable
  // pictures below bring the total to seventeen.
  for (const char* set : {"key", "macro", "macro2", "media", "function"}) {
    for (const char* state : {"normal", "over", "down"}) {
      w.pictures << QStringLiteral("%1_%2.jpg").arg(set, state);
    }
  }
  w.pictures << "macro_disable.jpg"
             << "macro2_disable.jpg";
  return w;
}

ExpectedWindow ProfileWindow() {
  ExpectedWindow w;
  w.ini = "Profile.ini";
  w.keys = {"CONTROL_OK",  "CONTROL_CANCEL", "FUNC_ADD",    "FUNC_LOAD",
            "FUNC_DELETE", "CONTROL2_APPLY", "PROGRAM_LIST"};
  w.required = w.keys;
  // Every record except the program list is a picture button.
  w.buttons = Minus(w.keys, {"PROGRAM_LIST"});
  w.pictures = {"Profile_normal.jpg", "Profile_over.jpg", "Profile_down.jpg"};
  return w;
}

ExpectedWindow UpdateWindow() {
  ExpectedWindow w;
  w.ini = "UpdateDlg.ini";
  w.keys = {"CONTROL_UPStatic", "CONTROL_UPCombox",   "CONTROL_CUPButton",
            "CONTROL_UPButton", "CONTROL_OPENButton", "CONTROL_BACKUPButton"};
  // The drop-down list is hidden and never filled.
  w.required = Minus(w.keys, {"CONTROL_UPCombox"});
  // The label and the drop-down list are left out of the buttons; the other four records are
  // buttons.
  w.buttons = Minus(w.keys, {"CONTROL_UPStatic", "CONTROL_UPCombox"});
  w.pictures = {"update_normal.jpg", "update_over.jpg"};
  return w;
}

ExpectedWindow AutoSwitchWindow() {
  ExpectedWindow w;
  w.ini = "AutoSwitch.ini";
  w.keys = {"AUTO_TITLE",     "AUTO_STATUS",   "AUTO_ENABLED",        "AUTO_LIST",
            "AUTO_APP_LABEL", "AUTO_APP",      "AUTO_PROFILE_LABEL",  "AUTO_PROFILE",
            "FUNC_ADD",       "FUNC_DELETE",   "AUTO_FALLBACK_LABEL", "AUTO_FALLBACK",
            "CONTROL_OK",     "CONTROL_CANCEL"};
  w.required = w.keys;
  // Only four of the fourteen records are picture buttons; the labels, list and fields are not.
  w.buttons = {"FUNC_ADD", "FUNC_DELETE", "CONTROL_OK", "CONTROL_CANCEL"};
  w.pictures = {"autoswitch_normal.jpg", "autoswitch_over.jpg", "autoswitch_down.jpg"};
  return w;
}

// The order is main, key setting, profile, update and auto switch.
std::vector<ExpectedWindow> AllWindows() {
  return {MainWindow(), KeySettingWindow(), ProfileWindow(), UpdateWindow(), AutoSwitchWindow()};
}

QStringList LightingControlsShown(int effect) {
  // Tells whether `effect` is among the listed numbers.
  auto in = [effect](std::initializer_list<int> set) {
    for (int e : set) {
      if (e == effect) return true;
    }
    return false;
  };
  QStringList shown;
  // Effect 19, 0 and any number above 20 get nothing from any rule below, so their list is empty.
  if ((effect >= 1 && effect <= 18) || effect == 20) shown << kEffectList;
  // Effects 6, 16, 17, 18 and 20 show no speed controls. For example, effect 6 gets the effect
  // list and group B only.
  if ((effect >= 1 && effect <= 5) || (effect >= 7 && effect <= 15)) shown << kSpeed;
  if (in({1, 2, 3})) shown << kDirection2;
  if (effect == 12) shown << kDirection3;
  if (effect == 18) shown << kDirection;
  // Effect 12 gets the effect list, speed and kDirection3, but no group A.
  if (in({1, 2, 3, 5, 7, 8, 9, 10, 13, 14, 15})) shown << kGroupA;
  if (in({6, 16})) shown << kGroupB;
  if (effect == 17) shown << kGrid;
  if (effect == 20) shown << kUser;
  return shown;
}

// Unlike LightingPanelUsed, this list includes the D keys and CONTROL_JDTStatic.
QStringList MainControlsAlwaysShown() {
  return MainSkinnedButtons() + KeyButtonKeys() + Numbered("FUNC_D%1", 1, 6) +
         QStringList{"CONTROL_UsbStatic", "CONTROL_DengStatic", "CONTROL_DengStaPic",
                     "CONTROL_JDTStatic"};
}

// View 0 is the key view, 1 the macro view and 2 the media view. Any other value, for example 3 or
// -1, gives the function view.
QStringList KeySettingViewControls(int view) {
  switch (view) {
    case 0:
      return {"TISHI_SINGLE_STATIC",      "FUNC_KEY_INPUT",     "FUNC_KEY_RADIO_KB",
              "FUNC_KEY_RADIO_KB_STATIC", "FUNC_KEY_RADIO_MOU", "FUNC_KEY_RADIO_MOU_STATIC",
              "FUNC_KEY_COMBO_MOU"};
    case 1:
      return QStringList{"MARCO_NAME_SETTING"} + kMacroPanel;
    case 2:
      return {"MEDIA_SETTING_TISHI", "FUNC_MEDIA_SELECT"};
    default:
      return {"FUNCTION_KEY_SETTING_TISHI", "FUNC_FUNCTION_SELECT"};
  }
}

// KEY_SETTING and CONTROL2_APPLY are shown in every view, alongside the tab buttons and OK and
// Cancel.
QStringList KeySettingAlwaysShown() {
  return {"CONTROL_MASK",     "CONTROL_TITLE", "KEY_SETTING",    "CONTROL_OSK",
          "CONTROL_CLEAR",    "CONTROL_MEDIA", "CONTROL_MACRO",  "CONTROL_KEY",
          "CONTROL_FUNCTION", "CONTROL_OK",    "CONTROL_CANCEL", "CONTROL2_APPLY"};
}

// Built once on the first call; the returned reference stays valid for the rest of the program. It
// holds 106 ascending numbers with gaps, such as 13 and 17 through 20.
const std::vector<int>& KeySlots() {
  static const std::vector<int> slots_ = {
      0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  14,  15,  16,  21,  22,
      23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,
      41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,
      59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  76,  80,
      81,  82,  84,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  97,  99,  101, 102, 103,
      104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 119, 120, 121, 123, 124, 125};
  return slots_;
}

// Each entry pairs one or more control records with the bitmap files they draw from. The six
// direction pictures share twelve files, each slider has five and CONTROL_JDTStatic has ten.
std::vector<PictureControl> LightingPictureControls() {
  return {
      {{"CONTROL_DengStaPic"}, {"dengup.bmp", "dengdown.bmp"}},
      {{"CONTROL_HXsjsStaPic", "CONTROL_FYSJSStaPic"}, {"sjsup.bmp", "sjsdown.bmp"}},
      {{"CONTROL_BLFXLStaPic", "CONTROL_BLFXRStaPic", "CONTROL_BLFXLStaPic2",
        "CONTROL_BLFXRStaPic2", "CONTROL_BLFXLStaPic3", "CONTROL_BLFXRStaPic3"},
       {"leftup.bmp", "leftdown.bmp", "rightup.bmp", "rightdown.bmp", "upup.bmp", "updown.bmp",
        "downup.bmp", "downdown.bmp", "kuosan.bmp", "kuosandown.bmp", "julong.bmp",
        "julongdown.bmp"}},
      {{"CONTROL_HONGPIC"}, {"hong.bmp", "hongok.bmp"}},
      {{"CONTROL_HUANGPIC"}, {"huang.bmp", "huangok.bmp"}},
      {{"CONTROL_LVPIC"}, {"lv.bmp", "lvok.bmp"}},
      {{"CONTROL_LANPIC"}, {"lan.bmp", "lanok.bmp"}},
      {{"CONTROL_USERgjStaPic1"}, {"user1up.bmp", "user1down.bmp"}},
      {{"CONTROL_USERgjStaPic2"}, {"user2up.bmp", "user2down.bmp"}},
      {{"CONTROL_LightSlider"}, {"0.bmp", "1.bmp", "2.bmp", "3.bmp", "4.bmp"}},
      {{"CONTROL_SpeedSlider"}, {"6.bmp", "7.bmp", "8.bmp", "9.bmp", "10.bmp"}},
      {{"CONTROL_JDTStatic"},
       {"jdt1.bmp", "jdt2.bmp", "jdt3.bmp", "jdt4.bmp", "jdt5.bmp", "jdt6.bmp", "jdt7.bmp",
        "jdt8.bmp", "jdt9.bmp", "jdt10.bmp"}},
  };
}

}  // namespace raderu::skintest
