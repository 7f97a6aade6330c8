#pragma once
// The single-instance rule over a per-user local socket. An exclusive lock on a file beside
// the socket stands for the named mutex: whoever holds it is the running instance, and only
// the holder removes a socket file left by a crash and listens. Through the socket the running
// instance's main window takes the OPEN and KILL messages of later instances. Both ends check
// that the other end runs as the same user.
#include <QLocalSocket>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/InstanceLock.h"
#include "platform/InstanceMessage.h"
#include "platform/PeerCredentials.h"

namespace raderu {

// <runtime folder>/<mutex name>-<user id>. The runtime folder is $XDG_RUNTIME_DIR (Qt checks
// that it is the user's own, mode 0700), or the per-user folder Qt makes when it is unset.
QString InstanceSocketPath(const QString& mutexName);
// The lock file of the instance socket at socketPath.
QString InstanceLockPath(const QString& socketPath);

class InstanceServer : public QObject {
  Q_OBJECT

 public:
  // Handles an accepted message on the server's thread; the result goes back to the sender.
  // An OPEN comes with the sender's activation token (empty when it had none).
  using Handler = std::function<intptr_t(uint32_t message, uint32_t wParam,
                                         const std::string& activationToken)>;

  enum class ListenResult {
    kListening,
    kHeldElsewhere,  // another process holds the instance lock
    kFailed,         // the lock is held here, but the socket cannot be made
    kNoLock,         // the lock file cannot be made or is not this user's
  };

  // At most this many accepted connections at once; later ones wait in the socket's
  // backlog of the same length.
  static constexpr int kMaxConnections = 8;
  // A peer that connects and then says nothing is dropped after this long.
  static constexpr int kIdleConnectionMs = 2000;

  // Serves only peers running as ownerUid.
  explicit InstanceServer(uint32_t ownerUid = CurrentUserId(), QObject* parent = nullptr);
  ~InstanceServer() override;

  // Takes the instance lock (InstanceLockPath(path)) and, holding it, removes a socket file
  // left at path by a crashed instance and listens there, owner-only. The lock is kept while
  // the server lives, also when listening fails.
  ListenResult Listen(const QString& path);
  // Messages that arrive before the handler is set wait for it.
  void SetHandler(Handler handler);
  // Stops listening, removes the socket file and releases the lock. Connections already
  // accepted are answered still.
  void Close();
  bool IsListening() const { return listenFd_ >= 0; }
  int OpenConnections() const { return openConnections_; }

 signals:
  // A connection from another user (or of unknown credentials) was closed unheard.
  void peerRefused();
  // Accepting failed for want of resources (descriptors, memory); the server tries again.
  void acceptPaused();

 private:
  bool OpenListener();
  void CloseListener();
  void OnAcceptable();
  void OnRetry();
  void Adopt(int fd);
  void OnReadyRead(QLocalSocket* socket);
  void Answer(QLocalSocket* socket, const InstanceMessage& message,
              const std::string& activationToken);
  void UpdateNotifier();

  uint32_t ownerUid_;
  Handler handler_;
  InstanceLock lock_;
  QString path_;
  int listenFd_ = -1;
  uint64_t socketInode_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer retry_;
  int openConnections_ = 0;
};

// A connection to the instance socket; null when nobody answers within timeoutMs. Tries
// again while the socket is missing or refuses, which it does while the running instance is
// between taking its lock and listening.
std::unique_ptr<QLocalSocket> ConnectToInstance(const QString& path, int timeoutMs);

// The process at the server end of the connection when it runs as this user; 0 otherwise.
// Taken from the socket's credentials, not from any list.
uint32_t InstancePeerProcess(const QLocalSocket& connection);

// Sends OPEN (with the activation token, see InstanceMessage.h), or KILL, over the
// connection when its server is process processId of this user, and waits (at most
// timeoutMs) until the running instance has handled it. True only when its reply came.
bool SignalInstance(QLocalSocket& connection, uint32_t processId, bool kill, int timeoutMs,
                    std::string_view activationToken = {});

}  // namespace raderu
