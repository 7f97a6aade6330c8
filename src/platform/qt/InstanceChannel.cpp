#include "platform/qt/InstanceChannel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/InstanceMessage.h"
#include "platform/MainWindowLink.h"

namespace raderu {
namespace {

// After accepting failed for want of resources, the server tries again this much later.
constexpr int kAcceptRetryMs = 100;
// A later instance that finds no socket yet tries again this often.
constexpr int kConnectRetryMs = 20;
// An OPEN's token record normally arrives with it; from a sender that sends none (an older
// copy of the program) the OPEN is handled after this wait.
constexpr int kTokenWaitMs = 300;
// The connection's state while its OPEN waits for the token record.
constexpr const char* kOpenRead = "raderuOpenRead";
constexpr const char* kTokenWaitOver = "raderuTokenWaitOver";

bool FillAddress(const QByteArray& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(address.sun_path)) {
    return false;
  }
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  return true;
}

uint64_t InodeOf(const QByteArray& path) {
  struct stat info {};
  if (lstat(path.constData(), &info) != 0 || !S_ISSOCK(info.st_mode)) return 0;
  return static_cast<uint64_t>(info.st_ino);
}

}  // namespace

QString InstanceSocketPath(const QString& mutexName) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return QDir(folder).filePath(mutexName + QLatin1Char('-') + QString::number(CurrentUserId()));
}

QString InstanceLockPath(const QString& socketPath) {
  return socketPath + QStringLiteral(".lock");
}

InstanceServer::InstanceServer(uint32_t ownerUid, QObject* parent)
    : QObject(parent), ownerUid_(ownerUid) {
  retry_.setSingleShot(true);
  retry_.setInterval(kAcceptRetryMs);
  connect(&retry_, &QTimer::timeout, this, &InstanceServer::OnRetry);
}

InstanceServer::~InstanceServer() {
  const auto sockets = findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
  for (QLocalSocket* socket : sockets) delete socket;
  CloseListener();
}

InstanceServer::ListenResult InstanceServer::Listen(const QString& path) {
  switch (lock_.Take(InstanceLockPath(path).toStdString())) {
    case InstanceLock::Result::kTaken:
      break;
    case InstanceLock::Result::kHeldElsewhere:
      return ListenResult::kHeldElsewhere;
    case InstanceLock::Result::kFailed:
      return ListenResult::kNoLock;
  }
  path_ = path;
  return OpenListener() ? ListenResult::kListening : ListenResult::kFailed;
}

bool InstanceServer::OpenListener() {
  CloseListener();
  const QByteArray path = QFile::encodeName(path_);
  sockaddr_un address{};
  if (!FillAddress(path, address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Only the holder of the lock gets here, so whatever is at path was left by a crash.
  unlink(path.constData());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || listen(fd, kMaxConnections) != 0) {
    close(fd);
    unlink(path.constData());
    return false;
  }
  listenFd_ = fd;
  socketInode_ = InodeOf(path);
  notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, &InstanceServer::OnAcceptable);
  UpdateNotifier();
  return true;
}

void InstanceServer::CloseListener() {
  notifier_.reset();
  if (listenFd_ < 0) return;
  close(listenFd_);
  listenFd_ = -1;
  // Remove the file only while it is still the one this server made.
  const QByteArray path = QFile::encodeName(path_);
  if (InodeOf(path) == socketInode_) unlink(path.constData());
  socketInode_ = 0;
}

void InstanceServer::SetHandler(Handler handler) {
  handler_ = std::move(handler);
  const auto sockets = findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly);
  for (QLocalSocket* socket : sockets) OnReadyRead(socket);
}

void InstanceServer::Close() {
  // Connections stay: Close runs inside the KILL handler, whose reply is still to be sent.
  retry_.stop();
  CloseListener();
  lock_.Release();
}

void InstanceServer::UpdateNotifier() {
  if (notifier_) {
    notifier_->setEnabled(!retry_.isActive() && openConnections_ < kMaxConnections);
  }
}

void InstanceServer::OnAcceptable() {
  while (listenFd_ >= 0 && openConnections_ < kMaxConnections) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
      Adopt(fd);
      continue;
    }
    switch (errno) {
      case EAGAIN:
      case EINTR:
      case ECONNABORTED:
      case EPROTO:
        break;
      case EMFILE:
      case ENFILE:
      case ENOBUFS:
      case ENOMEM:
        // The connection stays in the backlog; take it when resources are back.
        retry_.start();
        emit acceptPaused();
        break;
      default:
        // The listening socket itself is broken: make a new one.
        retry_.start();
        CloseListener();
        break;
    }
    break;
  }
  UpdateNotifier();
}

void InstanceServer::OnRetry() {
  // The socket file may also have been removed behind the server's back; then nobody could
  // reach it, so it is made again.
  if (listenFd_ < 0 || InodeOf(QFile::encodeName(path_)) != socketInode_) {
    if (!OpenListener()) {
      retry_.start();
      return;
    }
  }
  UpdateNotifier();
  OnAcceptable();
}

void InstanceServer::Adopt(int fd) {
  if (!IsSameUserPeer(ReadPeerCredentials(fd), ownerUid_)) {
    close(fd);
    emit peerRefused();
    return;
  }
  auto* socket = new QLocalSocket(this);
  if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
    close(fd);
    delete socket;
    return;
  }
  ++openConnections_;
  connect(socket, &QObject::destroyed, this, [this] {
    --openConnections_;
    UpdateNotifier();
  });
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
  // A connection that has not sent its message in time is dropped. One whose message waits
  // for the window's handler (the window is still starting) stays: its sender gives up on
  // its own, and the connections are bounded anyway.
  QTimer::singleShot(kIdleConnectionMs, socket, [socket] {
    if (socket->property(kOpenRead).toBool()) return;
    if (socket->bytesAvailable() >= static_cast<qint64>(kInstanceMessageSize)) return;
    socket->abort();
    socket->deleteLater();
  });
  if (socket->bytesAvailable() > 0) OnReadyRead(socket);
}

void InstanceServer::OnReadyRead(QLocalSocket* socket) {
  if (!handler_ || socket->state() != QLocalSocket::ConnectedState) return;
  if (!socket->property(kOpenRead).toBool()) {
    if (socket->bytesAvailable() < static_cast<qint64>(kInstanceMessageSize)) return;
    std::array<uint8_t, kInstanceMessageSize> bytes{};
    socket->read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    const auto message = DecodeInstanceMessage(bytes);
    if (!message) {
      socket->abort();
      socket->deleteLater();
      return;
    }
    if (message->message != msg::kOpen) {
      Answer(socket, *message, {});
      return;
    }
    // The OPEN's token record comes with it from a sender that has one; a sender that sends
    // none is not waited for long.
    socket->setProperty(kOpenRead, true);
    QTimer::singleShot(kTokenWaitMs, socket, [this, socket] {
      socket->setProperty(kTokenWaitOver, true);
      OnReadyRead(socket);
    });
  }
  const QByteArray pending =
      socket->peek(static_cast<qint64>(kActivationTokenHeaderSize + kActivationTokenMaxLength));
  const auto record = DecodeActivationToken(
      std::span(reinterpret_cast<const uint8_t*>(pending.constData()), pending.size()));
  using State = ActivationTokenRecord::State;
  if (record.state == State::kIncomplete && !socket->property(kTokenWaitOver).toBool()) return;
  if (record.state == State::kComplete) socket->skip(static_cast<qint64>(record.size));
  socket->setProperty(kOpenRead, false);
  Answer(socket, InstanceMessage{msg::kOpen, code::kOpen},
         record.state == State::kComplete ? record.token : std::string());
}

void InstanceServer::Answer(QLocalSocket* socket, const InstanceMessage& message,
                            const std::string& activationToken) {
  const QPointer<QLocalSocket> alive(socket);
  const intptr_t result = handler_(message.message, message.wParam, activationToken);
  if (!alive || socket->state() != QLocalSocket::ConnectedState) return;
  const auto reply = EncodeInstanceReply(static_cast<uint32_t>(result));
  socket->write(reinterpret_cast<const char*>(reply.data()), reply.size());
  socket->flush();
  socket->disconnectFromServer();
}

std::unique_ptr<QLocalSocket> ConnectToInstance(const QString& path, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (true) {
    auto socket = std::make_unique<QLocalSocket>();
    const int left = std::max(0, timeoutMs - static_cast<int>(clock.elapsed()));
    socket->connectToServer(path);
    if (socket->waitForConnected(left)) return socket;
    const auto error = socket->error();
    const bool notYet =
        error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
    if (!notYet || clock.elapsed() + kConnectRetryMs >= timeoutMs) return nullptr;
    QThread::msleep(kConnectRetryMs);
  }
}

uint32_t InstancePeerProcess(const QLocalSocket& connection) {
  const auto server = ReadPeerCredentials(connection.socketDescriptor());
  return IsSameUserPeer(server, CurrentUserId()) ? server->pid : 0;
}

bool SignalInstance(QLocalSocket& connection, uint32_t processId, bool kill, int timeoutMs,
                    std::string_view activationToken) {
  if (processId == 0 || InstancePeerProcess(connection) != processId) return false;
  const InstanceMessage message =
      kill ? InstanceMessage{msg::kKill, code::kKill} : InstanceMessage{msg::kOpen, code::kOpen};
  const auto head = EncodeInstanceMessage(message);
  QByteArray bytes(reinterpret_cast<const char*>(head.data()), head.size());
  if (!kill) {
    const auto token = EncodeActivationToken(activationToken);
    bytes.append(reinterpret_cast<const char*>(token.data()), static_cast<qsizetype>(token.size()));
  }
  QElapsedTimer clock;
  clock.start();
  connection.write(bytes);
  if (!connection.waitForBytesWritten(timeoutMs)) return false;
  // Like a sent window message: back only when the running instance has handled it, which
  // its reply says.
  while (connection.bytesAvailable() < static_cast<qint64>(kInstanceReplySize)) {
    const int left = timeoutMs - static_cast<int>(clock.elapsed());
    if (left <= 0 || !connection.waitForReadyRead(left)) break;
  }
  std::array<uint8_t, kInstanceReplySize> reply{};
  const bool answered = connection.read(reinterpret_cast<char*>(reply.data()), reply.size()) ==
                        static_cast<qint64>(kInstanceReplySize);
  connection.disconnectFromServer();
  return answered;
}

}  // namespace raderu
