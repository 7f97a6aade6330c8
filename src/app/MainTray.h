#pragma once
// The program's icon in the notification area: its pictures (no keyboard, keyboard,
// activity), its menu (open, about, exit), and the click (StatusNotifierItem panels' primary
// action, a single click on XEmbed trays) or double click that opens the window. The
// main window owns it and hands its commands back by id. Window's thread only.
#include <QIcon>
#include <QObject>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/TrayWatch.h"

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace raderu {

// Tray pictures.
inline constexpr int kTrayPictureActivity = 142;

class MainTray : public QObject {
  Q_OBJECT

 public:
  using Command = std::function<void(int id)>;
  // `owner` parents the icon and its menu; `command` receives the ids of the menu's items and
  // of the double click (kTrayOpen).
  MainTray(QWidget& owner, std::filesystem::path skinFolder, Command command);

  // The icon and its menu: at once where the desktop has a notification area, else as soon
  // as one appears. `available` set (tests) decides instead of the desktop, once.
  void Start(std::optional<bool> available);
  bool HasIcon() const { return icon_ != nullptr; }
  // The first picture of a run: no keyboard, remembered as the presence picture.
  void ShowNoKeyboard();
  // Activity shows 142; otherwise the given presence picture is shown and remembered, or
  // without one (kTrayPictureNone) the remembered picture comes back.
  void SetPicture(bool activity, int picture);
  // The icon goes, and no later picture brings it back.
  void End();

  // The menu's items (open, about, exit) with their language texts, added to `menu`.
  void AddItems(QMenu& menu);
  // The menu's and the icon's texts in the language chosen now.
  void ReloadTexts();
  // 128 no keyboard, 141 keyboard present, 142 keyboard activity; 0 the program's own icon.
  QIcon IconOf(int picture) const;

  int Picture() const { return picture_; }
  // The last pictures shown (at most 8), in order.
  const std::vector<int>& Pictures() const { return pictures_; }
  QMenu* Menu() const { return menu_; }

 private:
  void Show(int picture);
  void MakeIcon();

  QWidget& owner_;
  std::filesystem::path skinFolder_;
  Command command_;
  TrayWatch watch_;
  QSystemTrayIcon* icon_ = nullptr;
  QMenu* menu_ = nullptr;
  bool ended_ = false;
  int picture_ = 0;  // none shown yet
  int remembered_;
  std::vector<int> pictures_;
};

}  // namespace raderu
