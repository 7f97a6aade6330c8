#pragma once
// The single-instance step that ends the main window's construction: the command-line
// options, the instance mutex "VA77Z31U" (a per-user local socket here) and the companion.
#include <filesystem>
#include <memory>

#include "app/AppPaths.h"
#include "app/StartOptions.h"
#include "platform/qt/InstanceChannel.h"

namespace raderu {

inline constexpr const char* kInstanceMutexName = "VA77Z31U";

struct InstanceStep {
  bool endProcess = false;  // end now, with exit code 0
  // Held until shutdown while this process owns the mutex; null when another process has it
  // (one that is not a running instance of the program) or it could not be created.
  std::unique_ptr<InstanceServer> instanceMutex;
};

// "/Kill" with a running instance signals it KILL and ends this process; a running instance
// otherwise gets OPEN and this process ends. Else the mutex is taken and the companion
// launched.
InstanceStep RunSingleInstanceStep(const StartOptions& options, const AppPaths& paths);

// Starts the companion detached, with no arguments and never through a shell, when the file
// exists. Its result is not looked at; the program never stops it.
void LaunchCompanion(const std::filesystem::path& companionPath);

}  // namespace raderu
