#include "app/SingleInstance.h"

#include <QProcess>
#include <vector>

#include "app/AppState.h"
#include "app/StartLog.h"
#include "platform/ProcessList.h"
#include "platform/qt/QtPath.h"

namespace raderu {
namespace {

// Long enough for a running instance that has just taken its lock to start listening.
constexpr int kConnectTimeoutMs = 3000;
constexpr int kAnswerTimeoutMs = 5000;

// Sends OPEN or KILL to the instance that answers at socketPath. Its process id comes from
// the socket's credentials, and it must be a running copy of the program of this user.
void SignalRunningInstance(const QString& socketPath, const std::string& exeName, bool kill) {
  const char* what = kill ? "KILL" : "OPEN";
  auto connection = ConnectToInstance(socketPath, kConnectTimeoutMs);
  const uint32_t pid = connection ? InstancePeerProcess(*connection) : 0;
  if (pid == 0 || !IsInstanceProcess(ReadProcessList(), pid, exeName, CurrentUserId())) {
    qCDebug(lcStart) << what << "not delivered: no running instance answers at" << socketPath;
    return;
  }
  // The token the launcher gave this start lets the running window come forward on Wayland.
  const std::string token =
      kill ? std::string() : qEnvironmentVariable("XDG_ACTIVATION_TOKEN").toStdString();
  const bool handled = SignalInstance(*connection, pid, kill, kAnswerTimeoutMs, token);
  qCDebug(lcStart) << what << "to process" << pid << (handled ? "handled" : "not delivered");
}

// Another copy of the program of this user in the process list; this one does not count.
uint32_t OtherInstanceProcess(const std::string& exeName) {
  return FindOtherInstanceProcess(ReadProcessList(), exeName, CurrentUserId(), CurrentProcessId());
}

}  // namespace

bool EndRunningInstance(const std::string& exeName) {
  // This very process is not the running instance, wherever the list names it.
  if (OtherInstanceProcess(exeName) == 0) return false;
  SignalRunningInstance(InstanceSocketPath(QString::fromLatin1(kInstanceMutexName)), exeName, true);
  return true;
}

InstanceStep RunSingleInstanceStep(const StartOptions& options, const AppPaths& paths) {
  InstanceStep step;
  TheAppState().autoOpenDone = false;
  const std::string exeName = paths.exeName.string();
  const QString socketPath = InstanceSocketPath(QString::fromLatin1(kInstanceMutexName));

  if (options.kill && EndRunningInstance(exeName)) {
    step.endProcess = true;
    return step;
  }
  if (options.start) {
    TheAppState().autoOpenDone = true;
    TheAppState().startedHidden = true;
  }

  // Taking the lock is the atomic "create the mutex": of two starts at the same moment
  // exactly one gets it, and only that one touches the socket.
  auto server = std::make_unique<InstanceServer>();
  switch (server->Listen(socketPath)) {
    case InstanceServer::ListenResult::kListening:
      step.instanceMutex = std::move(server);
      break;
    case InstanceServer::ListenResult::kFailed:
      qCDebug(lcStart) << "instance lock taken, but cannot listen at" << socketPath;
      step.instanceMutex = std::move(server);
      break;
    case InstanceServer::ListenResult::kHeldElsewhere:
    case InstanceServer::ListenResult::kNoLock:
      if (OtherInstanceProcess(exeName) != 0) {
        SignalRunningInstance(socketPath, exeName, false);
        step.endProcess = true;
        return step;
      }
      qCDebug(lcStart) << "instance lock held by no running instance; starting without it";
      break;
  }
  LaunchCompanion(paths.companionPath);
  return step;
}

void LaunchCompanion(const std::filesystem::path& companionPath) {
  std::error_code ec;
  if (companionPath.empty() || !std::filesystem::exists(companionPath, ec)) return;
  QProcess::startDetached(ToQPath(companionPath), {});
}

}  // namespace raderu
