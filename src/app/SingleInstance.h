#pragma once
// The single-instance step that ends the main window's construction: the command-line
// options, the instance mutex "VA77Z31U" (a per-user lock file and local socket here) and the
// companion.
#include <filesystem>
#include <memory>
#include <string>

#include "app/StartOptions.h"
#include "platform/AppPaths.h"
#include "platform/qt/InstanceChannel.h"

namespace raderu {

inline constexpr const char* kInstanceMutexName = "VA77Z31U";

struct InstanceStep {
  bool endProcess = false;  // end now, with exit code 0
  // Held until shutdown while this process owns the mutex (the instance lock); null when
  // another process has it (one that is not a running instance of the program) or it could
  // not be created.
  std::unique_ptr<InstanceServer> instanceMutex;
};

// "/Kill" with a running instance signals it KILL and ends this process. Else the mutex is
// taken; when another process holds it and a running instance of this user is found, that
// instance gets OPEN and this process ends. Otherwise the companion is launched.
InstanceStep RunSingleInstanceStep(const StartOptions& options, const AppPaths& paths);

// "/Kill": when a running instance of the program is found, it is sent KILL (and has handled
// it when the answer comes), and true says that this process ends now. Needs no display: only
// the instance socket is used.
bool EndRunningInstance(const std::string& exeName);

// Starts the companion detached, with no arguments and never through a shell, when the file
// exists. Its result is not looked at; the program never stops it.
void LaunchCompanion(const std::filesystem::path& companionPath);

}  // namespace raderu
