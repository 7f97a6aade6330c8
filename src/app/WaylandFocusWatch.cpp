#include "app/WaylandFocusWatch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdlib>

#include "platform/desktop/ForeignToplevels.h"

namespace raderu {
namespace {

Q_LOGGING_CATEGORY(lcWaylandFocus, "raderu.autoswitch", QtWarningMsg)

// A compositor answers in a few milliseconds; one that does not in this time is taken as none.
constexpr int kAnswerMs = 1000;

}  // namespace

WaylandFocusWatch::WaylandFocusWatch()
    : toplevels_(ForeignToplevels::Connect(std::getenv("WAYLAND_DISPLAY"),
                                           std::getenv("XDG_RUNTIME_DIR"), kAnswerMs, &answered_)) {
  if (!toplevels_) return;
  toplevels_->activated = [this](const std::string& appId) {
    if (!watching_) return;  // the window in front at the start is where the user is
    FocusedApp app;
    if (!appId.empty()) app.ids.push_back(appId);
    app.ownWindow = Own(appId);
    emit FocusChanged(app);
  };
  readable_ = new QSocketNotifier(toplevels_->Fd(), QSocketNotifier::Read, this);
  connect(readable_, &QSocketNotifier::activated, this, &WaylandFocusWatch::Read);
}

WaylandFocusWatch::~WaylandFocusWatch() {
  delete readable_;  // before the connection closes the socket it watches
}

bool WaylandFocusWatch::Available() const {
  return toplevels_ && toplevels_->Watching();
}

void WaylandFocusWatch::Read() {
  if (toplevels_->Dispatch()) return;
  // The compositor went away: its socket stays readable (at its end) and is not watched more.
  readable_->setEnabled(false);
  qCInfo(lcWaylandFocus) << "the Wayland compositor went away: no more focus changes";
}

std::vector<std::string> WaylandFocusWatch::OpenApplications() const {
  std::vector<std::string> ids;
  if (!toplevels_) return ids;
  for (std::string& id : toplevels_->AppIds()) {
    if (!Own(id)) ids.push_back(std::move(id));
  }
  return ids;
}

// The compositor names this program's windows by the app id Qt gives them on Wayland (the
// desktop file's name) or, on Xwayland, by their WM_CLASS (the program's file or application
// name). The protocol tells no process, so the name is all there is to go by.
bool WaylandFocusWatch::Own(const std::string& appId) const {
  if (appId.empty() || QCoreApplication::instance() == nullptr) return false;
  QString desktopName = QGuiApplication::desktopFileName();
  if (desktopName.endsWith(QLatin1String(".desktop"))) desktopName.chop(8);
  const QString id = QString::fromStdString(appId);
  for (const QString& own : {desktopName, QCoreApplication::applicationName(),
                             QFileInfo(QCoreApplication::applicationFilePath()).fileName()}) {
    if (!own.isEmpty() && id.compare(own, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace raderu
