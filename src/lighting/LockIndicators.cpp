/*
 * Builds three disabled skin buttons that show the Caps, Num and Scroll lock states and keeps them
 * current. With a source, it asks to be told of changes and filters the window's show, hide and
 * state events. While the window is visible, it reads the source on each report, or on the timer
 * when WatchChanges returned false. Without a source, the buttons keep the state set at
 * construction. A read repaints only when the states differ from the ones last shown.
 */
#include "lighting/LockIndicators.h"

#include <QEvent>
#include <QWidget>

#include "skin/ControlId.h"
#include "skin/PngButton.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

struct IndicatorInfo {
  int controlId;
  std::u16string_view layoutKey;
  const char* caption;  // the indicator's caption in the window's resource
};
// The order matches the on[] array built in ShowLockStates: caps, num, scroll.
constexpr std::array<IndicatorInfo, 3> kIndicators{{
    {kCapsIndicatorId, u"LOCK_CAPS", "Caps"},
    {kNumIndicatorId, u"LOCK_NUM", "Num"},
    {kScrollIndicatorId, u"LOCK_SCROLL", "Scroll"},
}};

}  // namespace

CLockIndicators::CLockIndicators(QWidget& window, const CIniFile& skin, const ButtonSurfaces& first,
                                 LockLedSource* source)
    : window_(window), pictures_(first), source_(source) {
  for (size_t i = 0; i < kIndicators.size(); ++i) {
    auto* indicator = new CPngButton(&window);
    SetControlId(indicator, kIndicators[i].controlId);
    const SkinSurface& n = pictures_.normal;
    PlaceSkinButton(*indicator, skin, u"BUTTONINFO", kIndicators[i].layoutKey, n, n, n, n,
                    pictures_.over);
    indicator->setEnabled(false);
    indicator->setAccessibleName(QString::fromLatin1(kIndicators[i].caption));
    indicators_[i] = indicator;
  }
  // Shows a value-initialised state before anything has been read.
  ShowLockStates({});
  timer_.setInterval(kLockPollMs);
  connect(&timer_, &QTimer::timeout, this, &CLockIndicators::Poll);
  if (source_ != nullptr) {
    // The QPointer drops a report that arrives after this object is gone.
    watching_ = source_->WatchChanges([self = QPointer<CLockIndicators>(this)] {
      if (self != nullptr) self->OnLocksChanged();
    });
    window.installEventFilter(this);
    FollowWindow();
  }
}

CLockIndicators::~CLockIndicators() {
  // Only a watch that was accepted is replaced with an empty callback.
  if (watching_) source_->WatchChanges({});
}

CPngButton* CLockIndicators::Indicator(int controlId) const {
  for (size_t i = 0; i < kIndicators.size(); ++i) {
    if (kIndicators[i].controlId == controlId) return indicators_[i];
  }
  return nullptr;
}

std::vector<std::pair<int, CPngButton*>> CLockIndicators::Controls() const {
  std::vector<std::pair<int, CPngButton*>> controls;
  for (size_t i = 0; i < kIndicators.size(); ++i) {
    if (indicators_[i] != nullptr) controls.emplace_back(kIndicators[i].controlId, indicators_[i]);
  }
  return controls;
}

void CLockIndicators::ShowLockStates(const LockLedStates& states) {
  // Kept so that Poll can skip repainting when nothing changed.
  shown_ = states;
  const std::array<bool, 3> on{states.caps, states.num, states.scroll};
  for (size_t i = 0; i < indicators_.size(); ++i) {
    if (indicators_[i] != nullptr) ShowLock(*indicators_[i], on[i]);
  }
}

// An indicator is a disabled button, and a disabled button shows its disabled picture
// whatever its chosen state: a lit lock therefore takes the over picture for every state.
void CLockIndicators::ShowLock(CPngButton& indicator, bool on) {
  const SkinSurface& shown = on ? pictures_.over : pictures_.normal;
  indicator.SetPictures(shown, shown, shown, shown, pictures_.over);
  indicator.SetChosen(on);
  indicator.setAccessibleDescription(on ? QStringLiteral("on") : QStringLiteral("off"));
}

// Reached only with a source: the timer and OnLocksChanged run only after FollowWindow, which is
// called only when a source is given.
void CLockIndicators::Poll() {
  const LockLedStates states = source_->ReadLockLeds();
  if (!(states == shown_)) ShowLockStates(states);
}

void CLockIndicators::OnLocksChanged() {
  // A report that arrives while the window is hidden is dropped; the Poll made when the window
  // shows again catches up.
  if (following_) Poll();
}

// Reads the source only while the window can be seen: once when it appears, then on each
// reported change or on the timer.
void CLockIndicators::FollowWindow() {
  const bool visible = window_.isVisible() && !window_.isMinimized();
  // Repeated Show events with no change in visibility neither re-read the source nor restart the
  // timer.
  if (visible == following_) return;
  following_ = visible;
  if (visible) {
    Poll();
    if (!watching_) timer_.start();
  } else {
    timer_.stop();
  }
}

bool CLockIndicators::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::WindowStateChange:
        FollowWindow();
        break;
      default:
        break;
    }
  }
  // The event is passed on, not consumed, so the window still handles it.
  return QObject::eventFilter(watched, event);
}

}  // namespace raderu
