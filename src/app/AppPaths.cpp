/*
 * Forms the program's fixed paths from the executable's location and the per-user paths from the
 * environment, and keeps one process-wide copy behind a mutex. Paths forms that copy on its first
 * call unless SetAppPaths has already set one.
 */
#include "app/AppPaths.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/ExeFolder.h"
#include "platform/UserHome.h"

namespace raderu {
namespace {

std::mutex gPathsMutex;
std::optional<AppPaths> gPaths;

#ifdef _WIN32
constexpr const char* kCompanionName = "Vizirud.exe";
constexpr const char* kDeviceLibraryName = "Zurazid.dll";
#else
constexpr const char* kCompanionName = "Vizirud";
constexpr const char* kDeviceLibraryName = "libZurazid.so";
#endif

}  // namespace

// For /opt/r/Raderu this gives exeFolder /opt/r, exeName Raderu and helpFolder /opt/r/Help.
AppPaths FormAppPaths(const std::filesystem::path& executable) {
  AppPaths p;
  p.exeFolder = executable.parent_path();
  p.exeName = executable.filename();
  p.helpFolder = p.exeFolder / "Help";
  p.mainSkinFile = p.exeFolder / "Skins" / "Main.ini";
  p.skinFolder = p.mainSkinFile.parent_path();
  p.colourTemplatePrefix = p.exeFolder / "Skins" / "UserDengColor_";
  p.profileSkinFile = p.exeFolder / "Skins" / "Profile.ini";
  p.updateSkinFile = p.exeFolder / "Skins" / "UpdateDlg.ini";
  p.packageFolder = p.exeFolder / "Package";
  p.compositeSkinFile = p.exeFolder / "Skins" / "Composite.ini";
  p.companionPath = p.exeFolder / kCompanionName;
  p.deviceLibraryPath = p.exeFolder / kDeviceLibraryName;
  return p;
}

std::filesystem::path DefaultDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return xdg;
  // Never a shared folder such as /tmp: without HOME the home is the password database's.
  const char* home = std::getenv("HOME");
  std::filesystem::path base =
      home != nullptr && std::filesystem::path(home).is_absolute() ? home : UserHomeFolder();
  // Gives an empty path when no home folder can be found.
  if (base.empty()) return {};
  return base / ".local" / "share";
}

void FormUserPaths(AppPaths& paths, const std::filesystem::path& dataHome) {
  paths.userFolder = dataHome / "Dedaziz";
  paths.userSettingsFile = paths.userFolder / "wskb.ini";
  paths.userColourPrefix = paths.userFolder / "UserDengColor_";
}

const AppPaths& Paths() {
  // The lock is held while the paths are formed, so concurrent first callers form them only once.
  std::lock_guard lock(gPathsMutex);
  if (!gPaths) {
    gPaths = FormAppPaths(ExecutablePath());
    FormUserPaths(*gPaths, DefaultDataHome());
  }
  return *gPaths;
}

void SetAppPaths(const AppPaths& paths) {
  std::lock_guard lock(gPathsMutex);
  gPaths = paths;
}

}  // namespace raderu
