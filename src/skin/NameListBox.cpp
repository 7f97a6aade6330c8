#include "skin/NameListBox.h"

#include <QLineEdit>

namespace raderu {

NameListBox::NameListBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setDuplicatesEnabled(true);
  // The inline completion selects the rest of another entry's name behind the cursor: the
  // next key replaces it, and the field shows a name that is not the one stored.
  setCompleter(nullptr);
  QLineEdit* edit = lineEdit();
  // Return and the end of editing make the combo box look for an entry named like the text
  // and choose it; choosing is the user's, from the list.
  disconnect(edit, SIGNAL(returnPressed()), this, nullptr);
  disconnect(edit, SIGNAL(editingFinished()), this, nullptr);
  connect(edit, &QLineEdit::textEdited, this, &NameListBox::nameEdited);
}

void NameListBox::SetEntryName(int index, const QString& name) {
  if (index < 0 || index >= count()) return;
  QLineEdit* edit = lineEdit();
  if (index != currentIndex()) {
    setItemText(index, name);
    return;
  }
  // The combo box writes the chosen entry's text into the field, which puts the cursor at
  // the end.
  const QString typed = edit->text();
  const int cursor = edit->cursorPosition();
  const int selectionStart = edit->selectionStart();
  const int selectionLength = edit->selectedText().size();
  setItemText(index, name);
  if (edit->text() != typed) edit->setText(typed);
  if (selectionStart >= 0 && selectionLength > 0) {
    // The cursor stays at the end of the selection where it was.
    const bool cursorAtStart = cursor == selectionStart;
    edit->setSelection(cursorAtStart ? selectionStart + selectionLength : selectionStart,
                       cursorAtStart ? -selectionLength : selectionLength);
  } else {
    edit->setCursorPosition(cursor);
  }
}

}  // namespace raderu
