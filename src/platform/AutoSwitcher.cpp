/*
 * Holds the latest focus change until the single-shot timer reports it settled, then picks the
 * profile and switches the keyboard at most once. If the editors hold unapplied changes, the
 * choice is parked until they end.
 */
#include "platform/AutoSwitcher.h"

#include <utility>

namespace raderu {

AutoSwitcher::AutoSwitcher(SettleTimer& timer, AutoSwitchKeyboard& keyboard)
    : timer_(timer), keyboard_(keyboard) {}

void AutoSwitcher::SetSettings(AutoSwitchSettings settings) {
  settings_ = std::move(settings);
  if (!settings_.enabled) {
    timer_.Stop();
    pending_.reset();
    waitingForEdits_ = false;
  }
}

void AutoSwitcher::FocusChanged(FocusedApp app) {
  if (!settings_.enabled) return;
  // The focus moved on: what waited for the editors was for the window before.
  waitingForEdits_ = false;
  pending_ = std::move(app);
  timer_.Start(kSettleMs);
}

void AutoSwitcher::Settled() {
  if (pending_ && !waitingForEdits_) Decide();
}

void AutoSwitcher::EditsEnded() {
  if (waitingForEdits_ && !keyboard_.EditsUnapplied()) {
    waitingForEdits_ = false;
    Decide();
  }
}

void AutoSwitcher::Decide() {
  const FocusedApp app = *pending_;
  const std::optional<int> profile =
      app.ownWindow ? std::nullopt : AutoSwitchProfileFor(settings_, app.ids);
  if (!profile || !keyboard_.Attached()) {
    pending_.reset();
    return;
  }
  // Checked only once a profile is known, so only a switch that would otherwise happen waits. A
  // new focus change clears the wait and restarts the timer.
  if (keyboard_.EditsUnapplied()) {
    waitingForEdits_ = true;  // pending_ stays for EditsEnded
    return;
  }
  pending_.reset();
  // An unknown current profile never equals a chosen one, so the switch is sent.
  if (keyboard_.CurrentProfile() == profile) return;
  keyboard_.Switch(*profile);
}

}  // namespace raderu
