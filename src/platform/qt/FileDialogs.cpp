#include "platform/qt/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/qt/ProgramEnd.h"
#include "platform/qt/QtPath.h"

namespace raderu {

QString QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString tail = QLatin1Char('(') + patterns + QLatin1Char(')');
    // A text that already ends with its patterns in brackets is Qt's form as it stands.
    filters << (parts[i].endsWith(tail) ? parts[i] : parts[i] + QLatin1Char(' ') + tail);
  }
  return filters.join(QStringLiteral(";;"));
}

std::optional<std::filesystem::path> QtFileChooser::Choose(QWidget* parent,
                                                           const FileDialogRequest& request) {
  // Once the program is ending no file is asked for; a dialog open then is closed by the
  // end, and nothing is chosen.
  if (ProgramEndRequested()) return std::nullopt;
  QFileDialog dialog(parent);
  const bool save = request.kind == FileDialogRequest::Kind::kSave;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(QtNameFilters(request.filter).split(QStringLiteral(";;")));
  if (!request.defaultExtension.isEmpty()) dialog.setDefaultSuffix(request.defaultExtension);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  const QFileInfo initial(request.initialName);
  QString folder = request.startFolder;
  if (folder.isEmpty() && request.initialName.contains(QLatin1Char('/'))) {
    folder = initial.absolutePath();
  }
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  // A pattern is the filter the dialog starts with; a name is proposed as it is.
  if (!initial.fileName().contains(QLatin1Char('*'))) dialog.selectFile(initial.fileName());
  if (dialog.exec() != QDialog::Accepted || ProgramEndRequested() ||
      dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return FromQPath(dialog.selectedFiles().constFirst());
}

}  // namespace raderu
