#include "lighting/LightingControls.h"

#include "lighting/EffectTable.h"

namespace raderu {

bool EffectShowsGroup(int effect, LightControlGroup group) {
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
    case LightControlGroup::kAlways:
    case LightControlGroup::kNever:
      break;
  }
  return false;
}

DirectionLayoutKeys DirectionLayoutFor(int effect) {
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
  return {"leftup.bmp", "leftdown.bmp", "rightup.bmp", "rightdown.bmp"};
}

}  // namespace raderu
