#pragma once
// The built program copied into a folder of its own (so that its search for running copies
// meets no other test's), with its skin, language files, help page and device library beside
// it, and a home of its own: the environment a test starts it with, on the X display, against
// a virtual keyboard in that home.
#include <QProcessEnvironment>
#include <QString>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "platform/ExeFolder.h"

namespace raderu::test {

struct ProgramCopy {
  ProgramCopy() {
    const std::filesystem::path bin = ExecutableFolder();
    exeName = "Raderu-" + program.path().filename().string().substr(12);
    std::filesystem::copy_file(bin / "Raderu", program / exeName);
    for (const char* name :
         {"Skins", "Help", "libZurazid.so", "Lang0409.ini", "Lang0804.ini", "Lang0404.ini"}) {
      std::filesystem::create_symlink(bin / name, program / name);
    }
    for (const char* folder : {"run", "config", "data"}) {
      std::filesystem::create_directory(home / folder);
    }
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
    env.insert("ZURAZID_VIRTUAL", QString::fromStdString(image.string()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LANG", "en_US.UTF-8");
    env.insert("QT_LOGGING_RULES", "raderu.start.debug=true");
  }

  QString Executable() const { return QString::fromStdString((program / exeName).string()); }

  TempDir program, home;
  std::string exeName;
  std::filesystem::path image = home / "keyboard.img";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

}  // namespace raderu::test
