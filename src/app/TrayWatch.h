#pragma once
// Whether the desktop has a notification area, now and for the rest of the session: a
// StatusNotifierItem host (KDE Plasma, XFCE 4.18, LXQt, Budgie, Cinnamon, GNOME with the
// AppIndicator extension: org.kde.StatusNotifierWatcher on the session bus with a host
// registered) or an XEmbed tray (X11: the owner of the _NET_SYSTEM_TRAY_S<screen>
// selection). A panel that starts after the program (the session's autostart often runs
// first) is seen when it registers; nothing is polled.
//
// Qt decides once per process whether its tray icons use the StatusNotifierItem protocol, the
// first time a tray icon or its availability is asked for. So the program asks here first,
// and makes its tray icon only once an area exists.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

class QDBusServiceWatcher;

namespace raderu {

class TrayWatch : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT

 public:
  TrayWatch();
  ~TrayWatch() override;

  // A notification area is there now.
  bool Available();
  // From now on Appeared is emitted once, when a notification area appears.
  void Watch();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 signals:
  void Appeared();

 private slots:
  void OnHostRegistered();

 private:
  bool StatusNotifierHostRegistered() const;
  bool XEmbedTrayOwned() const;
  void WatchStatusNotifierWatcher();
  void WatchXEmbedManager();
  void Found();

  QDBusServiceWatcher* busWatcher_ = nullptr;
  bool watching_ = false;
  bool found_ = false;
  uint32_t trayAtom_ = 0;     // _NET_SYSTEM_TRAY_S<screen>, 0 off X11
  uint32_t managerAtom_ = 0;  // MANAGER
};

}  // namespace raderu
