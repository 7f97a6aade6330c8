#include "app/RaderuApp.h"

#include <QEventLoop>

#include "app/AppPaths.h"
#include "app/AppSession.h"
#include "app/AppState.h"
#include "app/EndSignals.h"
#include "app/KeyDialogLink.h"
#include "app/RaderuDlg.h"
#include "app/SingleInstance.h"
#include "app/StartLog.h"
#include "app/UpdateDlg.h"
#include "platform/ExeFolder.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/QtSettingsKey.h"
#include "profiles/LangText.h"
#include "profiles/ProfileWindows.h"
#include "profiles/StoreLocks.h"

namespace raderu {

Q_LOGGING_CATEGORY(lcStart, "raderu.start", QtInfoMsg)

CRaderuApp::CRaderuApp(int& argc, char** argv) : app_(argc, argv) {}

int CRaderuApp::InitInstance() {
  // The per-application settings area: "Raderu_Zuvide" / "Dedaziz".
  QCoreApplication::setOrganizationName(QStringLiteral("Raderu_Zuvide"));
  QCoreApplication::setApplicationName(QStringLiteral("Dedaziz"));
  // Wayland shells match the window to the menu entry and its icon by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.raderu.Raderu"));
  // The main window is hidden most of its life; only its modal run decides the end.
  QApplication::setQuitOnLastWindowClosed(false);

  // Every path, the per-user ones included, formed once before any other thread starts.
  const AppPaths paths = FormStartPaths();
  SetAppPaths(paths);
  QtSettingsKey settingsKey;
  LanguageSettingScope language(settingsKey);
  StoreLock();  // the store lock, then the snapshot lock
  SnapshotLock();

  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
  const StartOptions options = ParseStartOptions(arguments);

  {
    AppSession session(paths);
    {
      CRaderuDlg window(session);
      // The windows built on their own plug in before the start (INIT builds the profile
      // menu) and unplug themselves before the main window goes.
      QtFileChooser files;
      ProfileWindows profiles(session, window, files);
      CRaderu_DlgUpdate update(session, window, files, &window);
      window.SetFirmwareUpdateRoute(&update);
      const struct UnplugUpdate {
        CRaderuDlg& window;
        ~UnplugUpdate() { window.SetFirmwareUpdateRoute(nullptr); }
      } unplugUpdate{window};
      CKeyDialogLink keyDialog(window, session);
      InstanceStep step = RunSingleInstanceStep(options, paths);
      if (!step.endProcess) {
        window.SetInstanceMutex(std::move(step.instanceMutex));
        if (window.OnInitDialog()) {
          // The end of the session, Ctrl+C or a closed terminal: as another start's "/Kill".
          const EndSignals endSignals([&window] {
            qCDebug(lcStart) << "end signal";
            window.Dispatch(msg::kKill, code::kKill, 0);
          });
          QEventLoop modalRun;
          QObject::connect(&window, &QDialog::finished, &modalRun, &QEventLoop::quit);
          modalRun.exec();
        } else {
          qCDebug(lcStart) << "start ended silently";
        }
      }
      session.UnbindWindow();
      DrainNotificationThreads(session.Link());
    }
  }
  return 0;
}

}  // namespace raderu
