#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

using PeerId = uint32_t;
constexpr PeerId kNoPeer = 0;

// Channel 0 carries operations, events, calls and ownership in order; channel 1 carries state
// streams, which may be lost but never arrive older than what came before.
enum class NetChannel : uint8_t { Reliable = 0, Unreliable = 1 };

struct TransportEvent {
  enum class Type { Connected, Disconnected, Received };
  Type type = Type::Received;
  PeerId peer = kNoPeer;
  NetChannel channel = NetChannel::Reliable;
  std::vector<uint8_t> data;
};

// One host: a server listening for peers, or a client with the one peer it connected to.
class Transport {
 public:
  virtual ~Transport() = default;
  // Limits a listening host applies before a message reaches its owner: packets bigger than
  // maxPacketSize are refused before reassembly, and one address holds at most peersPerAddress
  // finished connections (the owner may hold it to fewer) plus its own few unfinished handshakes,
  // which are dropped when they take too long. 0 keeps the transport's default. Set before Listen.
  virtual void SetListenLimits(size_t /*maxPacketSize*/, int /*peersPerAddress*/) {}
  // Accepts peers on address:port; port 0 picks a free one (see localPort).
  virtual bool Listen(const std::string& address, uint16_t port, int maxPeers) = 0;
  // Starts connecting; a Connected event (or Disconnected on failure) follows. kNoPeer on failure.
  virtual PeerId Connect(const std::string& address, uint16_t port) = 0;
  virtual uint16_t localPort() const = 0;
  virtual bool Send(PeerId peer, NetChannel channel, const uint8_t* data, size_t size) = 0;
  bool Send(PeerId peer, NetChannel channel, const std::vector<uint8_t>& data) {
    return Send(peer, channel, data.data(), data.size());
  }
  // Ends a peer's connection after what was already sent; no event follows for it locally.
  virtual void DisconnectPeer(PeerId peer) = 0;
  // Sends what is queued and collects what arrived; waits up to timeoutMs for the first event.
  virtual void Service(int timeoutMs = 0) = 0;
  virtual bool Poll(TransportEvent& event) = 0;
  virtual void Close() = 0;
  // Round-trip estimate to a peer in milliseconds (0 when unknown).
  virtual int RoundTripMs(PeerId /*peer*/) const { return 0; }
  // The peer's network address without its port ("" when unknown): players behind one address
  // are counted together.
  virtual std::string PeerAddress(PeerId /*peer*/) const { return {}; }
};

}  // namespace engine
