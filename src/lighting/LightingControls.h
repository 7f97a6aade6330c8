#pragma once
// The lighting panel's controls: id, kind, layout key in section "BUTTONINFO" of the main
// skin file and, for labels, the text key in section "LIGHT" of the language file. Which
// controls an effect shows follows from its row of the effect table.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace raderu {

namespace light_id {
constexpr int kViewCaption = 1171;
constexpr int kViewToggle = 1167;
constexpr int kEffectList = 1146;
constexpr int kBrightnessCaption = 1172;
constexpr int kBrightnessSlider = 1178;
constexpr int kSpeedCaption = 1166;
constexpr int kSpeedSlider = 1179;
constexpr int kDirectionCaption = 1148;
constexpr int kDirectionLeft = 1149;   // 0xFF: left, up or spread
constexpr int kDirectionRight = 1150;  // 0x00: right, down or converge
constexpr int kColourACaption = 1154;
constexpr int kColourA = 1155;
constexpr int kMulticolourACaption = 1173;
constexpr int kMulticolourA = 1156;
constexpr int kColourBCaption = 1151;
constexpr int kColourB = 1152;
constexpr int kMulticolourBCaption = 1176;
constexpr int kMulticolourB = 1175;
constexpr int kGridRed = 1194;  // 1194-1197: red, yellow, green, blue
constexpr int kPaintCaption = 1159;
constexpr int kPaintColour = 1160;
constexpr int kBaseCaption = 1161;
constexpr int kBaseColour = 1162;
constexpr int kToolCaption = 1163;
constexpr int kPaintBrush = 1164;
constexpr int kBaseBrush = 1165;
constexpr int kLayoutList = 1198;
constexpr int kNumberRed = 1208;  // 1208-1210: red, green, blue
}  // namespace light_id

enum class LightControlKind : uint8_t {
  kLabel,
  kPicture,  // a picture that takes clicks
  kEffectList,
  kSlider,
  kColourPicker,
  kLayoutList,
  kNumberBox,
};

// Which effects show a control (the lighting view only; the key view shows none of them).
enum class LightControlGroup : uint8_t {
  kAlways,      // the view toggle and its caption
  kBrightness,  // the effect list, the brightness caption and slider
  kSpeed,
  kDirection,
  kGroupA,
  kGroupB,
  kGrid,
  kUser,
  kNever,  // the number boxes: not part of any effect, shown where the skin places them
};

struct LightControl {
  int id;
  LightControlKind kind;
  LightControlGroup group;
  std::u16string_view layoutKey;
  std::string_view textKey;  // labels only
};

// clang-format off
inline constexpr std::array<LightControl, 33> kLightControls{{
    {light_id::kViewCaption, LightControlKind::kLabel, LightControlGroup::kAlways, u"CONTROL_DengStatic", "Deng"},
    {light_id::kViewToggle, LightControlKind::kPicture, LightControlGroup::kAlways, u"CONTROL_DengStaPic", ""},
    {light_id::kEffectList, LightControlKind::kEffectList, LightControlGroup::kBrightness, u"CONTROL_XGcombox", ""},
    {light_id::kBrightnessCaption, LightControlKind::kLabel, LightControlGroup::kBrightness, u"CONTROL_LightStatic", "Light"},
    {light_id::kBrightnessSlider, LightControlKind::kSlider, LightControlGroup::kBrightness, u"CONTROL_LightSlider", ""},
    {light_id::kSpeedCaption, LightControlKind::kLabel, LightControlGroup::kSpeed, u"CONTROL_SpeedStatic", "Speed"},
    {light_id::kSpeedSlider, LightControlKind::kSlider, LightControlGroup::kSpeed, u"CONTROL_SpeedSlider", ""},
    {light_id::kDirectionCaption, LightControlKind::kLabel, LightControlGroup::kDirection, u"CONTROL_BLFXStatic", "FX"},
    {light_id::kDirectionLeft, LightControlKind::kPicture, LightControlGroup::kDirection, u"CONTROL_BLFXLStaPic", ""},
    {light_id::kDirectionRight, LightControlKind::kPicture, LightControlGroup::kDirection, u"CONTROL_BLFXRStaPic", ""},
    {light_id::kColourACaption, LightControlKind::kLabel, LightControlGroup::kGroupA, u"CONTROL_HXysStatic", "Color"},
    {light_id::kColourA, LightControlKind::kColourPicker, LightControlGroup::kGroupA, u"CONTROL_HXysButton", ""},
    {light_id::kMulticolourACaption, LightControlKind::kLabel, LightControlGroup::kGroupA, u"CONTROL_HXsjsStatic", "DC"},
    {light_id::kMulticolourA, LightControlKind::kPicture, LightControlGroup::kGroupA, u"CONTROL_HXsjsStaPic", ""},
    {light_id::kColourBCaption, LightControlKind::kLabel, LightControlGroup::kGroupB, u"CONTROL_FYYSStatic", "Color"},
    {light_id::kColourB, LightControlKind::kColourPicker, LightControlGroup::kGroupB, u"CONTROL_FYYSButton", ""},
    {light_id::kMulticolourBCaption, LightControlKind::kLabel, LightControlGroup::kGroupB, u"CONTROL_FYSJSStatic", "DC"},
    {light_id::kMulticolourB, LightControlKind::kPicture, LightControlGroup::kGroupB, u"CONTROL_FYSJSStaPic", ""},
    {light_id::kGridRed, LightControlKind::kPicture, LightControlGroup::kGrid, u"CONTROL_HONGPIC", ""},
    {light_id::kGridRed + 1, LightControlKind::kPicture, LightControlGroup::kGrid, u"CONTROL_HUANGPIC", ""},
    {light_id::kGridRed + 2, LightControlKind::kPicture, LightControlGroup::kGrid, u"CONTROL_LVPIC", ""},
    {light_id::kGridRed + 3, LightControlKind::kPicture, LightControlGroup::kGrid, u"CONTROL_LANPIC", ""},
    {light_id::kPaintCaption, LightControlKind::kLabel, LightControlGroup::kUser, u"CONTROL_USERysStatic", "Color"},
    {light_id::kPaintColour, LightControlKind::kColourPicker, LightControlGroup::kUser, u"CONTROL_USERysButton", ""},
    {light_id::kBaseCaption, LightControlKind::kLabel, LightControlGroup::kUser, u"CONTROL_USERjsStatic", "JColor"},
    {light_id::kBaseColour, LightControlKind::kColourPicker, LightControlGroup::kUser, u"CONTROL_USERjsButton", ""},
    {light_id::kToolCaption, LightControlKind::kLabel, LightControlGroup::kUser, u"CONTROL_USERgjStatic", "Tool"},
    {light_id::kPaintBrush, LightControlKind::kPicture, LightControlGroup::kUser, u"CONTROL_USERgjStaPic1", ""},
    {light_id::kBaseBrush, LightControlKind::kPicture, LightControlGroup::kUser, u"CONTROL_USERgjStaPic2", ""},
    {light_id::kLayoutList, LightControlKind::kLayoutList, LightControlGroup::kUser, u"CONTROL_umCombo", ""},
    {light_id::kNumberRed, LightControlKind::kNumberBox, LightControlGroup::kNever, u"COLOR_R", ""},
    {light_id::kNumberRed + 1, LightControlKind::kNumberBox, LightControlGroup::kNever, u"COLOR_G", ""},
    {light_id::kNumberRed + 2, LightControlKind::kNumberBox, LightControlGroup::kNever, u"COLOR_B", ""},
}};
// clang-format on

// Whether the lighting view shows controls of `group` for `effect` (effect 19 and numbers
// outside the effect table show none, the effect list included).
bool EffectShowsGroup(int effect, LightControlGroup group);

// Layout keys of the direction caption and buttons for an effect: suffix "2" for effects
// 1-3, "3" for effect 12, none otherwise.
struct DirectionLayoutKeys {
  std::u16string_view caption;
  std::u16string_view left;
  std::u16string_view right;
};
DirectionLayoutKeys DirectionLayoutFor(int effect);

// The picture files of the direction buttons for an effect: not chosen and chosen for
// 0xFF (left, up, spread) and for 0x00 (right, down, converge). Effects without a direction
// use the left/right pair.
struct DirectionPictures {
  std::string_view leftUp;
  std::string_view leftDown;
  std::string_view rightUp;
  std::string_view rightDown;
};
DirectionPictures DirectionPicturesFor(int effect);

// The names (keys of section "LIGHT" of the language file) of the direction buttons for an
// effect: left/right, up/down or spread/converge, as their pictures show.
struct DirectionNames {
  std::string_view left;   // 0xFF
  std::string_view right;  // 0x00
};
DirectionNames DirectionNamesFor(int effect);

// The name a control of the panel is read by (a key of section "LIGHT"), for the controls that
// have no caption of their own and whose name does not depend on the effect; empty otherwise.
std::string_view NameKeyOf(int id);

// Whether a picture of the panel shows its control chosen (the "down" and "ok" pictures).
bool IsChosenPicture(std::string_view file);

}  // namespace raderu
