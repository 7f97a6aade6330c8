#include "app/TrayWatch.h"

#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <filesystem>
#include <memory>

namespace raderu {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kWatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
// A bus that does not answer does not hold up the start.
constexpr int kBusTimeoutMs = 1000;

// Where a session bus can be: its address in the environment, or the user's bus socket in the
// runtime folder (systemd's). Elsewhere (a bare X server, a test, a console) the bus is not
// asked at all: Qt's bus connection would only start a thread of its own for nothing.
bool SessionBusExpected() {
  if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return !runtime.isEmpty() &&
         std::filesystem::exists(std::filesystem::path(runtime.toStdString()) / "bus", ec);
}

xcb_connection_t* X11Connection() {
  auto* x11 =
      qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The screen DISPLAY names (":0.1" is screen 1), the one Qt's connection uses; its tray counts.
int DefaultScreenNumber() {
  const QByteArray display = qgetenv("DISPLAY");
  const qsizetype colon = display.lastIndexOf(':');
  const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
  return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

xcb_screen_t* DefaultScreen(xcb_connection_t* connection) {
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int n = DefaultScreenNumber(); n > 0 && it.rem > 0; --n) xcb_screen_next(&it);
  return it.rem > 0 ? it.data : nullptr;
}

uint32_t InternAtom(xcb_connection_t* connection, const QByteArray& name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
      xcb_intern_atom_reply(
          connection,
          xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()),
          nullptr),
      &free);
  return reply ? reply->atom : 0;
}

}  // namespace

TrayWatch::TrayWatch() {
  if (xcb_connection_t* connection = X11Connection()) {
    trayAtom_ =
        InternAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreenNumber()));
    managerAtom_ = InternAtom(connection, "MANAGER");
  }
}

TrayWatch::~TrayWatch() {
  if (watching_ && trayAtom_ != 0 && qApp != nullptr) qApp->removeNativeEventFilter(this);
}

bool TrayWatch::Available() {
  return StatusNotifierHostRegistered() || XEmbedTrayOwned();
}

bool TrayWatch::StatusNotifierHostRegistered() const {
  if (!SessionBusExpected()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kWatcherService);
  if (!registered.isValid() || !registered.value()) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  get << kWatcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
  const QDBusMessage reply = bus.call(get, QDBus::Block, kBusTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  return reply.arguments().front().value<QDBusVariant>().variant().toBool();
}

bool TrayWatch::XEmbedTrayOwned() const {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || trayAtom_ == 0) return false;
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, trayAtom_),
                                    nullptr),
      &free);
  return owner && owner->owner != XCB_NONE;
}

void TrayWatch::Watch() {
  if (watching_) return;
  watching_ = true;
  WatchStatusNotifierWatcher();
  WatchXEmbedManager();
  // It may have come between the caller's look and the start of the watch.
  if (Available()) Found();
}

// The watcher's service appearing, and a host registering with a watcher already there.
void TrayWatch::WatchStatusNotifierWatcher() {
  if (!SessionBusExpected()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  busWatcher_ = new QDBusServiceWatcher(kWatcherService, bus,
                                        QDBusServiceWatcher::WatchForRegistration, this);
  connect(busWatcher_, &QDBusServiceWatcher::serviceRegistered, this, &TrayWatch::OnHostRegistered);
  bus.connect(kWatcherService, kWatcherPath, kWatcherInterface,
              QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(OnHostRegistered()));
}

void TrayWatch::OnHostRegistered() {
  if (StatusNotifierHostRegistered()) Found();
}

// A tray manager that takes the selection announces it to the root window with a MANAGER
// client message, which reaches clients that select structure events there.
void TrayWatch::WatchXEmbedManager() {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || trayAtom_ == 0) return;
  xcb_screen_t* screen = DefaultScreen(connection);
  if (screen == nullptr) return;
  // The root window's event mask is per client: Qt's own selection is kept.
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
      xcb_get_window_attributes_reply(connection,
                                      xcb_get_window_attributes(connection, screen->root), nullptr),
      &free);
  const uint32_t mask =
      (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
  qApp->installNativeEventFilter(this);
}

bool TrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (found_ || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  if (client->type == managerAtom_ && client->format == 32 && client->data.data32[1] == trayAtom_) {
    // Qt's own tray tracking sees the same message; the icon is made once it has.
    QMetaObject::invokeMethod(this, &TrayWatch::Found, Qt::QueuedConnection);
  }
  return false;
}

void TrayWatch::Found() {
  if (found_) return;
  found_ = true;
  emit Appeared();
}

}  // namespace raderu
