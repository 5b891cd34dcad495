/*
 * Moves transport events between endpoints of one process through per-endpoint inboxes, with no
 * sockets involved. Connect, Send and DisconnectPeer find or change a link under the hub's mutex
 * and hand an event to Deliver, which stamps it with a due time. The receiver sees it once its own
 * Service has moved due packets into ready_ and Poll has taken them out. The hub's state is shared
 * by its transports and guarded by that one mutex, which is not recursive.
 */
#include "engine/net/MemoryTransport.h"

#include <algorithm>
#include <chrono>

namespace engine {

// The constructor is private, so make_shared cannot reach it. The hub has to live in a shared_ptr
// because NewTransport calls shared_from_this.
std::shared_ptr<MemoryNetwork> MemoryNetwork::Create() { return std::shared_ptr<MemoryNetwork>(new MemoryNetwork()); }

std::unique_ptr<MemoryTransport> MemoryNetwork::NewTransport() {
  std::lock_guard lock(mutex_);
  const int id = nextEndpoint_++;
  auto t = std::unique_ptr<MemoryTransport>(new MemoryTransport(shared_from_this(), id));
  endpoints_[id].owner = t.get();
  return t;
}

void MemoryNetwork::SetClock(std::function<double()> clock) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
}

// Takes no lock: Deliver and Service call it with mutex_ held, and locking again would deadlock.
// For the same reason a custom clock must not call hub methods that lock.
double MemoryNetwork::Now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void MemoryNetwork::SetConditions(const LinkConditions& conditions) {
  std::lock_guard lock(mutex_);
  conditions_ = conditions;
}

LinkConditions MemoryNetwork::conditions() const {
  std::lock_guard lock(mutex_);
  return conditions_;
}

void MemoryNetwork::Seed(uint32_t seed) {
  std::lock_guard lock(mutex_);
  rng_.seed(seed);
}

// The caller must hold mutex_. asPeer is the receiver's own id for the sender. With delay 0.1,
// jitter 0.04 and a draw of 0.5, the packet is due 0.12 seconds from now.
void MemoryNetwork::Deliver(int to, PeerId asPeer, TransportEvent event, bool reliable) {
  auto it = endpoints_.find(to);
  if (it == endpoints_.end()) return;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double at = Now() + conditions_.delay + conditions_.jitter * unit(rng_);
  if (!reliable) {
    if (conditions_.loss > 0 && unit(rng_) < conditions_.loss) return;
  } else {
    // Each lost try only postpones the packet, and the count stops at 8, so even a loss of 1
    // delivers: with the default resendDelay it comes 0.4 seconds later.
    for (int tries = 0; tries < 8 && conditions_.loss > 0 && unit(rng_) < conditions_.loss; ++tries)
      at += conditions_.resendDelay;
    // Jitter must not reorder reliable traffic, so a packet is never due before the previous
    // reliable one from that peer. One computed for 1.10 after one due at 1.15 also becomes 1.15,
    // and the order number settles the tie.
    double& last = it->second.lastReliableAt[asPeer];
    at = std::max(at, last);
    last = at;
  }
  event.peer = asPeer;
  it->second.inbox.push_back({at, nextOrder_++, std::move(event)});
}

MemoryTransport::~MemoryTransport() { Close(); }

// The address is ignored; the port alone identifies a listener. Port 0 takes the next unused
// number, and a port already taken returns false.
bool MemoryTransport::Listen(const std::string&, uint16_t port, int maxPeers) {
  if (!net_) return false;
  std::lock_guard lock(net_->mutex_);
  if (port == 0) {
    while (net_->listeners_.count(net_->nextPort_)) ++net_->nextPort_;
    port = net_->nextPort_++;
  } else if (net_->listeners_.count(port)) {
    return false;
  }
  net_->listeners_[port] = id_;
  port_ = port;
  maxPeers_ = maxPeers;
  return true;
}

// Returns an id at once; whether the connection worked is told later by a Connected or
// Disconnected event carrying that id.
PeerId MemoryTransport::Connect(const std::string&, uint16_t port) {
  if (!net_) return kNoPeer;
  std::lock_guard lock(net_->mutex_);
  const PeerId mine = nextPeer_++;
  auto it = net_->listeners_.find(port);
  MemoryTransport* server = nullptr;
  if (it != net_->listeners_.end()) {
    server = net_->endpoints_[it->second].owner;
    int open = 0;
    // The accepting side of a link is stored as b, so links this server opened itself do not count
    // towards its limit. A maxPeers_ of 0 means no limit.
    for (auto& l : net_->links_)
      if (l.open && l.b == server->id_) ++open;
    if (server->maxPeers_ > 0 && open >= server->maxPeers_) server = nullptr;
  }
  if (!server) {
    TransportEvent e;
    e.type = TransportEvent::Type::Disconnected;
    e.peer = mine;
    // A refusal skips Deliver and its delays, so Poll returns it without a Service call.
    ready_.push_back(std::move(e));
    return mine;
  }
  // Each side numbers its peers on its own, so the two ids of one link may differ.
  const PeerId theirs = server->nextPeer_++;
  net_->links_.push_back({id_, server->id_, mine, theirs, true});
  TransportEvent c;
  c.type = TransportEvent::Type::Connected;
  net_->Deliver(server->id_, theirs, c, true);
  net_->Deliver(id_, mine, c, true);
  return mine;
}

bool MemoryTransport::Send(PeerId peer, NetChannel channel, const uint8_t* data, size_t size) {
  if (!net_) return false;
  std::lock_guard lock(net_->mutex_);
  for (auto& l : net_->links_) {
    if (!l.open) continue;
    int to;
    PeerId as;
    if (l.a == id_ && l.peerAtA == peer) {
      to = l.b, as = l.peerAtB;
    } else if (l.b == id_ && l.peerAtB == peer) {
      to = l.a, as = l.peerAtA;
    } else {
      continue;
    }
    // The sender is told the send worked, so a stalled host cannot notice its own silence.
    if (net_->endpoints_[id_].silent) return true;
    TransportEvent e;
    e.type = TransportEvent::Type::Received;
    e.channel = channel;
    e.data.assign(data, data + size);
    net_->Deliver(to, as, std::move(e), channel == NetChannel::Reliable);
    return true;
  }
  return false;
}

// Only the other end gets a Disconnected event; the caller gets none. Packets already in an inbox
// still arrive.
void MemoryTransport::DisconnectPeer(PeerId peer) {
  if (!net_) return;
  std::lock_guard lock(net_->mutex_);
  for (auto& l : net_->links_) {
    if (!l.open) continue;
    if (l.a == id_ && l.peerAtA == peer) {
      l.open = false;
      TransportEvent e;
      e.type = TransportEvent::Type::Disconnected;
      if (!net_->endpoints_[id_].silent) net_->Deliver(l.b, l.peerAtB, std::move(e), true);
    } else if (l.b == id_ && l.peerAtB == peer) {
      l.open = false;
      TransportEvent e;
      e.type = TransportEvent::Type::Disconnected;
      if (!net_->endpoints_[id_].silent) net_->Deliver(l.a, l.peerAtA, std::move(e), true);
    }
  }
  // Erasing waits until the loop is over, since it would invalidate the loop's iterators.
  std::erase_if(net_->links_, [](const MemoryNetwork::Link& l) { return !l.open; });
}

void MemoryTransport::Service(int) {
  if (!net_) return;
  std::lock_guard lock(net_->mutex_);
  auto& inbox = net_->endpoints_[id_].inbox;
  if (inbox.empty()) return;
  const double now = net_->Now();
  // Inboxes are filled in sending order, not due order. Sorting lets the loop below stop at the
  // first packet that is not due yet.
  std::sort(inbox.begin(), inbox.end(), [](const MemoryNetwork::Packet& x, const MemoryNetwork::Packet& y) {
    return x.at != y.at ? x.at < y.at : x.order < y.order;
  });
  size_t n = 0;
  while (n < inbox.size() && inbox[n].at <= now) ready_.push_back(std::move(inbox[n++].event));
  inbox.erase(inbox.begin(), inbox.begin() + static_cast<long>(n));
}

bool MemoryTransport::Poll(TransportEvent& event) {
  if (ready_.empty()) return false;
  event = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

// Peers are collected first because DisconnectPeer locks the mutex itself and erases from links_.
// A second call, such as the destructor's, finds net_ null and returns.
void MemoryTransport::Close() {
  if (!net_) return;
  std::vector<PeerId> peers;
  {
    std::lock_guard lock(net_->mutex_);
    for (auto& l : net_->links_) {
      if (l.open && l.a == id_) peers.push_back(l.peerAtA);
      if (l.open && l.b == id_) peers.push_back(l.peerAtB);
    }
  }
  for (PeerId p : peers) DisconnectPeer(p);
  std::lock_guard lock(net_->mutex_);
  if (port_ && net_->listeners_.count(port_) && net_->listeners_[port_] == id_) net_->listeners_.erase(port_);
  net_->endpoints_.erase(id_);
  net_.reset();
}

// Gates Send and the notice from DisconnectPeer; packets to this host still arrive.
void MemoryTransport::SetSilent(bool silent) {
  if (!net_) return;
  std::lock_guard lock(net_->mutex_);
  net_->endpoints_[id_].silent = silent;
}

}  // namespace engine
