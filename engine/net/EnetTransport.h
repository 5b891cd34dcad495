#pragma once

#include <deque>
#include <string>
#include <unordered_map>

#include "engine/net/Transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine {

// The real transport: UDP through ENet, two channels (reliable ordered, unreliable sequenced).
class EnetTransport : public Transport {
 public:
  EnetTransport();
  ~EnetTransport() override;
  void SetListenLimits(size_t maxPacketSize, int peersPerAddress) override;
  bool Listen(const std::string& address, uint16_t port, int maxPeers) override;
  PeerId Connect(const std::string& address, uint16_t port) override;
  uint16_t localPort() const override { return port_; }
  bool Send(PeerId peer, NetChannel channel, const uint8_t* data, size_t size) override;
  using Transport::Send;
  void DisconnectPeer(PeerId peer) override;
  void Service(int timeoutMs = 0) override;
  bool Poll(TransportEvent& event) override;
  void Close() override;
  int RoundTripMs(PeerId peer) const override;
  std::string PeerAddress(PeerId peer) const override;

  // Unfinished handshakes one address may hold, and how long one may take.
  static constexpr int kHandshakesPerAddress = 16;
  static constexpr double kHandshakeSeconds = 3.0;

  // ENet's own time-out for an unresponsive peer, in milliseconds (min and max).
  void SetPeerTimeout(uint32_t minimumMs, uint32_t maximumMs);

 private:
  _ENetPeer* Find(PeerId peer) const;
  // Drops handshakes past their time and, per address, the oldest past kHandshakesPerAddress.
  void PruneHandshakes();
  _ENetHost* host_ = nullptr;
  bool listening_ = false;
  uint16_t port_ = 0;
  PeerId nextPeer_ = 1;
  std::unordered_map<PeerId, _ENetPeer*> peers_;
  std::deque<TransportEvent> ready_;
  uint32_t timeoutMin_ = 5000, timeoutMax_ = 10000;
  size_t maxPacketSize_ = 0;
  int peersPerAddress_ = 0;
  // When each unfinished incoming handshake was first seen, by peer slot and its connect id.
  struct Handshake {
    uint32_t connectId;
    double since;
  };
  std::unordered_map<_ENetPeer*, Handshake> handshakes_;
};

}  // namespace engine
