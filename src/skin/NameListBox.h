#pragma once
// An editable list box whose edit field holds the name of the chosen entry: what the user types
// there renames that entry (the owner stores the name), and the box never chooses another
// entry by itself. Qt's editable combo box would complete the typed text with another
// entry's name and, on Return or when the focus leaves, choose the first entry whose name
// matches the text; neither happens here. Entries may share a name.
#include <QComboBox>

namespace raderu {

class NameListBox : public QComboBox {
  Q_OBJECT

 public:
  explicit NameListBox(QWidget* parent = nullptr);

  // Gives entry `index` the name `name`. For the chosen entry the edit field keeps the text,
  // cursor and selection the user left in it.
  void SetEntryName(int index, const QString& name);

 signals:
  // The user changed the text of the edit field (the program's own changes are not reported).
  void nameEdited(const QString& text);
};

}  // namespace raderu
