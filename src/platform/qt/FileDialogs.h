#pragma once
// The common open and save file dialogs, described as the program has always described
// them (default extension, initial name, a filter in the "text|pattern|...||" form) and
// shown with QFileDialog. Windows ask a FileChooser, which tests replace with a fake.
#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

namespace raderu {

struct FileDialogRequest {
  enum class Kind { kOpen, kSave };
  Kind kind = Kind::kOpen;
  QString defaultExtension;  // added to a chosen name without one ("vkp"); empty: none
  QString initialName;       // a name or a pattern ("*.vkp"), a full path when it has a folder
  QString startFolder;       // empty: the initial name's folder, else the dialog's own choice
  QString filter;            // "(*.vkp)|*.vkp|(*.*)|*.*||"
  bool overwritePrompt = false;
  // The read-only box is always hidden: QFileDialog has none.
};

// The filter in QFileDialog's form: each text followed by its patterns in brackets, which Qt
// reads, unless the text ends with them already: "(*.vkp)|*.vkp|(*.*)|*.*||" gives
// "(*.vkp);;(*.*)", "Pictures|*.jpg;*.bmp||" gives "Pictures (*.jpg *.bmp)".
QString QtNameFilters(const QString& filter);

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The chosen file, or nullopt when the person cancelled.
  virtual std::optional<std::filesystem::path> Choose(QWidget* parent,
                                                      const FileDialogRequest& request) = 0;
};

// The platform's dialogs.
class QtFileChooser final : public FileChooser {
 public:
  std::optional<std::filesystem::path> Choose(QWidget* parent,
                                              const FileDialogRequest& request) override;
};

}  // namespace raderu
