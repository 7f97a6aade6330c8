/*
 * Moves keyboard focus within a set of widgets that acts as one Tab stop. SetMembers takes focus
 * away from every member and installs this object as their event filter. EnsureUsableEntry then
 * gives Tab focus to a single member, the entry. The filter moves the entry to whichever member
 * gains focus, re-checks the entry when a member is enabled, disabled, hidden or shown, and turns
 * unmodified arrow presses into Move. Move picks the target either by list position or, for
 * kByPosition, through NearestInDirection over the members' geometries.
 */
#include "skin/ArrowGroup.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "skin/FocusMark.h"
#include "skin/ReadingOrder.h"

namespace raderu {

namespace {

// How far `value` lies outside [low, high] (0 inside).
int DistanceOutside(int value, int low, int high) {
  // Example: value 50 with [80, 100] gives 30; value 90 gives 0.
  return value < low ? low - value : value > high ? value - high : 0;
}

}  // namespace

int NearestInDirection(const std::vector<QRect>& areas, int from, ArrowDirection direction) {
  // An out-of-range start has no neighbours; only centres and edges are compared, so areas of any
  // size work.
  if (from < 0 || from >= static_cast<int>(areas.size())) return -1;
  const QRect& start = areas[static_cast<size_t>(from)];
  const QPoint s = start.center();
  const bool horizontal = direction == ArrowDirection::kLeft || direction == ArrowDirection::kRight;
  int best = -1;
  long long bestScore = std::numeric_limits<long long>::max();
  for (int i = 0; i < static_cast<int>(areas.size()); ++i) {
    if (i == from) continue;
    const QRect& area = areas[static_cast<size_t>(i)];
    const QPoint c = area.center();
    int along = 0;
    switch (direction) {
      case ArrowDirection::kLeft:
        along = s.x() - c.x();
        break;
      case ArrowDirection::kRight:
        along = c.x() - s.x();
        break;
      case ArrowDirection::kUp:
        along = s.y() - c.y();
        break;
      case ArrowDirection::kDown:
        along = c.y() - s.y();
        break;
    }
    // Keys level with the start or behind it are skipped, so a key in the same column never
    // answers Left or Right.
    if (along <= 0) continue;
    // Across: how far the key lies beside the line the arrow points along (0 when the line
    // crosses it), then, between keys the line crosses, how far their middles are apart.
    const int gap = horizontal ? DistanceOutside(s.y(), area.top(), area.bottom())
                               : DistanceOutside(s.x(), area.left(), area.right());
    const int middles = horizontal ? std::abs(c.y() - s.y()) : std::abs(c.x() - s.x());
    // A key the line crosses always wins over one beside it.
    const long long beside = gap > 0 ? 1LL << 40 : 0;
    // Along is weighted four, the gap eight and the middles' offset one. From centre (100,50), a
    // key centred (160,50) spanning y 40-60 scores 4*60 = 240. A key centred (130,90) spanning y
    // 80-100 has a gap of 30 and gets 2^40 added, so it loses although it is nearer.
    const long long score = beside + 4LL * (along + 2LL * gap) + middles;
    // Strict less-than keeps the earliest area when scores are equal.
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

ArrowGroup::ArrowGroup(Kind kind, QObject* parent) : QObject(parent), kind_(kind) {}

void ArrowGroup::SetMembers(const std::vector<QWidget*>& members) {
  // A QPointer goes null if its member is destroyed, which Usable and HasFocus check for.
  members_.assign(members.begin(), members.end());
  for (QWidget* member : members) {
    member->installEventFilter(this);
    member->setFocusPolicy(Qt::NoFocus);
  }
  // Cleared first so that SetEntry cannot skip a previous entry that is still a member, which the
  // loop above has just set to NoFocus.
  entry_ = nullptr;
  EnsureUsableEntry();
}

bool ArrowGroup::Usable(const QWidget* member) {
  return member != nullptr && member->isEnabled() && !member->isHidden();
}

void ArrowGroup::SetEntry(QWidget* member) {
  if (member == nullptr || member == entry_) return;
  if (std::find(members_.begin(), members_.end(), member) == members_.end()) return;
  // Only one member holds TabFocus at a time, which makes the whole group a single Tab stop.
  if (entry_) entry_->setFocusPolicy(Qt::NoFocus);
  entry_ = member;
  entry_->setFocusPolicy(Qt::TabFocus);
}

bool ArrowGroup::HasFocus() const {
  return std::any_of(members_.begin(), members_.end(),
                     [](const QPointer<QWidget>& m) { return m && m->hasFocus(); });
}

// An entry that is switched off or hidden (F1-F4 give way to D1-D6) hands the Tab stop to the
// first member that can take it, so the group never drops out of the chain.
void ArrowGroup::EnsureUsableEntry() {
  if (Usable(entry_)) return;
  std::vector<QWidget*> usable;
  std::vector<QRect> areas;
  for (const QPointer<QWidget>& member : members_) {
    if (!Usable(member)) continue;
    usable.push_back(member);
    areas.push_back(member->geometry());
  }
  const std::vector<int> order = ReadingOrder(areas);
  if (!order.empty()) SetEntry(usable[static_cast<size_t>(order.front())]);
}

bool ArrowGroup::eventFilter(QObject* watched, QEvent* event) {
  auto* member = qobject_cast<QWidget*>(watched);
  if (member == nullptr) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      SetEntry(member);
      break;
    case QEvent::EnabledChange:
    case QEvent::HideToParent:
    case QEvent::ShowToParent:
      EnsureUsableEntry();
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Arrows held with Ctrl, Alt or Shift reach the member unchanged.
      if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) break;
      switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
          Move(*member, key->key());
          return true;  // at the group's edge the focus stays where it is
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  return false;
}

bool ArrowGroup::Move(QWidget& from, int key) {
  std::vector<QWidget*> usable;
  std::vector<QRect> areas;
  int start = -1;
  for (const QPointer<QWidget>& member : members_) {
    if (!Usable(member)) continue;
    // start indexes the usable list, not members_, so both kinds skip disabled and hidden members.
    if (member == &from) start = static_cast<int>(usable.size());
    usable.push_back(member);
    areas.push_back(member->geometry());
  }
  if (start < 0) return false;
  int target = -1;
  if (kind_ == Kind::kInLine) {
    const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
    target = back ? start - 1 : start + 1;
    // There is no wrap-around: Left on the first usable member and Right on the last find no
    // target.
    if (target < 0 || target >= static_cast<int>(usable.size())) target = -1;
  } else {
    const ArrowDirection direction = key == Qt::Key_Left    ? ArrowDirection::kLeft
                                     : key == Qt::Key_Right ? ArrowDirection::kRight
                                     : key == Qt::Key_Up    ? ArrowDirection::kUp
                                                            : ArrowDirection::kDown;
    target = NearestInDirection(areas, start, direction);
  }
  if (target < 0) return false;
  QWidget* next = usable[static_cast<size_t>(target)];
  NoteKeyboardFocusMove(*next);
  next->setFocus(Qt::OtherFocusReason);
  return true;
}

}  // namespace raderu
