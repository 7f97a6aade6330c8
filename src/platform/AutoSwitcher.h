#pragma once
// When the application in front changes, decides whether the keyboard switches to the
// profile its rule (or the fallback) gives: once the focus has been still for a settle time
// (Alt+Tab through windows writes nothing on the way), at most one switch per focus change,
// none when the profile already matches, none while this program's own windows are in front
// or no keyboard is attached. While the key or lighting editors hold unapplied changes the
// switch waits, and is made when they are applied or cancelled (unless the focus moved on).
// Driven by events only: one single-shot timer, no polling.
#include <optional>
#include <string>
#include <vector>

#include "platform/AutoSwitchRules.h"

namespace raderu {

struct FocusedApp {
  std::vector<std::string> ids;  // WM_CLASS instance and class, or the Wayland app id
  bool ownWindow = false;        // one of this program's windows
};

// A single-shot timer: Start (re)starts it, and when it runs out the owner calls Settled().
class SettleTimer {
 public:
  virtual ~SettleTimer() = default;
  virtual void Start(int ms) = 0;
  virtual void Stop() = 0;
};

// The keyboard side, as the window sees it.
class AutoSwitchKeyboard {
 public:
  virtual ~AutoSwitchKeyboard() = default;
  virtual bool Attached() const = 0;
  // The profile the keyboard last reported (0-2); nothing when not known.
  virtual std::optional<int> CurrentProfile() const = 0;
  virtual bool EditsUnapplied() const = 0;
  // Makes `profile` the keyboard's active one (on the keyboard worker).
  virtual void Switch(int profile) = 0;
};

class AutoSwitcher {
 public:
  // Long enough for Alt+Tab to pass over a window, short enough that the switch is sent
  // well within 300 ms of the focus change.
  static constexpr int kSettleMs = 120;

  AutoSwitcher(SettleTimer& timer, AutoSwitchKeyboard& keyboard);

  // New rules take effect at the next focus change; switched off, a waiting switch is dropped.
  void SetSettings(AutoSwitchSettings settings);
  const AutoSwitchSettings& Settings() const { return settings_; }

  void FocusChanged(FocusedApp app);
  // The settle timer ran out.
  void Settled();
  // The editors' unapplied changes were applied or cancelled.
  void EditsEnded();
  // A switch waits for the editors.
  bool Waiting() const { return waitingForEdits_; }

 private:
  void Decide();

  SettleTimer& timer_;
  AutoSwitchKeyboard& keyboard_;
  AutoSwitchSettings settings_;
  std::optional<FocusedApp> pending_;  // a focus change not decided yet
  bool waitingForEdits_ = false;
};

}  // namespace raderu
