#pragma once
// The main window's profile switching by the application in front: the focus watch of the
// desktop, the settle timer and the rules kept in the settings, around the AutoSwitcher's
// decisions. The rules are read again when the settings file changes (a watch of the file
// and its folder: radeructl's change takes effect at once, nothing is polled).
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/AutoSwitcher.h"
#include "platform/FileStamp.h"

namespace raderu {

class FocusWatch;

// What the window answers for the switcher (on the window's thread).
struct AutoSwitchWindowCalls {
  std::function<bool()> attached;
  std::function<std::optional<int>()> currentProfile;
  std::function<bool()> editsUnapplied;
  std::function<void(int)> switchTo;  // queues the switch on the keyboard worker
};

class AutoSwitchLink : public QObject, private SettleTimer, private AutoSwitchKeyboard {
  Q_OBJECT

 public:
  explicit AutoSwitchLink(AutoSwitchWindowCalls window, QObject* parent = nullptr);
  // With a watch of the caller's (tests: a desktop that tells without a display).
  AutoSwitchLink(AutoSwitchWindowCalls window, std::unique_ptr<FocusWatch> focus,
                 QObject* parent = nullptr);
  ~AutoSwitchLink() override;

  // This desktop tells which application is in front (see MakeFocusWatch).
  bool Available() const;
  // The applications with windows open now, for choosing one in the dialog.
  std::vector<std::string> OpenApplications() const;
  // Reads the rules and starts watching the focus and the settings.
  void Start();
  // The editors' unapplied changes ended (applied or cancelled).
  void EditsEnded() { switcher_.EditsEnded(); }
  // For tests and the diagnostic log: decisions go through here as the watch sees them.
  void FocusChanged(const FocusedApp& app);
  AutoSwitcher& Switcher() { return switcher_; }
  // The settle timer runs: a focus change waits to be decided.
  bool Settling() const { return settle_.isActive(); }

 private:
  void Start(int ms) override;
  void Stop() override;
  bool Attached() const override { return window_.attached(); }
  std::optional<int> CurrentProfile() const override { return window_.currentProfile(); }
  bool EditsUnapplied() const override { return window_.editsUnapplied(); }
  void Switch(int profile) override;
  void ReloadSettings();
  void WatchSettingsFile();

  AutoSwitchWindowCalls window_;
  AutoSwitcher switcher_;
  QTimer settle_;
  std::unique_ptr<FocusWatch> focus_;
  QFileSystemWatcher settingsWatch_;
  std::chrono::steady_clock::time_point focusTime_{};
  bool settingsRead_ = false;
  std::optional<FileStamp> settingsStamp_;  // of the settings file last read
};

}  // namespace raderu
