#pragma once
// The key setting dialog in-process against the virtual keyboard: the real skin and language
// files of the build, a real profile store rebuilt from the keyboard, a recording fake of the
// main window's side, and synthetic key events carrying the X11 key codes of the keys.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSettings>
#include <map>
#include <memory>

#include "../profiles/StoreKeyboardFixture.h"
#include "keys/CompositeDialog.h"
#include "keys/CompositeIds.h"
#include "keys/KeyDialogHost.h"
#include "keys/MacroEventModel.h"
#include "keys/MacroPanel.h"
#include "keys/StoreEdits.h"
#include "platform/ExeFolder.h"
#include "skin/PngButton.h"

namespace raderu::test {

// Panel buttons the tests click: G1–G9 and a few main keys (control id → key).
inline const std::map<int, KeyId>& MainButtons() {
  static const std::map<int, KeyId> buttons = {
      {1058, 0x01E}, {1075, 0x030}, {1073, 0x02E}, {1091, 0x137}};
  return buttons;
}
inline constexpr int kGButtons[] = {1000, 1001, 1002, 1003, 1004, 1140, 1141, 1142, 1143};

class FakeDialogHost : public KeyDialogHost {
 public:
  FakeDialogHost(FakeWindow& window, CDeviceLink& link) : window_(window), link_(link) {}

  bool colourView = false;
  int bank = 0;
  QRect buttonRect{100, 100, 40, 40};
  std::vector<int> flipped;
  std::vector<std::pair<int, bool>> openedLooks;
  std::vector<std::pair<int, bool>> chosen;
  std::vector<int> keyTooltips;
  int tooltipRefreshes = 0;

  int RecordIndexOfButton(int controlId) override {
    for (int j = 0; j < 9; ++j) {
      if (kGButtons[j] == controlId) return 256 + j + 9 * bank;
    }
    const auto it = MainButtons().find(controlId);
    return it == MainButtons().end() ? -1 : CatalogueRow(it->second);
  }
  bool ColourView() override { return colourView; }
  void FlipColourMark(int controlId) override { flipped.push_back(controlId); }
  QRect ButtonScreenRect(int) override { return buttonRect; }
  void ShowButtonOpened(int controlId, bool open) override {
    openedLooks.emplace_back(controlId, open);
  }
  void SetButtonChosen(int controlId, bool on) override { chosen.emplace_back(controlId, on); }
  void RefreshTooltips() override { ++tooltipRefreshes; }
  void RefreshKeyTooltip(int recordIndex) override { keyTooltips.push_back(recordIndex); }
  void SetModified(bool on) override { window_.SetModified(on); }
  int CurrentProfile() override { return link_.Values().currentProfile; }
  uint32_t MacroSpace() override { return link_.Values().macroSpace; }
  UserPrompts& Prompts() override { return window_; }

 private:
  FakeWindow& window_;
  CDeviceLink& link_;
};

// X11 key codes (evdev code + 8) of the keys the tests press.
namespace x11 {
inline constexpr uint32_t kA = 30 + 8, kB = 48 + 8, kEnter = 28 + 8, kEscape = 1 + 8, kTab = 15 + 8,
                          kPrint = 99 + 8, kVolumeUp = 115 + 8, kLeftSuper = 125 + 8;
}

class KeyDialogTest : public StoreKeyboardTest {
 protected:
  void SetUp() override {
    StoreKeyboardTest::SetUp();
    // The build's language file: the texts the dialog shows.
    std::filesystem::copy_file(ExecutableFolder() / "Lang0409.ini",
                               Paths().exeFolder / "Lang0409.ini",
                               std::filesystem::copy_options::overwrite_existing);
    settings = std::make_unique<QSettings>(QString::fromStdString((dir / "app.ini").string()),
                                           QSettings::IniFormat);
    Start();
    dialog = std::make_unique<Raderu_DlgComposite>(Raderu_DlgComposite::Links{
        ExecutableFolder() / "Skins" / "Composite.ini", ExecutableFolder() / "Skins", edits, host,
        settings.get(), nullptr});
  }
  void TearDown() override {
    if (dialog) dialog->CloseIfOpen();
    dialog.reset();
    StoreKeyboardTest::TearDown();
  }

  // Opens the dialog for a panel button as the panel does, without the modal run.
  void Open(int controlId) {
    ASSERT_EQ(dialog->PrepareForKey(controlId), 1);
    dialog->show();
  }

  // A key event as X11 delivers it: the key code as native scan code and the server time.
  bool SendKey(QEvent::Type type, uint32_t keycode, uint32_t stamp = 0, bool autoRepeat = false,
               QObject* target = nullptr) {
    QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, keycode, 0, 0, QString(), autoRepeat);
    event.setTimestamp(stamp);
    event.setAccepted(false);
    QCoreApplication::sendEvent(target != nullptr ? target : dialog.get(), &event);
    return event.isAccepted();
  }
  // The same with the key Qt reads from the layout, so that the widgets act on it (Tab moves
  // the focus, Enter and Escape reach the dialog); sent to `target`.
  bool SendQtKey(QEvent::Type type, uint32_t keycode, Qt::Key key, QObject* target,
                 bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, keycode, 0, 0, QString(), autoRepeat);
    event.setAccepted(false);
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
  }
  void Tap(uint32_t keycode, uint32_t stamp = 0) {
    SendKey(QEvent::KeyPress, keycode, stamp);
    SendKey(QEvent::KeyRelease, keycode, stamp + 1);
  }

  KeyAssignment Record(int recordIndex) {
    std::lock_guard lock(StoreLock());
    return store.Block(link.Values().currentProfile)[recordIndex];
  }
  void SetRecord(int recordIndex, KeyAssignment record) {
    std::lock_guard lock(StoreLock());
    store.Block(link.Values().currentProfile)[recordIndex] = record;
  }
  template <class T>
  T* Control(int id) {
    return dialog->ControlAs<T>(id);
  }
  void Click(int id) {
    auto* button = dialog->ControlAs<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
  }

  FakeDialogHost host{window, link};
  StoreEdits edits{store};
  std::unique_ptr<QSettings> settings;
  std::unique_ptr<Raderu_DlgComposite> dialog;
};

}  // namespace raderu::test
