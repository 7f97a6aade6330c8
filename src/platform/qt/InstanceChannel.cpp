#include "platform/qt/InstanceChannel.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <array>

#include "platform/InstanceMessage.h"
#include "platform/MainWindowLink.h"

namespace raderu {
namespace {

// A peer that connects and then says nothing is dropped after this long.
constexpr int kConnectionLifetimeMs = 5000;

}  // namespace

QString InstanceSocketPath(const QString& mutexName) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(mutexName + QLatin1Char('-') + QString::number(CurrentUserId()));
}

InstanceServer::InstanceServer(uint32_t ownerUid, QObject* parent)
    : QObject(parent), ownerUid_(ownerUid) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::OnNewConnection);
}

bool InstanceServer::Listen(const QString& path) {
  QLocalServer::removeServer(path);
  return server_.listen(path);
}

void InstanceServer::SetHandler(Handler handler) {
  handler_ = std::move(handler);
}

void InstanceServer::Close() {
  server_.close();
}

void InstanceServer::OnNewConnection() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!IsSameUserPeer(ReadPeerCredentials(socket->socketDescriptor()), ownerUid_)) {
      socket->abort();
      socket->deleteLater();
      emit peerRefused();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    QTimer::singleShot(kConnectionLifetimeMs, socket, [socket] { socket->abort(); });
    if (socket->bytesAvailable() > 0) OnReadyRead(socket);
  }
}

void InstanceServer::OnReadyRead(QLocalSocket* socket) {
  if (socket->bytesAvailable() < static_cast<qint64>(kInstanceMessageSize)) return;
  std::array<uint8_t, kInstanceMessageSize> bytes{};
  socket->read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  const auto message = DecodeInstanceMessage(bytes);
  if (!message) {
    socket->abort();
    return;
  }
  const intptr_t result = handler_ ? handler_(message->message, message->wParam) : 0;
  const auto reply = EncodeInstanceReply(static_cast<uint32_t>(result));
  socket->write(reinterpret_cast<const char*>(reply.data()), reply.size());
  socket->flush();
  socket->disconnectFromServer();
}

std::unique_ptr<QLocalSocket> ConnectToInstance(const QString& path, int timeoutMs) {
  auto socket = std::make_unique<QLocalSocket>();
  socket->connectToServer(path);
  if (!socket->waitForConnected(timeoutMs)) return nullptr;
  return socket;
}

bool SignalInstance(QLocalSocket& connection, uint32_t processId, bool kill, int timeoutMs) {
  const auto server = ReadPeerCredentials(connection.socketDescriptor());
  if (!IsSameUserPeer(server, CurrentUserId()) || server->pid != processId) return false;
  const InstanceMessage message =
      kill ? InstanceMessage{msg::kKill, code::kKill} : InstanceMessage{msg::kOpen, code::kOpen};
  const auto bytes = EncodeInstanceMessage(message);
  connection.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!connection.waitForBytesWritten(timeoutMs)) return false;
  // Like a sent window message: back only when the running instance has handled it.
  while (connection.bytesAvailable() < static_cast<qint64>(kInstanceReplySize)) {
    if (!connection.waitForReadyRead(timeoutMs)) break;
  }
  connection.disconnectFromServer();
  return true;
}

}  // namespace raderu
