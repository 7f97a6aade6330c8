// raderu_skingen SKIN_FOLDER — draws the default skin into SKIN_FOLDER: the five windows'
// INI files and pictures, the lighting and progress pictures, the tray icons and the user
// lighting template, each picture at 1x and at 2x (name@2x.ext), and the colours of the
// program's standard widgets.
// raderu_skingen --theme-icons FOLDER — draws the program icon into an icon theme folder.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "Layouts.h"
#include "LightingPictures.h"
#include "PaletteFile.h"
#include "SkinWriter.h"
#include "TrayIcons.h"
#include "UserColorTemplate.h"

int main(int argc, char** argv) {
  using namespace raderu::skingen;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QLatin1String("--theme-icons")) {
    QStringList errors;
    WriteThemeIcons(args[2], errors);
    for (const QString& e : errors) std::fprintf(stderr, "raderu_skingen: %s\n", qPrintable(e));
    return errors.isEmpty() ? 0 : 1;
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: raderu_skingen SKIN_FOLDER | --theme-icons FOLDER\n");
    return 2;
  }
  const QString folder = args[1];
  QStringList errors;
  if (!QDir().mkpath(folder)) errors << QStringLiteral("cannot create %1").arg(folder);
  for (const WindowSkin& w : {MainWindowSkin(), KeySettingSkin(), ProfileManagerSkin(),
                              UpdateDialogSkin(), AutoSwitchSkin()}) {
    WriteWindowSkin(w, folder, errors);
  }
  WriteLightingPictures(folder, errors);
  WriteTrayIcons(folder, errors);
  WriteUserColorTemplate(folder, errors);
  WritePaletteFile(folder, errors);
  for (const QString& e : errors) std::fprintf(stderr, "raderu_skingen: %s\n", qPrintable(e));
  return errors.isEmpty() ? 0 : 1;
}
