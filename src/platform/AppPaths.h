#pragma once
// The fixed paths of the program, formed once at start-up and then read-only.
#include <filesystem>
#include <string>

namespace raderu {

struct AppPaths {
  std::filesystem::path exeFolder;             // folder of the executable
  std::filesystem::path exeName;               // file name of the executable ("Raderu")
  std::filesystem::path helpFolder;            // exeFolder/Help
  std::filesystem::path mainSkinFile;          // exeFolder/Skins/Main.ini
  std::filesystem::path skinFolder;            // exeFolder/Skins
  std::filesystem::path colourTemplatePrefix;  // exeFolder/Skins/UserDengColor_ (+ "3.userd")
  std::filesystem::path profileSkinFile;       // exeFolder/Skins/Profile.ini
  std::filesystem::path updateSkinFile;        // exeFolder/Skins/UpdateDlg.ini
  std::filesystem::path autoSwitchSkinFile;    // exeFolder/Skins/AutoSwitch.ini
  std::filesystem::path packageFolder;         // exeFolder/Package
  std::filesystem::path compositeSkinFile;     // exeFolder/Skins/Composite.ini
  std::filesystem::path companionPath;         // exeFolder/Vizirud
  std::filesystem::path deviceLibraryPath;     // exeFolder/libZurazid.so

  // Per-user paths.
  std::filesystem::path userFolder;        // $XDG_DATA_HOME/Dedaziz
  std::filesystem::path userSettingsFile;  // userFolder/wskb.ini
  std::filesystem::path userColourPrefix;  // userFolder/UserDengColor_
};

// Every path of the program from the path of its executable; the per-user paths from the
// data home ($XDG_DATA_HOME, or ~/.local/share when unset or not absolute).
AppPaths FormAppPaths(const std::filesystem::path& executable);
void FormUserPaths(AppPaths& paths, const std::filesystem::path& dataHome);
std::filesystem::path DefaultDataHome();
// Every path of the running program: from its executable and the data home.
AppPaths FormStartPaths();

// The process-wide paths: formed once, at start before any other thread runs
// (SetAppPaths(FormStartPaths())), or on first use from FormStartPaths(). Immutable: a
// reference handed out is never changed or freed (a test that sets other paths publishes a
// new set; the old one stays as it was). Any thread may read them without a lock.
const AppPaths& Paths();
void SetAppPaths(const AppPaths& paths);

}  // namespace raderu
