#include "app/RaderuApp.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppSession.h"
#include "app/AppState.h"
#include "app/EndSignals.h"
#include "app/FocusLog.h"
#include "app/KeyDialogLink.h"
#include "app/RaderuDlg.h"
#include "app/SingleInstance.h"
#include "app/StartLog.h"
#include "app/UpdateDlg.h"
#include "platform/AppPaths.h"
#include "platform/ExeFolder.h"
#include "platform/LangText.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/ProgramEnd.h"
#include "platform/qt/QtSettingsKey.h"
#include "profiles/ProfileWindows.h"
#include "profiles/StoreLocks.h"
#include "skin/SkinLook.h"

namespace raderu {

Q_LOGGING_CATEGORY(lcStart, "raderu.start", QtInfoMsg)

CRaderuApp::CRaderuApp(int& argc, char** argv) : app_(argc, argv) {}

bool CRaderuApp::EndRunningInstance(int& argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!ParseStartOptions(arguments).kill) return false;
  // The socket needs an event loop's objects, not a window system.
  const QCoreApplication core(argc, argv);
  return raderu::EndRunningInstance(FormStartPaths().exeName.string());
}

int CRaderuApp::InitInstance() {
  // The per-application settings area: "Raderu_Zuvide" / "Dedaziz".
  QCoreApplication::setOrganizationName(QStringLiteral("Raderu_Zuvide"));
  QCoreApplication::setApplicationName(QStringLiteral("Dedaziz"));
  // Wayland shells match the window to the menu entry and its icon by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.raderu.Raderu"));
  // The main window is hidden most of its life; only its modal run decides the end.
  QApplication::setQuitOnLastWindowClosed(false);
  LogFocusChanges(app_);

  // Every path, the per-user ones included, formed once before any other thread starts.
  const AppPaths paths = FormStartPaths();
  SetAppPaths(paths);
  // The standard widgets take the skin's colours before the first window is made.
  ApplySkinLook(paths.skinFolder);
  QtSettingsKey settingsKey;
  LanguageSettingScope language(settingsKey);
  StoreLock();  // the store lock, then the snapshot lock
  SnapshotLock();

  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
  const StartOptions options = ParseStartOptions(arguments);

  // The instance lock goes last, just before the process ends: until then a later start
  // finds this instance and does not run beside it.
  std::unique_ptr<InstanceServer> instanceLock;
  // From here to the last step the end of the session, Ctrl+C or a closed terminal ask for the
  // program's one end, as another start's "/Kill" does; once it is under way they do nothing
  // more. Before the event loop runs they wait for it.
  const EndSignals endSignals([] {
    qCDebug(lcStart) << "end signal";
    RequestProgramEnd();
  });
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
          window.RunModal();
        } else {
          qCDebug(lcStart) << "start ended silently";
        }
      }
      instanceLock = window.TakeInstanceMutex();
      session.UnbindWindow();
      DrainNotificationThreads(session.Link());
      if (session.WindowCallsUnderWay() > 0) {
        // A notification thread is still inside the window when the drain gave up: the
        // window cannot be destroyed under it. Nothing reaches the keyboard any more (the
        // link is closed), so the process ends here, its instance lock last.
        qCDebug(lcStart) << "a notification thread is still in the window; the process ends";
        if (instanceLock) instanceLock->Close();
        std::_Exit(0);
      }
    }
  }
  if (instanceLock) {
    instanceLock->Close();
    qCDebug(lcStart) << "instance lock released";
  }
  return 0;
}

}  // namespace raderu
