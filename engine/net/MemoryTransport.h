#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include "engine/net/Transport.h"

namespace engine {

// What a link does to traffic: a delay, a random extra delay (which reorders unreliable traffic),
// and a loss rate. Reliable traffic is never lost or reordered; a lost try costs `resendDelay`.
struct LinkConditions {
  double delay = 0.0;
  double jitter = 0.0;
  double loss = 0.0;
  double resendDelay = 0.05;
};

class MemoryTransport;

// A process-local network for tests: transports made from one hub can reach each other by port.
class MemoryNetwork : public std::enable_shared_from_this<MemoryNetwork> {
 public:
  static std::shared_ptr<MemoryNetwork> Create();
  std::unique_ptr<MemoryTransport> NewTransport();

  // Seconds; the steady clock unless a test sets its own.
  void SetClock(std::function<double()> clock);
  double Now() const;
  // Applies to every link created afterwards and to existing ones.
  void SetConditions(const LinkConditions& conditions);
  LinkConditions conditions() const;
  void Seed(uint32_t seed);

 private:
  friend class MemoryTransport;
  MemoryNetwork() = default;
  struct Packet {
    double at;
    uint64_t order;
    TransportEvent event;
  };
  struct Endpoint {
    MemoryTransport* owner = nullptr;
    std::vector<Packet> inbox;
    std::map<PeerId, double> lastReliableAt;
    bool silent = false;
  };
  struct Link {
    int a, b;  // endpoint ids
    PeerId peerAtA, peerAtB;
    bool open = true;
  };
  void Deliver(int to, PeerId asPeer, TransportEvent event, bool reliable);

  mutable std::mutex mutex_;
  std::function<double()> clock_;
  LinkConditions conditions_;
  std::mt19937 rng_{12345};
  std::map<int, Endpoint> endpoints_;
  std::map<uint16_t, int> listeners_;
  std::vector<Link> links_;
  int nextEndpoint_ = 1;
  uint16_t nextPort_ = 40000;
  uint64_t nextOrder_ = 0;
};

class MemoryTransport : public Transport {
 public:
  ~MemoryTransport() override;
  bool Listen(const std::string& address, uint16_t port, int maxPeers) override;
  PeerId Connect(const std::string& address, uint16_t port) override;
  uint16_t localPort() const override { return port_; }
  bool Send(PeerId peer, NetChannel channel, const uint8_t* data, size_t size) override;
  using Transport::Send;
  void DisconnectPeer(PeerId peer) override;
  void Service(int timeoutMs = 0) override;
  bool Poll(TransportEvent& event) override;
  void Close() override;

  // A silent host sends nothing at all, as if its process had stalled.
  void SetSilent(bool silent);

 private:
  friend class MemoryNetwork;
  explicit MemoryTransport(std::shared_ptr<MemoryNetwork> net, int endpoint) : net_(std::move(net)), id_(endpoint) {}
  std::shared_ptr<MemoryNetwork> net_;
  int id_;
  uint16_t port_ = 0;
  int maxPeers_ = 0;
  PeerId nextPeer_ = 1;
  std::deque<TransportEvent> ready_;
};

}  // namespace engine
