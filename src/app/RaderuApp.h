#pragma once
// The application object: the process from its first instruction to its end.
#include <QApplication>

namespace raderu {

class CRaderuApp {
 public:
  CRaderuApp(int& argc, char** argv);

  // The start-up sequence, the modal run of the main window and the end of the process.
  // Returns the process's exit code (0, also for every silent end of the start).
  int InitInstance();

 private:
  QApplication app_;
};

}  // namespace raderu
