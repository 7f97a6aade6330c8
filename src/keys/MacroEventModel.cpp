/*
 * Keeps the event rows of one macro for a table view: columns key, action (↑ or ↓) and delay in
 * milliseconds. Each change goes through the matching QAbstractTableModel notification, so views
 * stay in step. SetRows and Clear reset everything. Insert and Remove announce a single row. Move
 * resets the whole model. The panel reads the rows back through Rows().
 */
#include "keys/MacroEventModel.h"

#include <QApplication>
#include <QPalette>

#include "keycodes/KeyNames.h"
#include "keys/MacroEditing.h"
#include "platform/qt/QtText.h"

namespace raderu {

MacroEventModel::MacroEventModel(QObject* parent) : QAbstractTableModel(parent) {}

void MacroEventModel::SetRows(const MacroEvent* events, int count) {
  beginResetModel();
  // Action values above 1 are stored as 0, so each row later shows as ↓ or ↑ only.
  rows_.assign(events, events + count);
  for (MacroEvent& e : rows_) {
    if (e.action > 1) e.action = 0;
  }
  endResetModel();
}

void MacroEventModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

int MacroEventModel::Insert(const MacroEvent& event, int afterRow) {
  // Only a row index inside the list counts as a position. Anything else, including -1, appends
  // the event at the end.
  const bool after = afterRow >= 0 && static_cast<size_t>(afterRow) < rows_.size();
  // A full list is refused before any begin/end call, so views see nothing and the caller gets -1.
  if (rows_.size() >= static_cast<size_t>(kMaxMacroEvents)) return -1;
  // Example: with 5 rows, afterRow 2 gives at 3 and afterRow -1 gives at 5. The announced position
  // must be where InsertEventRow puts the row, or views get out of step.
  const int at = after ? afterRow + 1 : static_cast<int>(rows_.size());
  beginInsertRows({}, at, at);
  InsertEventRow(rows_, event, afterRow);
  endInsertRows();
  // Only the preceding row's delay cell is re-read. For at 3 that is row 2.
  if (at > 0) emit dataChanged(index(at - 1, kDelayColumn), index(at - 1, kDelayColumn));
  return at;
}

void MacroEventModel::Remove(int row) {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

int MacroEventModel::Move(int from, int to) {
  if (from < 0 || static_cast<size_t>(from) >= rows_.size()) return -1;
  // Moves are shown as a full reset, so views lose their selection. The caller reselects the
  // returned row.
  beginResetModel();
  const int now = MoveEventRow(rows_, from, to);
  endResetModel();
  return now;
}

void MacroEventModel::SetEvent(int row, const MacroEvent& event) {
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return;
  rows_[static_cast<size_t>(row)] = event;
  // The whole row is re-read, all three columns.
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void MacroEventModel::SetColumnTitles(const QString& key, const QString& action,
                                      const QString& delay) {
  titles_[kKeyColumn] = key;
  titles_[kActionColumn] = action;
  titles_[kDelayColumn] = delay;
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

int MacroEventModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MacroEventModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QString MacroEventModel::ActionText(uint16_t action) {
  // Action 1 gets leading spaces so its arrow is set apart from ↓.
  return action == 1 ? QStringLiteral("  \u2191") : QStringLiteral("\u2193");
}

QVariant MacroEventModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<size_t>(index.row()) >= rows_.size()) return {};
  const MacroEvent& e = rows_[static_cast<size_t>(index.row())];
  // Edit and display share one text, so an editor starts from what the cell shows.
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    switch (index.column()) {
      case kKeyColumn:
        return ToQString(KeyName(e.keyId));
      case kActionColumn:
        return ActionText(e.action);
      case kDelayColumn:
        return QString::number(e.delayMs);
      default:
        return {};
    }
  }
  // Key and action cells take the palette's disabled text colour. Delay cells keep the view's
  // default.
  if (role == Qt::ForegroundRole && index.column() != kDelayColumn) {
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  }
  return {};
}

QVariant MacroEventModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < kColumnCount) {
    return titles_[section];
  }
  // Vertical headers and other roles fall back to the base class.
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags MacroEventModel::flags(const QModelIndex& index) const {
  // Every valid cell is flagged editable. The view's delegate decides what editing does.
  return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

}  // namespace raderu
