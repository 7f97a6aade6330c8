#pragma once
// The event list of the macro panel: one row per macro event, columns key, action and the
// delay (the pause that follows the event).
#include <QAbstractTableModel>
#include <vector>

#include "macros/Macro.h"

namespace raderu {

class MacroEventModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kKeyColumn = 0, kActionColumn = 1, kDelayColumn = 2, kColumnCount = 3 };

  explicit MacroEventModel(QObject* parent = nullptr);

  const std::vector<MacroEvent>& Rows() const { return rows_; }
  // Replaces every row (each event shows its own delay).
  void SetRows(const MacroEvent* events, int count);
  void Clear();
  // InsertEventRow on the rows; the new row, or -1 when the list is full.
  int Insert(const MacroEvent& event, int afterRow);
  void Remove(int row);
  // MoveEventRow; the row it now has.
  int Move(int from, int to);
  void SetEvent(int row, const MacroEvent& event);
  // Language texts; columns 0 and 1 are drawn in the grey text colour.
  void SetColumnTitles(const QString& key, const QString& action, const QString& delay);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  static QString ActionText(uint16_t action);

 private:
  std::vector<MacroEvent> rows_;
  QString titles_[kColumnCount];
};

}  // namespace raderu
