#pragma once
// The application object: the process from its first instruction to its end.
#include <QApplication>

namespace raderu {

class CRaderuApp {
 public:
  // "/Kill" with an instance running: it is told to end, and true says that this process
  // ends too. Before the application object exists, so it needs no display.
  static bool EndRunningInstance(int& argc, char** argv);

  CRaderuApp(int& argc, char** argv);

  // The start-up sequence, the modal run of the main window and the end of the process.
  // Returns the process's exit code (0, also for every silent end of the start).
  int InitInstance();

 private:
  QApplication app_;
};

}  // namespace raderu
