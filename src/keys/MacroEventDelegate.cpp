/*
 * Provides the in-place editors of the macro event table: a drop-down of all key choices for the
 * key column (each item carries its list position as data), a two-item drop-down for the action
 * column, and a length-limited text edit for any other column. setEditorData fills an editor from
 * the model's row, and setModelData writes key or action changes through SetEvent and reports
 * them. Delay text is handed unparsed to the delayCommitted callback instead of being written
 * here. The editor created last is remembered, so FinishEdit can commit and close it from outside
 * the view.
 */
#include "keys/MacroEventDelegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "keycodes/KeyCatalogue.h"
#include "keycodes/KeyNames.h"
#include "keys/MacroEventModel.h"
#include "platform/qt/QtText.h"

namespace raderu {
namespace {

constexpr int kDelayTextLimit = 100;

}  // namespace

MacroEventDelegate::MacroEventDelegate(Callbacks callbacks, QObject* parent)
    : QStyledItemDelegate(parent), callbacks_(std::move(callbacks)) {}

QWidget* MacroEventDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
  QWidget* editor = nullptr;
  switch (index.column()) {
    case MacroEventModel::kKeyColumn: {
      auto* list = new QComboBox(parent);
      for (uint16_t p = 0; p < kKeyChoiceCount; ++p) {
        list->addItem(ToQString(NameAtListPosition(p)), p);
      }
      editor = list;
      break;
    }
    case MacroEventModel::kActionColumn: {
      auto* list = new QComboBox(parent);
      list->addItem(MacroEventModel::ActionText(0));
      list->addItem(MacroEventModel::ActionText(1));
      editor = list;
      break;
    }
    default: {
      // The callback runs before the text edit exists, as soon as a delay cell starts editing.
      if (callbacks_.delayEditOpens) callbacks_.delayEditOpens();
      auto* edit = new QLineEdit(parent);
      edit->setMaxLength(kDelayTextLimit);
      editor = edit;
      break;
    }
  }
  // editor_ is mutable because Qt declares createEditor const; each new editor replaces the
  // previous one.
  editor_ = editor;
  return editor;
}

void MacroEventDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const auto* model = qobject_cast<const MacroEventModel*>(index.model());
  // Indexes past the model's rows, or a model of another type, leave the editor untouched.
  if (model == nullptr || static_cast<size_t>(index.row()) >= model->Rows().size()) return;
  const MacroEvent& e = model->Rows()[static_cast<size_t>(index.row())];
  if (auto* list = qobject_cast<QComboBox*>(editor)) {
    if (index.column() == MacroEventModel::kKeyColumn) {
      const uint16_t p = ListPositionOf(e.keyId);
      // A key with no list position shows as no selection (index -1).
      list->setCurrentIndex(p < kKeyChoiceCount ? p : -1);
    } else {
      // Any action other than 1 is shown as the first entry.
      list->setCurrentIndex(e.action == 1 ? 1 : 0);
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(QString::number(e.delayMs));
    edit->selectAll();
  }
}

void MacroEventDelegate::setModelData(QWidget* editor, QAbstractItemModel* itemModel,
                                      const QModelIndex& index) const {
  auto* model = qobject_cast<MacroEventModel*>(itemModel);
  if (model == nullptr || static_cast<size_t>(index.row()) >= model->Rows().size()) return;
  MacroEvent e = model->Rows()[static_cast<size_t>(index.row())];
  if (auto* list = qobject_cast<QComboBox*>(editor)) {
    const int choice = list->currentIndex();
    if (index.column() == MacroEventModel::kKeyColumn) {
      const KeyId key = choice >= 0 && choice < kKeyChoiceCount
                            ? KeyAtListPosition(static_cast<uint16_t>(choice))
                            : KeyId{0};
      // An invalid choice (key 0) or an unchanged key returns without calling SetEvent or the
      // callback.
      if (key == 0 || key == e.keyId) return;
      e.keyId = key;
    } else {
      const uint16_t action = choice == 1 ? 1 : 0;
      // A cleared choice or an unchanged action likewise leaves the model and the callback alone.
      if (choice < 0 || action == e.action) return;
      e.action = action;
    }
    model->SetEvent(index.row(), e);
    if (callbacks_.changed) callbacks_.changed(index.row(), index.column());
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    // The text is passed on raw; parsing it and storing the delay are left to the callback.
    if (callbacks_.delayCommitted) callbacks_.delayCommitted(index.row(), edit->text());
  }
}

void MacroEventDelegate::FinishEdit() {
  QWidget* editor = editor_.data();
  if (editor == nullptr) return;
  // The pointer is cleared before the signals are emitted, so a FinishEdit reached while they run
  // finds no editor and returns.
  editor_.clear();
  // commitData makes the view call setModelData for this editor before closeEditor closes it
  // without moving to another cell.
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

}  // namespace raderu
