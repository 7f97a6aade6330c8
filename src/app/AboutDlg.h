#pragma once
// The about box: one modeless instance at a time, made on request. It shows the program's
// web address as a link and takes its texts from the language file.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace raderu {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kResourceId = 100;

  // `openHelp` answers the help request (F1) as the main window's help button does.
  CAboutDlg(const QString& linkAddress, std::function<void()> openHelp);

  // Shows itself with its link and texts.
  void Start();
  // The language message: title, the two labels and the OK button.
  void OnLanguage();

  QLabel* Link() const { return link_; }
  QLabel* Introduction() const { return introduction_; }
  QLabel* Copyright() const { return copyright_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString linkAddress_;
  std::function<void()> openHelp_;
  QLabel* link_;          // 1124
  QLabel* introduction_;  // 1206
  QLabel* copyright_;     // 1205
  QPushButton* ok_;       // 1
};

}  // namespace raderu
