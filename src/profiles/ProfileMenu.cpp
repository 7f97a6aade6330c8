/*
 * Fills the main window's profile menu with a default item, a separator and three profile items.
 * Each item sends its id to the command callback. The checked item is picked by position from the
 * keyboard's current profile, and its text goes to the profile button.
 */
#include "profiles/ProfileMenu.h"

#include <QMenu>

#include "platform/LangText.h"
#include "platform/qt/QtPath.h"
#include "platform/qt/QtText.h"
#include "profiles/CurrentProfile.h"
#include "profiles/UserFolder.h"
#include "skin/PngButton.h"

namespace raderu {

CProfileMenu::CProfileMenu(CDeviceLink& link, std::function<void(int)> command)
    : link_(link), command_(std::move(command)) {}

CProfileMenu::~CProfileMenu() = default;

void CProfileMenu::BuildProfileMenu(bool create, CPngButton* profileButton) {
  if (create || !menu_) {
    menu_ = std::make_unique<QMenu>();
    menu_->setAccessibleName(QStringLiteral("Profiles"));
  } else {
    const QList<QAction*> items = menu_->actions();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {  // last to first
      menu_->removeAction(items[i]);
      // deleteLater rather than delete, because the triggered item may still be inside the lambda
      // that called this rebuild.
      items[i]->deleteLater();  // the item may be the one whose command rebuilds the menu
    }
  }
  const auto addItem = [this](int id, const QString& text) {
    QAction* item = menu_->addAction(text);
    item->setData(id);
    item->setCheckable(true);
    // menu_ is the connection's context, so the connection goes with the menu.
    QObject::connect(item, &QAction::triggered, menu_.get(), [this, id] { command_(id); });
  };
  addItem(kProfileMenuDefault, ToQString(LangText("DEFAULT_PROFILE_NAME")));
  menu_->addSeparator();
  const QString baseName = ToQPath(WorkingFilePath().filename());
  for (int p = 0; p < 3; ++p) addItem(kProfileMenuDefault + 1 + p, baseName);

  // By position: the separator counts.
  const int profile = GetCurrentProfile(link_);
  // Profile 1 gives position 3, item 9002, because the separator sits at position 1; -1 or 3 gives
  // position 0, the default item.
  const qsizetype position = profile >= 0 && profile < 3 ? profile + 2 : 0;
  QAction* checked = menu_->actions().at(position);
  checked->setChecked(true);
  if (profileButton != nullptr) {
    profileButton->SetCaption(checked->text());
    profileButton->SetTooltipText(ToQString(LangText("PROFILE_TIP")) + checked->text());
  }
}

QString CProfileMenu::CheckedText() const {
  if (!menu_) return {};
  for (QAction* item : menu_->actions()) {
    if (item->isChecked()) return item->text();
  }
  return {};
}

}  // namespace raderu
