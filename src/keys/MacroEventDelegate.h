#pragma once
// In-place editors of the event list: the 111 macro keys and the two actions as drop-down
// lists, the delay as a text edit (at most 100 characters).
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

namespace raderu {

class MacroEventDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> delayEditOpens;              // the recorder stops
    std::function<void(int row, int column)> changed;  // a drop-down list changed the event
    std::function<void(int row, const QString& text)> delayCommitted;
  };

  explicit MacroEventDelegate(Callbacks callbacks, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

  // Commits and closes the editor that is open, if any.
  void FinishEdit();
  QWidget* OpenEditor() const { return editor_.data(); }

 private:
  Callbacks callbacks_;
  mutable QPointer<QWidget> editor_;
};

}  // namespace raderu
