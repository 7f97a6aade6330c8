/*
 * Asks the kernel for the pid and uid at the other end of a local socket, and compares that uid
 * with this process's own.
 */
#include "platform/PeerCredentials.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace raderu {

std::optional<PeerCredentials> ReadPeerCredentials(intptr_t socketDescriptor) {
  if (socketDescriptor < 0) return std::nullopt;
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  // A short answer or a pid of 0 or less counts as not asked, so the caller refuses that peer.
  if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials,
                 &size) != 0 ||
      size != sizeof(credentials) || credentials.pid <= 0) {
    return std::nullopt;
  }
  return PeerCredentials{static_cast<uint32_t>(credentials.pid),
                         static_cast<uint32_t>(credentials.uid)};
}

bool IsSameUserPeer(const std::optional<PeerCredentials>& peer, uint32_t ownUid) {
  return peer.has_value() && peer->uid == ownUid;
}

uint32_t CurrentUserId() {
  return static_cast<uint32_t>(getuid());
}

uint32_t CurrentProcessId() {
  return static_cast<uint32_t>(getpid());
}

}  // namespace raderu
