/*
 * Ties the lighting model to its device link, keeps a view to draw on even when none is given,
 * checks the edited profile and keeps the lighting view toggle as DengCheck in the user settings
 * file.
 */
#include "lighting/Lighting.h"

#include <array>

#include "lighting/KeyColorFile.h"
#include "platform/AppPaths.h"
#include "platform/PrivateProfile.h"

namespace raderu {
namespace {

constexpr std::u16string_view kViewSection = u"KEYCOLOR";
constexpr std::u16string_view kViewKey = u"DengCheck";

LightingView& SilentView() {
  static LightingView view;
  return view;
}

}  // namespace

Lighting::Lighting(CDeviceLink& link, LightingView* view) : link_(link) {
  SetView(view);
}

void Lighting::SetView(LightingView* view) {
  // A null view becomes the shared silent view, so view_ is never null and is used without checks.
  view_ = view != nullptr ? view : &SilentView();
}

bool Lighting::SetEditedProfile(int profile) {
  if (profile < 0 || profile >= kLightingProfileCount) return false;
  state_.editedProfile = profile;
  return true;
}

void Lighting::SetLightingView(bool on) {
  state_.lightingView = on;
  WriteIniString(Paths().userSettingsFile, kViewSection, kViewKey, on ? u"1" : u"0");
}

bool Lighting::ReadDengCheckIsOn() const {
  std::array<int, 1> value{};
  ParseNumberList(ReadIniValue(Paths().userSettingsFile, kViewSection, kViewKey, u"0"), value);
  return value[0] == 1;
}

}  // namespace raderu
