#include "platform/AppPaths.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ExeFolder.h"
#include "platform/UserHome.h"

namespace raderu {
namespace {

std::mutex gPublishMutex;  // one publisher at a time; readers take no lock
std::atomic<const AppPaths*> gPaths{nullptr};

// Publishes a new immutable set. Every set published stays until the process ends (never
// destroyed, not even at exit: threads may still read them then), so no reference handed
// out by Paths() can change or dangle. The caller holds gPublishMutex.
void Publish(const AppPaths& paths) {
  static auto* published = new std::vector<std::unique_ptr<const AppPaths>>();
  published->push_back(std::make_unique<const AppPaths>(paths));
  gPaths.store(published->back().get(), std::memory_order_release);
}

#ifdef _WIN32
constexpr const char* kCompanionName = "Vizirud.exe";
constexpr const char* kDeviceLibraryName = "Zurazid.dll";
#else
constexpr const char* kCompanionName = "Vizirud";
constexpr const char* kDeviceLibraryName = "libZurazid.so";
#endif

}  // namespace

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
  p.autoSwitchSkinFile = p.exeFolder / "Skins" / "AutoSwitch.ini";
  p.packageFolder = p.exeFolder / "Package";
  p.compositeSkinFile = p.exeFolder / "Skins" / "Composite.ini";
  p.companionPath = p.exeFolder / kCompanionName;
  p.deviceLibraryPath = p.exeFolder / kDeviceLibraryName;
  return p;
}

std::filesystem::path DefaultDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return xdg;
  // Never a shared folder such as /tmp: without HOME the home is the password database's.
  const char* home = std::getenv("HOME");
  std::filesystem::path base =
      home != nullptr && std::filesystem::path(home).is_absolute() ? home : UserHomeFolder();
  if (base.empty()) return {};
  return base / ".local" / "share";
}

void FormUserPaths(AppPaths& paths, const std::filesystem::path& dataHome) {
  paths.userFolder = dataHome / "Dedaziz";
  paths.userSettingsFile = paths.userFolder / "wskb.ini";
  paths.userColourPrefix = paths.userFolder / "UserDengColor_";
}

AppPaths FormStartPaths() {
  AppPaths paths = FormAppPaths(ExecutablePath());
  FormUserPaths(paths, DefaultDataHome());
  return paths;
}

const AppPaths& Paths() {
  if (const AppPaths* paths = gPaths.load(std::memory_order_acquire)) return *paths;
  std::lock_guard lock(gPublishMutex);
  if (gPaths.load(std::memory_order_acquire) == nullptr) Publish(FormStartPaths());
  return *gPaths.load(std::memory_order_acquire);
}

void SetAppPaths(const AppPaths& paths) {
  std::lock_guard lock(gPublishMutex);
  Publish(paths);
}

}  // namespace raderu
