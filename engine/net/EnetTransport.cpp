/*
 * Carries network messages over ENet, as a listening server or a connecting client, and hides
 * ENet's peers behind numeric ids. The id is kept both in peers_ and in the ENet peer's data
 * pointer, and the two must change together. Service does the network work and queues events in
 * ready_, which the caller then takes one at a time with Poll. Nothing is sent or received in the
 * background, so Service has to be called regularly. One process-wide count lets several
 * transports share a single ENet initialisation.
 */
#include "engine/net/EnetTransport.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetProtocol.h"

namespace engine {

namespace {
std::mutex gInitMutex;
// Guarded by gInitMutex. The first user initialises ENet and the last one shuts it down.
int gInitCount = 0;

bool InitEnet() {
  std::lock_guard lock(gInitMutex);
  if (gInitCount == 0 && enet_initialize() != 0) return false;
  ++gInitCount;
  return true;
}

void ReleaseEnet() {
  std::lock_guard lock(gInitMutex);
  if (gInitCount > 0 && --gInitCount == 0) enet_deinitialize();
}

// The pointer holds the number itself, so there is nothing to free. The callers rely on a null
// pointer reading as kNoPeer, meaning a peer without an id.
PeerId IdOf(ENetPeer* p) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(p->data)); }
}  // namespace

EnetTransport::EnetTransport() {
  if (!InitEnet()) Debug::LogError("[Net]: ENet could not be initialised");
}

EnetTransport::~EnetTransport() {
  // The host has to go while ENet is still initialised, so Close comes before the release.
  Close();
  ReleaseEnet();
}

// Only stores the values. Listen reads them when it creates the host, so a later call does not
// affect a host already listening.
void EnetTransport::SetListenLimits(size_t maxPacketSize, int peersPerAddress) {
  maxPacketSize_ = maxPacketSize;
  peersPerAddress_ = peersPerAddress;
}

bool EnetTransport::Listen(const std::string& address, uint16_t port, int maxPeers) {
  // One transport has one host, so this also refuses after Connect has created one, until Close.
  if (host_) return false;
  ENetAddress addr{};
  if (address.empty() || address == "0.0.0.0") {
    addr.host = ENET_HOST_ANY;
  } else if (enet_address_set_host(&addr, address.c_str()) != 0) {
    return false;
  }
  addr.port = port;
  // ENet numbers peers with 12 bits.
  const size_t slots =
      std::min<size_t>(maxPeers > 0 ? static_cast<size_t>(maxPeers) : 64, ENET_PROTOCOL_MAXIMUM_PEER_ID);
  // Two channels, matching Send: 0 for reliable and 1 for unreliable. The zeros leave bandwidth
  // unlimited.
  host_ = enet_host_create(&addr, slots, 2, 0, 0);
  if (!host_) return false;
  listening_ = true;
  // Without these ENet reassembles packets of up to 32 MB and gives one address 4,095 peers.
  host_->maximumPacketSize = maxPacketSize_ > 0 ? maxPacketSize_ : proto::kMaxMessageBytes;
  // ENet counts unfinished handshakes with the finished connections of an address; they get room
  // of their own, so a stranger's half-open flood cannot fill what the players behind it need.
  if (peersPerAddress_ > 0) host_->duplicatePeers = static_cast<size_t>(peersPerAddress_ + kHandshakesPerAddress);
  // With port 0 the system picks a free port, so the real one is read back from the socket.
  ENetAddress bound{};
  if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
  return true;
}

// Returns an id as soon as the attempt starts. The outcome arrives later through Service and Poll,
// as Connected or, if the attempt fails, Disconnected.
PeerId EnetTransport::Connect(const std::string& address, uint16_t port) {
  if (!host_) {
    // No address means this host accepts no incoming connections, and its single slot allows one
    // connection at a time.
    host_ = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!host_) return kNoPeer;
    // A server sends nothing bigger than the protocol's largest message.
    host_->maximumPacketSize = proto::kMaxMessageBytes;
  }
  ENetAddress addr{};
  if (enet_address_set_host(&addr, address.empty() ? "127.0.0.1" : address.c_str()) != 0) return kNoPeer;
  addr.port = port;
  ENetPeer* p = enet_host_connect(host_, &addr, 2, 0);
  if (!p) return kNoPeer;
  const PeerId id = nextPeer_++;
  // Set before the handshake ends, so Service recognises the connect event as this attempt and
  // does not hand out a second id.
  p->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
  enet_peer_timeout(p, 0, timeoutMin_, timeoutMax_);
  peers_[id] = p;
  return id;
}

ENetPeer* EnetTransport::Find(PeerId peer) const {
  auto it = peers_.find(peer);
  return it == peers_.end() ? nullptr : it->second;
}

// Fails for an unknown id and for a peer still connecting, so wait for Connected first. ENet
// copies the data, and the caller may reuse its buffer at once.
bool EnetTransport::Send(PeerId peer, NetChannel channel, const uint8_t* data, size_t size) {
  ENetPeer* p = Find(peer);
  if (!p || p->state != ENET_PEER_STATE_CONNECTED) return false;
  const bool reliable = channel == NetChannel::Reliable;
  ENetPacket* packet = enet_packet_create(data, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!packet) return false;
  if (enet_peer_send(p, reliable ? 0 : 1, packet) != 0) {
    // ENet takes over the packet only when the send succeeds. After a failure it is still ours to
    // free.
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void EnetTransport::DisconnectPeer(PeerId peer) {
  ENetPeer* p = Find(peer);
  if (!p) return;
  // Later: queued packets (a goodbye message) still go out first.
  enet_peer_disconnect_later(p, 0);
  // Clearing the id makes Service ignore whatever this peer still sends, its final disconnect
  // included. The caller therefore gets no Disconnected event for a peer it dropped itself.
  p->data = nullptr;
  peers_.erase(peer);
}

void EnetTransport::Service(int timeoutMs) {
  if (!host_) return;
  ENetEvent ev;
  int wait = timeoutMs;
  while (enet_host_service(host_, &ev, static_cast<enet_uint32>(wait)) > 0) {
    // Only the first call may wait. The rest just drain what is already there, so a steady stream
    // of packets does not add a new wait each time.
    wait = 0;
    TransportEvent out;
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        PeerId id = IdOf(ev.peer);
        // No id means the peer came in from outside, so it gets one now. Our own connects already
        // carry theirs.
        if (id == kNoPeer) {
          id = nextPeer_++;
          ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
          enet_peer_timeout(ev.peer, 0, timeoutMin_, timeoutMax_);
          peers_[id] = ev.peer;
        }
        out.type = TransportEvent::Type::Connected;
        out.peer = id;
        ready_.push_back(std::move(out));
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = IdOf(ev.peer);
        if (id != kNoPeer) {
          out.type = TransportEvent::Type::Received;
          out.peer = id;
          out.channel = ev.channelID == 0 ? NetChannel::Reliable : NetChannel::Unreliable;
          out.data.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
          ready_.push_back(std::move(out));
        }
        // Freed even when the peer has no id. The payload was copied above, so the event does not
        // depend on the packet.
        enet_packet_destroy(ev.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        // Peers we let go ourselves carry no id any more: nothing to report.
        const PeerId id = IdOf(ev.peer);
        if (id != kNoPeer) {
          peers_.erase(id);
          // ENet reuses peer slots without clearing this pointer. A stale id would make the next
          // connection in the slot look like the old one.
          ev.peer->data = nullptr;
          out.type = TransportEvent::Type::Disconnected;
          out.peer = id;
          ready_.push_back(std::move(out));
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  PruneHandshakes();
}

// Limits handshakes that have not finished, by age and by number per address. The map is rebuilt
// on each pass, so those that completed or vanished drop out by themselves.
void EnetTransport::PruneHandshakes() {
  // Only a listening host has strangers' handshakes; a client's own connect carries its id.
  if (!host_ || !listening_) return;
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::map<enet_uint32, std::vector<std::pair<double, ENetPeer*>>> byAddress;
  std::unordered_map<ENetPeer*, Handshake> still;
  for (size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* p = &host_->peers[i];
    const bool unfinished = p->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
                            p->state == ENET_PEER_STATE_CONNECTION_PENDING ||
                            p->state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
    if (!unfinished || IdOf(p) != kNoPeer) continue;
    Handshake h{p->connectID, now};
    // A slot may have been reused since the last pass. The start time carries over only while the
    // connect id is the same, otherwise the age counts from now.
    if (auto it = handshakes_.find(p); it != handshakes_.end() && it->second.connectId == p->connectID) h = it->second;
    if (now - h.since > kHandshakeSeconds) {
      enet_peer_reset(p);
      continue;
    }
    still[p] = h;
    byAddress[p->address.host].push_back({h.since, p});
  }
  for (auto& [address, list] : byAddress) {
    if (list.size() <= static_cast<size_t>(kHandshakesPerAddress)) continue;
    // The oldest go first: a player arriving during a flood is among the newest.
    std::sort(list.begin(), list.end());
    // Resets all but the newest kHandshakesPerAddress. If that were 4 and the list held 6, i would
    // take 0 and 1, the two oldest. Adding on the left avoids subtracting unsigned sizes.
    for (size_t i = 0; i + kHandshakesPerAddress < list.size(); ++i) {
      enet_peer_reset(list[i].second);
      still.erase(list[i].second);
    }
  }
  handshakes_.swap(still);
}

// Returns false and leaves event untouched when nothing is queued. Call it in a loop after Service
// to take all the events.
bool EnetTransport::Poll(TransportEvent& event) {
  if (ready_.empty()) return false;
  event = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

// Does nothing without a host, so calling it again, or before the destructor, is harmless. Events
// already queued stay available to Poll.
void EnetTransport::Close() {
  if (!host_) return;
  for (auto& [id, p] : peers_) {
    enet_peer_disconnect(p, 0);
    p->data = nullptr;
  }
  // Sends the disconnect notices now, because the host is destroyed right after and no later
  // Service call could do it.
  enet_host_flush(host_);
  peers_.clear();
  handshakes_.clear();
  enet_host_destroy(host_);
  host_ = nullptr;
  listening_ = false;
}

std::string EnetTransport::PeerAddress(PeerId peer) const {
  ENetPeer* p = Find(peer);
  if (!p) return {};
  char text[64] = {};
  if (enet_address_get_host_ip(&p->address, text, sizeof text) != 0) return {};
  return text;
}

// An unknown peer gives 0, so check the id first where that matters.
int EnetTransport::RoundTripMs(PeerId peer) const {
  ENetPeer* p = Find(peer);
  return p ? static_cast<int>(p->roundTripTime) : 0;
}

// Applies to current peers at once and to later ones when they connect. A 0 selects ENet's own
// default for that value, as the first 0 passed here does for the retry limit.
void EnetTransport::SetPeerTimeout(uint32_t minimumMs, uint32_t maximumMs) {
  timeoutMin_ = minimumMs;
  timeoutMax_ = maximumMs;
  for (auto& [id, p] : peers_) enet_peer_timeout(p, 0, minimumMs, maximumMs);
}

}  // namespace engine
