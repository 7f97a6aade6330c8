#pragma once
// The profile menu of the main window: item 9000 names the default entry, items 9001-9003
// the keyboard's three onboard profiles (each with the working file's base name, so all
// three read the same). The active profile's item is checked, and its text becomes the
// caption of the main window's profile button.
#include <QString>
#include <functional>
#include <memory>

#include "device/DeviceLink.h"

class QMenu;

namespace raderu {

class CPngButton;

inline constexpr int kProfileMenuDefault = 9000;  // 9001-9003: profiles 0-2

class CProfileMenu {
 public:
  // `command` runs a chosen item's id as a command of the main window.
  CProfileMenu(CDeviceLink& link, std::function<void(int)> command);
  ~CProfileMenu();

  // `create`: a new popup menu; otherwise the existing one is emptied and filled again.
  // Checks the item at position profile + 2 (9000 at position 0 while the keyboard's profile
  // is unknown) and gives `profileButton` (when there is one) that item's text as caption and
  // "PROFILE_TIP" followed by it as tooltip.
  void BuildProfileMenu(bool create, CPngButton* profileButton);

  QMenu* Menu() const { return menu_.get(); }
  // The text of the checked item; empty before the first build.
  QString CheckedText() const;

 private:
  CDeviceLink& link_;
  std::function<void(int)> command_;
  std::unique_ptr<QMenu> menu_;
};

}  // namespace raderu
