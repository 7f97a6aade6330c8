#pragma once
// The single-instance rule over a per-user local socket. The socket stands for the named
// mutex: it exists while an instance holds the mutex, and through it the running instance's
// main window takes the OPEN and KILL messages of later instances. Both ends check that the
// other end runs as the same user.
#include <QLocalServer>
#include <QLocalSocket>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/PeerCredentials.h"

namespace raderu {

// <runtime folder>/<mutex name>-<user id>. The runtime folder is $XDG_RUNTIME_DIR (Qt checks
// that it is the user's own, mode 0700), or the per-user folder Qt makes when it is unset.
QString InstanceSocketPath(const QString& mutexName);

class InstanceServer : public QObject {
  Q_OBJECT

 public:
  // Handles an accepted message on the server's thread; the result goes back to the sender.
  using Handler = std::function<intptr_t(uint32_t message, uint32_t wParam)>;

  // Serves only peers running as ownerUid.
  explicit InstanceServer(uint32_t ownerUid = CurrentUserId(), QObject* parent = nullptr);

  // Listens at path, owner-only. A socket file left there by a crashed instance is removed
  // first, so call this only after connecting to path failed.
  bool Listen(const QString& path);
  void SetHandler(Handler handler);
  // Stops listening and removes the socket file.
  void Close();
  bool IsListening() const { return server_.isListening(); }

 signals:
  // A connection from another user (or of unknown credentials) was closed unheard.
  void peerRefused();

 private:
  void OnNewConnection();
  void OnReadyRead(QLocalSocket* socket);

  QLocalServer server_;
  uint32_t ownerUid_;
  Handler handler_;
};

// A connection to the instance socket; null when nobody answers within timeoutMs.
std::unique_ptr<QLocalSocket> ConnectToInstance(const QString& path, int timeoutMs);

// Sends OPEN, or KILL, over the connection when its server is process processId of this
// user, and waits (at most timeoutMs) until the running instance has handled it. False when
// nothing was signalled.
bool SignalInstance(QLocalSocket& connection, uint32_t processId, bool kill, int timeoutMs);

}  // namespace raderu
