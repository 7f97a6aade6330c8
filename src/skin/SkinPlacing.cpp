/*
 * Reads a control's layout record and applies it to the widget: position and size, position only,
 * or also the picture offset into the state surfaces.
 */
#include "skin/SkinPlacing.h"

#include "skin/PngButton.h"
#include "skin/SkinLayout.h"

namespace raderu {
namespace {

QRect RectOf(const SkinButtonInfo& info) {
  return QRect(info.x, info.y, info.w, info.h);
}

}  // namespace

void PlaceSkinButton(CPngButton& button, const CIniFile& skin, std::u16string_view section,
                     std::u16string_view key, const SkinSurface& normal, const SkinSurface& over,
                     const SkinSurface& down, const SkinSurface& disabled,
                     const SkinSurface& other) {
  const SkinButtonInfo info = ReadSkinButtonInfo(skin, section, key);
  button.setGeometry(RectOf(info));
  // The picture offset is the button's own position, so it shows the part of each state surface
  // that lies under it.
  button.SetPictures(info.x, info.y, normal, over, down, disabled, other, false);
  // The geometry and pictures are set before this test, so an unused button is still placed at 1,1
  // with its record's size.
  if (info.IsUnused()) {
    button.setEnabled(false);
    button.hide();
  }
}

void PlaceControl(QWidget& control, const CIniFile& skin, std::u16string_view section,
                  std::u16string_view key) {
  control.setGeometry(RectOf(ReadSkinButtonInfo(skin, section, key)));
}

void PlaceControlKeepSize(QWidget& control, const CIniFile& skin, std::u16string_view section,
                          std::u16string_view key) {
  const SkinButtonInfo info = ReadSkinButtonInfo(skin, section, key);
  control.move(info.x, info.y);
  control.update();
}

void PlaceImageControl(CPngButton& button, const CIniFile& skin, std::u16string_view section,
                       std::u16string_view key, std::u16string_view imageSection,
                       std::u16string_view imageKey, const QPixmap& picture) {
  PlaceControl(button, skin, section, key);
  // Only x and y of this second record are used; its width and height are ignored.
  const SkinButtonInfo image = ReadSkinButtonInfo(skin, imageSection, imageKey);
  button.SetPictures(image.x, image.y, picture, picture, picture, picture, picture, true);
}

}  // namespace raderu
