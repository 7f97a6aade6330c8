#pragma once
// Who is at the other end of a local socket. Messages between instances are taken only
// from, and sent only to, processes of the same user.
#include <cstdint>
#include <optional>

namespace raderu {

struct PeerCredentials {
  uint32_t pid = 0;
  uint32_t uid = 0;
};

// The peer of a connected local socket (SO_PEERCRED); nothing when it cannot be asked.
std::optional<PeerCredentials> ReadPeerCredentials(intptr_t socketDescriptor);

// Accepted only when the peer is known and runs as ownUid.
bool IsSameUserPeer(const std::optional<PeerCredentials>& peer, uint32_t ownUid);

uint32_t CurrentUserId();
uint32_t CurrentProcessId();

}  // namespace raderu
