#pragma once
// The main window's Caps Lock, Num Lock and Scroll Lock indicators (controls 1125, 1126,
// 1127): disabled picture buttons drawn from the normal picture, with the over picture while
// their lock is on. While the window is visible (and not minimised) they follow the desktop's
// lock states from a LockLedSource: on each change the source reports (X11), or read every
// 100 ms from a source that reports nothing (the kernel's LED devices). While the window is
// hidden nothing runs.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>

#include "platform/LockLeds.h"
#include "skin/IniFile.h"
#include "skin/SkinPictures.h"
#include "skin/SkinSurface.h"

class QWidget;

namespace raderu {

class CPngButton;

inline constexpr int kCapsIndicatorId = 1125;
inline constexpr int kNumIndicatorId = 1126;
inline constexpr int kScrollIndicatorId = 1127;
inline constexpr int kLockPollMs = 100;

class CLockIndicators : public QObject {
  Q_OBJECT

 public:
  // Places the three indicators on `window` by "LOCK_CAPS", "LOCK_NUM" and "LOCK_SCROLL".
  // Without a source the indicators keep the normal picture.
  // The source must outlive the indicators. The buttons are the window's children; the
  // object itself belongs to its creator.
  CLockIndicators(QWidget& window, const CIniFile& skin, const ButtonSurfaces& first,
                  LockLedSource* source);
  ~CLockIndicators() override;

  CPngButton* Indicator(int controlId) const;
  std::vector<std::pair<int, CPngButton*>> Controls() const;

  // Each indicator in its look for the state.
  void ShowLockStates(const LockLedStates& states);
  const LockLedStates& ShownStates() const { return shown_; }
  // The indicators follow the source (the window is visible and not minimised).
  bool Following() const { return following_; }
  // They read it on a timer (a source that reports no changes).
  bool Polling() const { return timer_.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Poll();
  void OnLocksChanged();
  void FollowWindow();
  void ShowLock(CPngButton& indicator, bool on);

  QWidget& window_;
  ButtonSurfaces pictures_;
  LockLedSource* source_;
  std::array<QPointer<CPngButton>, 3> indicators_{};  // Caps, Num, Scroll
  LockLedStates shown_;
  bool watching_ = false;  // the source reports its changes
  bool following_ = false;
  QTimer timer_;
};

}  // namespace raderu
