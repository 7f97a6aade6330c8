#include "app/RaderuApp.h"

#include <QEventLoop>

#include "app/AppPaths.h"
#include "app/AppSession.h"
#include "app/AppState.h"
#include "app/RaderuDlg.h"
#include "app/SingleInstance.h"
#include "app/StartLog.h"
#include "platform/ExeFolder.h"
#include "platform/qt/QtSettingsKey.h"
#include "profiles/LangText.h"
#include "profiles/StoreLocks.h"

namespace raderu {

Q_LOGGING_CATEGORY(lcStart, "raderu.start", QtInfoMsg)

CRaderuApp::CRaderuApp(int& argc, char** argv) : app_(argc, argv) {}

int CRaderuApp::InitInstance() {
  // The per-application settings area: "Raderu_Zuvide" / "Dedaziz".
  QCoreApplication::setOrganizationName(QStringLiteral("Raderu_Zuvide"));
  QCoreApplication::setApplicationName(QStringLiteral("Dedaziz"));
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
      InstanceStep step = RunSingleInstanceStep(options, paths);
      if (!step.endProcess) {
        window.SetInstanceMutex(std::move(step.instanceMutex));
        if (window.OnInitDialog()) {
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
