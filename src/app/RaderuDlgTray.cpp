// CRaderuDlg: the notification-area icon, its menu and its pictures.
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/RaderuDlg.h"
#include "platform/qt/QtText.h"
#include "profiles/LangText.h"

namespace raderu {

// 128 no keyboard, 141 keyboard present, 142 keyboard activity; 0 the program's own icon.
QIcon CRaderuDlg::TrayIconOf(int picture) const {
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
  return QIcon(QString::fromStdString((SkinFolder() / file).string()));
}

void CRaderuDlg::AddTrayItems(QMenu& menu) {
  const struct {
    int id;
    const char* key;
  } items[] = {{main_id::kTrayOpen, "MENU_11"},
               {main_id::kTrayAbout, "MENU_22"},
               {main_id::kTrayExit, "MENU_33"}};
  for (const auto& item : items) {
    QAction* action = menu.addAction(ToQString(LangText(item.key)));
    action->setData(item.id);
    connect(action, &QAction::triggered, this, [this, id = item.id] { OnCommand(id); });
  }
}

void CRaderuDlg::CreateTrayIcon() {
  if (!trayAvailable_.value_or(QSystemTrayIcon::isSystemTrayAvailable())) return;
  trayMenu_ = new QMenu(this);
  AddTrayItems(*trayMenu_);
  trayMenu_->setDefaultAction(trayMenu_->actions().front());
  trayIcon_ = new QSystemTrayIcon(this);
  trayIcon_->setToolTip(ToQString(LangText("KEYBOARD_TRAY_DESC")));
  trayIcon_->setContextMenu(trayMenu_);
  connect(trayIcon_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick) OnCommand(main_id::kTrayOpen);
          });
}

void CRaderuDlg::ShowTrayPicture(int picture) {
  if (picture == trayPicture_) return;  // changed only when it differs
  trayPicture_ = picture;
  // The tests' record of the last pictures: a bounded one, so that a long session's activity
  // reports do not make it grow.
  constexpr size_t kTrayPicturesKept = 8;
  if (trayPictures_.size() >= kTrayPicturesKept) trayPictures_.erase(trayPictures_.begin());
  trayPictures_.push_back(picture);
  if (trayIcon_ != nullptr) {
    trayIcon_->setIcon(TrayIconOf(picture));
    if (!trayIcon_->isVisible()) trayIcon_->show();
  }
}

// Activity shows 142; otherwise the given presence picture is shown and remembered, or
// without one the remembered picture comes back.
void CRaderuDlg::SetTrayPictureOnWindowThread(bool activity, int picture) {
  if (shutDown_) return;
  if (activity) {
    ShowTrayPicture(kTrayPictureActivity);
  } else if (picture != kTrayPictureNone) {
    rememberedTrayPicture_ = picture;
    ShowTrayPicture(picture);
  } else {
    ShowTrayPicture(rememberedTrayPicture_);
  }
}

void CRaderuDlg::SetTrayIcon(int picture) {
  OnWindowThread([this, picture] { SetTrayPictureOnWindowThread(false, picture); });
}

void CRaderuDlg::SetTrayIcon(bool activity, int picture) {
  OnWindowThread([this, activity, picture] { SetTrayPictureOnWindowThread(activity, picture); });
}

}  // namespace raderu
