#include "app/AutoSwitchLink.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include "app/FocusWatch.h"
#include "platform/FileStamp.h"
#include "platform/qt/AutoSwitchStore.h"
#include "platform/qt/QtPath.h"

namespace raderu {
namespace {

Q_LOGGING_CATEGORY(lcAutoSwitch, "raderu.autoswitch", QtWarningMsg)

QString Joined(const std::vector<std::string>& ids) {
  QStringList names;
  for (const std::string& id : ids) names << QString::fromStdString(id);
  return names.join(QLatin1Char(' '));
}

}  // namespace

AutoSwitchLink::AutoSwitchLink(AutoSwitchWindowCalls window, QObject* parent)
    : AutoSwitchLink(std::move(window), MakeFocusWatch(), parent) {}

AutoSwitchLink::AutoSwitchLink(AutoSwitchWindowCalls window, std::unique_ptr<FocusWatch> focus,
                               QObject* parent)
    : QObject(parent),
      window_(std::move(window)),
      switcher_(static_cast<SettleTimer&>(*this), static_cast<AutoSwitchKeyboard&>(*this)),
      focus_(std::move(focus)) {
  settle_.setSingleShot(true);
  connect(&settle_, &QTimer::timeout, this, [this] {
    qCInfo(lcAutoSwitch) << "settled after"
                         << std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - focusTime_)
                                .count()
                         << "ms";
    switcher_.Settled();
    qCInfo(lcAutoSwitch) << "decided";
  });
  connect(focus_.get(), &FocusWatch::FocusChanged, this, &AutoSwitchLink::FocusChanged);
  connect(&settingsWatch_, &QFileSystemWatcher::fileChanged, this, &AutoSwitchLink::ReloadSettings);
  connect(&settingsWatch_, &QFileSystemWatcher::directoryChanged, this,
          &AutoSwitchLink::ReloadSettings);
}

AutoSwitchLink::~AutoSwitchLink() = default;

bool AutoSwitchLink::Available() const {
  return focus_->Available();
}

std::vector<std::string> AutoSwitchLink::OpenApplications() const {
  return focus_->OpenApplications();
}

void AutoSwitchLink::Start() {
  if (!focus_->Watchable()) {  // nothing to decide by: the settings are not even watched
    qCInfo(lcAutoSwitch) << "not available on this desktop";
    return;
  }
  WatchSettingsFile();
  ReloadSettings();
  focus_->Watch();
}

void AutoSwitchLink::FocusChanged(const FocusedApp& app) {
  focusTime_ = std::chrono::steady_clock::now();
  qCInfo(lcAutoSwitch).noquote() << "in front:" << Joined(app.ids)
                                 << (app.ownWindow ? "(this program)" : "");
  switcher_.FocusChanged(app);
}

void AutoSwitchLink::Start(int ms) {
  settle_.start(ms);
}

void AutoSwitchLink::Stop() {
  settle_.stop();
}

void AutoSwitchLink::Switch(int profile) {
  qCInfo(lcAutoSwitch) << "switching to profile" << profile + 1 << "after"
                       << std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - focusTime_)
                              .count()
                       << "ms";
  window_.switchTo(profile);
}

void AutoSwitchLink::ReloadSettings() {
  WatchSettingsFile();  // a file replaced by a rename is watched anew
  // The folder's other files change too: the rules are read again only when this one did.
  const std::optional<FileStamp> stamp = StampOf(AutoSwitchFile());
  if (settingsRead_ && stamp == settingsStamp_ && !(stamp && IsRacy(*stamp))) return;
  settingsRead_ = true;
  settingsStamp_ = stamp;
  switcher_.SetSettings(LoadAutoSwitch());
  const AutoSwitchSettings& settings = switcher_.Settings();
  qCInfo(lcAutoSwitch) << "rules read:" << settings.rules.size() << "rules,"
                       << (settings.enabled ? "on" : "off");
}

// The file, and its folder for the file's first creation and for replacements by rename
// (QSettings writes a new file and renames it over the old one). While the folder does not
// exist yet (a fresh home without ~/.config), its nearest existing parent is watched, until
// the folder is made.
void AutoSwitchLink::WatchSettingsFile() {
  const std::filesystem::path file = AutoSwitchFile();
  if (file.empty()) return;
  std::filesystem::path folder = file.parent_path();
  const QString path = ToQPath(file);
  const QString folderPath = ToQPath(folder);
  if (QFileInfo::exists(folderPath)) {
    // The parent watched while waiting for the folder is let go.
    for (const QString& watched : settingsWatch_.directories()) {
      if (watched != folderPath) settingsWatch_.removePath(watched);
    }
    if (!settingsWatch_.directories().contains(folderPath)) settingsWatch_.addPath(folderPath);
  } else {
    while (folder.has_relative_path() && !QFileInfo::exists(ToQPath(folder))) {
      folder = folder.parent_path();
    }
    const QString parent = ToQPath(folder);
    if (QFileInfo::exists(parent) && !settingsWatch_.directories().contains(parent)) {
      settingsWatch_.addPath(parent);
    }
  }
  if (!settingsWatch_.files().contains(path) && QFileInfo::exists(path)) {
    settingsWatch_.addPath(path);
  }
}

}  // namespace raderu
