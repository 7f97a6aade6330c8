#pragma once
// A group of controls that is one stop of the Tab chain, inside which the arrow keys move the
// focus: the on-screen keyboard (to the nearest key in the arrow's direction), and one-of-many
// rows such as the report rates and the profiles (to the previous or next one). Only the
// group's entry takes the focus by Tab: the member that had it last, or the one the owner
// names (the chosen one of a one-of-many row). Arrows only move the focus; Space or Enter acts.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class QWidget;

namespace raderu {

enum class ArrowDirection { kLeft, kRight, kUp, kDown };

// The area nearest to areas[from] in `direction`: its centre must lie beyond the middle of
// areas[from] that way. An area that the line the arrow points along (from the middle of
// areas[from]) crosses wins over any beside it, so Right stays in its row and Down goes to the
// key right below the middle; among the others distance along the direction counts once and
// distance beside the line twice. -1 when no area lies that way.
int NearestInDirection(const std::vector<QRect>& areas, int from, ArrowDirection direction);

class ArrowGroup : public QObject {
  Q_OBJECT

 public:
  enum class Kind {
    kByPosition,  // the arrows go to the nearest member in their direction
    kInLine,      // Left and Up go to the previous member, Right and Down to the next
  };

  ArrowGroup(Kind kind, QObject* parent);

  // The members, in reading order for kInLine. The first usable one in reading order is the
  // entry.
  void SetMembers(const std::vector<QWidget*>& members);
  // Tab lands on `member` from now on (ignored when it is no member).
  void SetEntry(QWidget* member);
  QWidget* Entry() const { return entry_; }
  bool HasFocus() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Move(QWidget& from, int key);
  void EnsureUsableEntry();
  static bool Usable(const QWidget* member);

  Kind kind_;
  std::vector<QPointer<QWidget>> members_;
  QPointer<QWidget> entry_;
};

}  // namespace raderu
