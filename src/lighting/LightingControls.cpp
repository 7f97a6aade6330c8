/*
 * Maps an effect number, through its row of the effect table, to the lighting panel's control
 * groups it shows and to the layout keys, picture files and language names of its direction
 * buttons; the direction functions fall back to the plain left/right set for an effect without a
 * row, and group queries other than kAlways answer false for it. It also gives caption-less
 * controls a name key of section LIGHT and tells chosen picture files from the rest.
 */
#include "lighting/LightingControls.h"

#include "lighting/EffectTable.h"

namespace raderu {

bool EffectShowsGroup(int effect, LightControlGroup group) {
  // Checked before the lookup, so the view toggle shows even for effects without a row.
  if (group == LightControlGroup::kAlways) return true;
  const EffectRow* row = FindEffectRow(effect);
  if (row == nullptr) return false;
  switch (group) {
    case LightControlGroup::kBrightness:
      return row->brightness;
    case LightControlGroup::kSpeed:
      return row->speed;
    case LightControlGroup::kDirection:
      return row->direction != DirectionPair::kNone;
    case LightControlGroup::kGroupA:
      return row->colour == ColourGroup::kGroupA;
    case LightControlGroup::kGroupB:
      return row->colour == ColourGroup::kGroupB;
    case LightControlGroup::kGrid:
      return row->gridColour;
    case LightControlGroup::kUser:
      return row->userEffect;
    // Handled above or never shown: both end as false.
    case LightControlGroup::kAlways:
    case LightControlGroup::kNever:
      break;
  }
  return false;
}

DirectionLayoutKeys DirectionLayoutFor(int effect) {
  // Effects 1–3 share the "2" layout and effect 12 the "3" layout; every other number, unknown
  // ones included, takes the plain keys.
  if (effect >= 1 && effect <= 3) {
    return {u"CONTROL_BLFXStatic2", u"CONTROL_BLFXLStaPic2", u"CONTROL_BLFXRStaPic2"};
  }
  if (effect == 12) {
    return {u"CONTROL_BLFXStatic3", u"CONTROL_BLFXLStaPic3", u"CONTROL_BLFXRStaPic3"};
  }
  return {u"CONTROL_BLFXStatic", u"CONTROL_BLFXLStaPic", u"CONTROL_BLFXRStaPic"};
}

DirectionPictures DirectionPicturesFor(int effect) {
  const EffectRow* row = FindEffectRow(effect);
  const DirectionPair pair = row != nullptr ? row->direction : DirectionPair::kNone;
  switch (pair) {
    case DirectionPair::kUpDown:
      return {"upup.bmp", "updown.bmp", "downup.bmp", "downdown.bmp"};
    case DirectionPair::kSpreadConverge:
      return {"kuosan.bmp", "kuosandown.bmp", "julong.bmp", "julongdown.bmp"};
    case DirectionPair::kLeftRight:
    case DirectionPair::kNone:
      break;
  }
  // Left/right and no direction share this set: 0xFF shows leftup/leftdown, 0x00
  // rightup/rightdown.
  return {"leftup.bmp", "leftdown.bmp", "rightup.bmp", "rightdown.bmp"};
}

DirectionNames DirectionNamesFor(int effect) {
  const EffectRow* row = FindEffectRow(effect);
  switch (row != nullptr ? row->direction : DirectionPair::kNone) {
    case DirectionPair::kUpDown:
      return {"DirUp", "DirDown"};
    case DirectionPair::kSpreadConverge:
      return {"DirSpread", "DirConverge"};
    case DirectionPair::kLeftRight:
    case DirectionPair::kNone:
      break;
  }
  return {"DirLeft", "DirRight"};
}

std::string_view NameKeyOf(int id) {
  switch (id) {
    case light_id::kViewToggle:
      return "Deng";
    case light_id::kEffectList:
      return "Effect";
    case light_id::kBrightnessSlider:
      return "Light";
    case light_id::kSpeedSlider:
      return "Speed";
    case light_id::kColourA:
    case light_id::kColourB:
    case light_id::kPaintColour:
      return "Color";
    case light_id::kBaseColour:
      return "JColor";
    case light_id::kMulticolourA:
    case light_id::kMulticolourB:
      return "DC";
    case light_id::kGridRed:
    case light_id::kNumberRed:
      return "GridRed";
    // The grid has four pictures but the number boxes three, so yellow has no number box and green
    // is kGridRed + 2 but kNumberRed + 1.
    case light_id::kGridRed + 1:
      return "GridYellow";
    case light_id::kGridRed + 2:
    case light_id::kNumberRed + 1:
      return "GridGreen";
    case light_id::kGridRed + 3:
    case light_id::kNumberRed + 2:
      return "GridBlue";
    case light_id::kPaintBrush:
      return "PaintBrush";
    case light_id::kBaseBrush:
      return "BaseBrush";
    case light_id::kLayoutList:
      return "Layout";
    default:
      // Controls with their own caption, or named by the effect like the direction buttons, get no
      // key here.
      return {};
  }
}

bool IsChosenPicture(std::string_view file) {
  constexpr std::string_view kChosen[] = {
      "dengdown.bmp",  "sjsdown.bmp",  "leftdown.bmp",   "updown.bmp",   "kuosandown.bmp",
      "rightdown.bmp", "downdown.bmp", "julongdown.bmp", "hongok.bmp",   "huangok.bmp",
      "lvok.bmp",      "lanok.bmp",    "user1down.bmp",  "user2down.bmp"};
  // Exact, case-sensitive match; any name not in the list, empty included, is not chosen.
  for (std::string_view chosen : kChosen) {
    if (file == chosen) return true;
  }
  return false;
}

}  // namespace raderu
