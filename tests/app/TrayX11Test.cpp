// The built program and the desktop's notification area, over the real protocols: a
// StatusNotifierWatcher on a private session bus (the kind KDE Plasma, XFCE 4.18, LXQt and
// GNOME's AppIndicator extension run) and an XEmbed tray manager on the X display (Xvfb in
// CI). The program registers its icon with whichever appears, also when it appears after the
// program started, and the panel's primary action opens the window.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <memory>

#include "../support/ProgramCopy.h"

namespace raderu {
namespace {

constexpr int kWaitMs = 20000;

// The panel's side of the StatusNotifierItem protocol: it keeps the items that register and
// says that a host (the panel) is there.
class WatcherDouble : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
  Q_PROPERTY(int ProtocolVersion READ Version)

 public:
  bool HostRegistered() const { return true; }
  QStringList Items() const { return items_; }
  int Version() const { return 0; }
  // The service and object path of the last item registered (empty: none yet).
  QString itemService, itemPath;

 public slots:
  // An item names its service, or only its object path (then the sender is the service).
  void RegisterStatusNotifierItem(const QString& serviceOrPath, const QDBusMessage& message) {
    if (serviceOrPath.startsWith('/')) {
      itemService = message.service();
      itemPath = serviceOrPath;
    } else {
      itemService = serviceOrPath;
      itemPath = QStringLiteral("/StatusNotifierItem");
    }
    items_ << itemService + itemPath;
    emit StatusNotifierItemRegistered(itemService);
  }
  void RegisterStatusNotifierHost(const QString&) {}

 signals:
  void StatusNotifierItemRegistered(const QString& service);
  void StatusNotifierHostRegistered();

 private:
  QStringList items_;
};

class TrayX11Test : public testing::Test, protected test::ProgramCopy {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      GTEST_SKIP() << "needs an X server";
    }
    bus.start(QStringLiteral("dbus-daemon"),
              {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!bus.waitForStarted(kWaitMs)) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, kWaitMs));
    busAddress = QString::fromUtf8(bus.readLine()).trimmed();
    connection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(busAddress, QStringLiteral("tray-test")));
    ASSERT_TRUE(connection->isConnected()) << connection->lastError().message().toStdString();

    env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    env.remove("XDG_CURRENT_DESKTOP");
    raderu.setProcessEnvironment(env);
  }

  void TearDown() override {
    if (raderu.state() != QProcess::NotRunning) {
      raderu.kill();
      raderu.waitForFinished(kWaitMs);
    }
    if (connection) {
      connection->unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
      connection.reset();
      QDBusConnection::disconnectFromBus(QStringLiteral("tray-test"));
    }
    if (bus.state() != QProcess::NotRunning) {
      bus.kill();
      bus.waitForFinished(kWaitMs);
    }
  }

  // The panel starts: the watcher's service appears on the bus and says a host is there.
  void StartPanel() {
    ASSERT_TRUE(connection->registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                           QDBusConnection::ExportAllSlots |
                                               QDBusConnection::ExportAllProperties |
                                               QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(connection->registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    emit watcher.StatusNotifierHostRegistered();
  }

  void StartProgram(const QStringList& arguments) {
    raderu.start(Executable(), arguments);
    ASSERT_TRUE(raderu.waitForStarted(kWaitMs));
  }

  bool WaitForLog(const QString& text) {
    return QTest::qWaitFor(
        [&] {
          log += QString::fromLocal8Bit(raderu.readAllStandardError());
          return log.contains(text);
        },
        kWaitMs);
  }

  bool WaitForItem() {
    return QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, kWaitMs);
  }

  // The panel's primary action on the item: a left click on most panels.
  void ActivateItem() {
    QDBusMessage activate = QDBusMessage::createMethodCall(
        watcher.itemService, watcher.itemPath, QStringLiteral("org.kde.StatusNotifierItem"),
        QStringLiteral("Activate"));
    activate << 0 << 0;
    const QDBusMessage reply = connection->call(activate, QDBus::Block, kWaitMs);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
  }

  QProcess bus, raderu;
  QString busAddress, log;
  std::unique_ptr<QDBusConnection> connection;
  WatcherDouble watcher;
};

TEST_F(TrayX11Test, APanelsPrimaryActionOpensTheWindow) {
  StartPanel();
  // Started as the session's autostart does: hidden until the tray icon opens it.
  StartProgram({"/Start"});
  ASSERT_TRUE(WaitForLog("PROF handled"));
  ASSERT_TRUE(WaitForItem()) << "the program registered no item; its log:\n" << log.toStdString();
  ASSERT_FALSE(log.contains("OPEN handled"));
  ActivateItem();
  EXPECT_TRUE(WaitForLog("OPEN handled; visible: true")) << log.toStdString();
}

TEST_F(TrayX11Test, APanelThatStartsAfterTheProgramGetsTheIcon) {
  // The session's autostart runs the program before the panel.
  StartProgram({"/Start"});
  ASSERT_TRUE(WaitForLog("INIT handled"));
  EXPECT_TRUE(watcher.itemService.isEmpty());
  StartPanel();
  ASSERT_TRUE(WaitForItem()) << "the icon never reached the late panel; log:\n"
                             << log.toStdString();
  ActivateItem();
  EXPECT_TRUE(WaitForLog("OPEN handled; visible: true")) << log.toStdString();
}

// An XEmbed tray manager (the system tray protocol of freedesktop.org) on its own connection.
class XEmbedTray {
 public:
  XEmbedTray() : connection_(xcb_connect(nullptr, &screenNumber_)) {}
  ~XEmbedTray() { xcb_disconnect(connection_); }

  // Takes the tray selection and announces it to the root window, as a starting panel does.
  void Start() {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int n = screenNumber_; n > 0; --n) xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    selection_ = Atom("_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber_));
    xcb_set_selection_owner(connection_, window_, selection_, XCB_CURRENT_TIME);
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = screen->root;
    manager.type = Atom("MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection_;
    manager.data.data32[2] = window_;
    xcb_send_event(connection_, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&manager));
    xcb_flush(connection_);
  }

  // An icon asked to be docked (opcode SYSTEM_TRAY_REQUEST_DOCK).
  bool DockRequested() {
    const xcb_atom_t opcode = Atom("_NET_SYSTEM_TRAY_OPCODE");
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, &free);
      if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
      const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
      if (message->type == opcode && message->data.data32[1] == 0) docked_ = true;
    }
    return docked_;
  }

 private:
  xcb_atom_t Atom(const std::string& name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.c_str()),
            nullptr),
        &free);
    return reply ? reply->atom : XCB_NONE;
  }

  int screenNumber_ = 0;
  xcb_connection_t* connection_;
  xcb_window_t window_ = XCB_NONE;
  xcb_atom_t selection_ = XCB_NONE;
  bool docked_ = false;
};

TEST_F(TrayX11Test, AnXEmbedTrayThatStartsAfterTheProgramGetsTheIcon) {
  XEmbedTray tray;
  StartProgram({"/Start"});
  ASSERT_TRUE(WaitForLog("INIT handled"));
  EXPECT_FALSE(tray.DockRequested());
  tray.Start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return tray.DockRequested(); }, kWaitMs))
      << "the icon never asked the late tray to dock it; log:\n"
      << log.toStdString();
}

}  // namespace
}  // namespace raderu

#include "TrayX11Test.moc"
