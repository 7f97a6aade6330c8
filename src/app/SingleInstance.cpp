#include "app/SingleInstance.h"

#include <QProcess>

#include "app/AppState.h"
#include "app/StartLog.h"
#include "platform/ProcessList.h"
#include "platform/qt/QtPath.h"

namespace raderu {
namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 5000;

}  // namespace

InstanceStep RunSingleInstanceStep(const StartOptions& options, const AppPaths& paths) {
  InstanceStep step;
  TheAppState().autoOpenDone = false;
  const std::string exeName = paths.exeName.string();
  const QString socketPath = InstanceSocketPath(QString::fromLatin1(kInstanceMutexName));

  if (options.kill) {
    // The list may name this very process first: then nothing is signalled and the start
    // goes on.
    const uint32_t pid = FindInstanceProcess(exeName);
    if (pid != 0 && pid != CurrentProcessId()) {
      auto connection = ConnectToInstance(socketPath, kConnectTimeoutMs);
      const bool signalled = connection && SignalInstance(*connection, pid, true, kAnswerTimeoutMs);
      qCDebug(lcStart) << "KILL to process" << pid << (signalled ? "handled" : "not delivered");
      step.endProcess = true;
      return step;
    }
  }
  if (options.start) TheAppState().autoOpenDone = true;

  if (auto connection = ConnectToInstance(socketPath, kConnectTimeoutMs)) {
    const uint32_t pid = FindInstanceProcess(exeName);
    if (pid != 0) {
      const bool signalled = SignalInstance(*connection, pid, false, kAnswerTimeoutMs);
      qCDebug(lcStart) << "OPEN to process" << pid << (signalled ? "handled" : "not delivered");
      step.endProcess = true;
      return step;
    }
    qCDebug(lcStart) << "instance socket held by no running instance; starting without it";
  } else {
    auto server = std::make_unique<InstanceServer>();
    if (server->Listen(socketPath)) {
      step.instanceMutex = std::move(server);
    } else {
      qCDebug(lcStart) << "cannot listen at" << socketPath;
    }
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
