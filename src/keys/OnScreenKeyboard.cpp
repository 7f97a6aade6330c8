/*
 * Launches an on-screen keyboard program detached, and keeps its process id in a file-level
 * variable so that a later call reports kAlreadyRunning while that process still lives.
 */
#include "keys/OnScreenKeyboard.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <filesystem>

namespace raderu {
namespace {

qint64 startedProcess = 0;

bool StillRuns(qint64 pid) {
#ifdef Q_OS_LINUX
  // On Linux a live process has a /proc entry. On other systems any remembered positive pid counts
  // as still running.
  return pid > 0 && std::filesystem::exists("/proc/" + std::to_string(pid));
#else
  return pid > 0;
#endif
}

}  // namespace

OnScreenKeyboardStart StartOnScreenKeyboard() {
  // One keyboard at a time.
  if (StillRuns(startedProcess)) return OnScreenKeyboardStart::kAlreadyRunning;
  for (const char* name : {"onboard", "florence"}) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (program.isEmpty()) continue;
    qint64 pid = 0;
    if (QProcess::startDetached(program, {}, QString(), &pid)) {
      startedProcess = pid;
      return OnScreenKeyboardStart::kStarted;
    }
  }
  return OnScreenKeyboardStart::kNoneInstalled;
}

}  // namespace raderu
