/*
 * Manages the tray icon's life. Start creates the icon and its menu when a notification area
 * exists, or once one appears. SetPicture and ShowNoKeyboard choose the picture, and Show changes
 * the icon only when the picture really differs, keeping a short history. Menu items and icon
 * clicks come back to the owner as command ids. End hides the icon, and afterwards SetPicture
 * calls and late-appearing trays do nothing.
 */
#include "app/MainTray.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "app/MainIds.h"
#include "app/StartLog.h"
#include "device/DeviceNotifications.h"
#include "platform/LangText.h"
#include "platform/qt/QtText.h"
#include "profiles/StoreUi.h"

namespace raderu {

MainTray::MainTray(QWidget& owner, std::filesystem::path skinFolder, Command command)
    : owner_(owner),
      skinFolder_(std::move(skinFolder)),
      command_(std::move(command)),
      remembered_(kTrayPictureNoKeyboard) {}

QIcon MainTray::IconOf(int picture) const {
  // Any number not listed below, 0 included, falls back to the program's own icon.
  const char* file = "app_icon.png";
  switch (picture) {
    case kTrayPictureNoKeyboard:
      file = "tray_nokeyboard.png";
      break;
    case kTrayPictureKeyboard:
      file = "tray_keyboard.png";
      break;
    case kTrayPictureActivity:
      file = "tray_activity.png";
      break;
    default:
      break;
  }
  return QIcon(QString::fromStdString((skinFolder_ / file).string()));
}

namespace {

const struct {
  int id;
  const char* key;
} kItems[] = {{main_id::kTrayOpen, "MENU_11"},
              {main_id::kTrayAbout, "MENU_22"},
              {main_id::kTrayExit, "MENU_33"}};

}  // namespace

void MainTray::AddItems(QMenu& menu) {
  // Each action carries its command id as data; ReloadTexts uses it to find the item's text key
  // again after a language change.
  for (const auto& item : kItems) {
    QAction* action = menu.addAction(ToQString(LangText(item.key)));
    action->setData(item.id);
    connect(action, &QAction::triggered, this, [this, id = item.id] { command_(id); });
  }
}

void MainTray::ReloadTexts() {
  if (icon_ != nullptr) icon_->setToolTip(ToQString(LangText("KEYBOARD_TRAY_DESC")));
  if (menu_ == nullptr) return;
  for (QAction* action : menu_->actions()) {
    for (const auto& item : kItems) {
      if (action->data().toInt() == item.id) action->setText(ToQString(LangText(item.key)));
    }
  }
}

void MainTray::Start(std::optional<bool> available) {
  // With the test override, true makes the icon at once, while false never makes one and starts no
  // watch.
  if (available.has_value()) {
    if (*available) MakeIcon();
    return;
  }
  if (watch_.Available()) {
    MakeIcon();
    return;
  }
  // A panel started after the program gets the icon, with the picture it would have had.
  connect(&watch_, &TrayWatch::Appeared, this, [this] {
    if (!ended_) MakeIcon();
  });
  watch_.Watch();
}

void MainTray::MakeIcon() {
  // A repeated call, such as a second tray appearance, keeps the existing icon and menu.
  if (icon_ != nullptr) return;
  menu_ = new QMenu(&owner_);
  AddItems(*menu_);
  // Open is the first entry of kItems, so it becomes the menu's default action.
  menu_->setDefaultAction(menu_->actions().front());
  icon_ = new QSystemTrayIcon(&owner_);
  icon_->setToolTip(ToQString(LangText("KEYBOARD_TRAY_DESC")));
  icon_->setContextMenu(menu_);
  connect(icon_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            qCDebug(lcStart) << "tray icon activated:" << reason;
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
              command_(main_id::kTrayOpen);
            }
          });
  // The icon shows only if a picture was already chosen; otherwise the first Show call sets and
  // shows it.
  if (picture_ != 0) {
    icon_->setIcon(IconOf(picture_));
    icon_->show();
  }
}

void MainTray::ShowNoKeyboard() {
  Show(kTrayPictureNoKeyboard);
  remembered_ = kTrayPictureNoKeyboard;
}

void MainTray::SetPicture(bool activity, int picture) {
  if (ended_) return;
  if (activity) {
    Show(kTrayPictureActivity);
  } else if (picture != kTrayPictureNone) {
    remembered_ = picture;
    Show(picture);
  } else {
    Show(remembered_);
  }
}

void MainTray::End() {
  ended_ = true;
  if (icon_ != nullptr) icon_->hide();
}

void MainTray::Show(int picture) {
  if (picture == picture_) return;  // changed only when it differs
  picture_ = picture;
  // The tests' record of the last pictures: a bounded one, so that a long session's activity
  // reports do not make it grow.
  constexpr size_t kPicturesKept = 8;
  // With 8 kept, the ninth picture drops the oldest, so the record holds the latest 8 in order.
  if (pictures_.size() >= kPicturesKept) pictures_.erase(pictures_.begin());
  pictures_.push_back(picture);
  if (icon_ != nullptr) {
    icon_->setIcon(IconOf(picture));
    if (!icon_->isVisible()) icon_->show();
  }
}

}  // namespace raderu
