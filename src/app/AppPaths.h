#pragma once
// The fixed paths of the program, formed once at start-up and then read-only.
#include <filesystem>
#include <string>

namespace raderu {

struct AppPaths {
  std::filesystem::path exeFolder;         // folder of the executable
  std::filesystem::path exeName;           // file name of the executable ("Raderu")
  std::filesystem::path helpFolder;        // exeFolder/Help
  std::filesystem::path mainSkinFile;      // exeFolder/Skins/Main.ini
  std::filesystem::path skinFolder;        // exeFolder/Skins
  std::filesystem::path colourTemplatePrefix;  // exeFolder/Skins/UserDengColor_ (+ "3.userd")
  std::filesystem::path profileSkinFile;   // exeFolder/Skins/Profile.ini
  std::filesystem::path updateSkinFile;    // exeFolder/Skins/UpdateDlg.ini
  std::filesystem::path packageFolder;     // exeFolder/Package
  std::filesystem::path compositeSkinFile; // exeFolder/Skins/Composite.ini
  std::filesystem::path companionPath;     // exeFolder/Vizirud
  std::filesystem::path deviceLibraryPath; // exeFolder/libZurazid.so

  // Per-user paths, formed when the main window starts.
  std::filesystem::path userFolder;        // $XDG_DATA_HOME/Dedaziz
  std::filesystem::path userSettingsFile;  // userFolder/wskb.ini
  std::filesystem::path userColourPrefix;  // userFolder/UserDengColor_
};

// Every path of the program from the path of its executable; the per-user paths from the
// data home ($XDG_DATA_HOME, or ~/.local/share when unset or not absolute).
AppPaths FormAppPaths(const std::filesystem::path& executable);
void FormUserPaths(AppPaths& paths, const std::filesystem::path& dataHome);
std::filesystem::path DefaultDataHome();

// The process-wide paths. Formed from the running executable and the environment on first
// use unless start-up (or a test) set them before.
const AppPaths& Paths();
void SetAppPaths(const AppPaths& paths);

}  // namespace raderu
