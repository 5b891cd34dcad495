// Floods at ENet's level, over real loopback sockets.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/net/EnetTransport.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/NetworkClient.h"
#include "server/RoomServer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class EnetFlood : public testing_support::TestWorld {};

// A connection request as ENet writes one, which the sender never follows up.
std::vector<uint8_t> ConnectDatagram(uint32_t connectId) {
  std::vector<uint8_t> out(sizeof(enet_uint16) + sizeof(ENetProtocolConnect), 0);
  const enet_uint16 peerId = ENET_HOST_TO_NET_16(ENET_PROTOCOL_MAXIMUM_PEER_ID);
  std::memcpy(out.data(), &peerId, sizeof peerId);
  ENetProtocolConnect c{};
  c.header.command =
      static_cast<enet_uint8>(int(ENET_PROTOCOL_COMMAND_CONNECT) | int(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
  c.header.channelID = 0xFF;
  c.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
  c.outgoingPeerID = ENET_HOST_TO_NET_16(0);
  c.incomingSessionID = 0xFF;
  c.outgoingSessionID = 0xFF;
  c.mtu = ENET_HOST_TO_NET_32(1392);
  c.windowSize = ENET_HOST_TO_NET_32(32768);
  c.channelCount = ENET_HOST_TO_NET_32(2);
  c.packetThrottleInterval = ENET_HOST_TO_NET_32(5000);
  c.packetThrottleAcceleration = ENET_HOST_TO_NET_32(2);
  c.packetThrottleDeceleration = ENET_HOST_TO_NET_32(2);
  c.connectID = ENET_HOST_TO_NET_32(connectId);
  std::memcpy(out.data() + sizeof peerId, &c, sizeof c);
  return out;
}

bool ConnectsWithin(uint16_t port, double seconds) {
  NetworkClient client;
  client.SetNickName("player");
  if (!client.Connect("127.0.0.1", port)) return false;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
    client.Service();
    if (client.IsConnected()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// A UDP socket bound to `fromAddress` and the server's address on loopback, for sending it raw
// requests; the socket is -1 when that address cannot be bound here.
struct Flooder {
  int sock = -1;
  sockaddr_in to{};
  Flooder(const char* fromAddress, uint16_t port) {
    sock = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = inet_addr(fromAddress);
    if (sock >= 0 && bind(sock, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      close(sock);
      sock = -1;
    }
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = inet_addr("127.0.0.1");
    to.sin_port = htons(port);
  }
  ~Flooder() {
    if (sock >= 0) close(sock);
  }
  void Send(uint32_t connectId) const {
    const auto d = ConnectDatagram(connectId);
    sendto(sock, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
};

TEST_F(EnetFlood, HalfOpenConnectionsFromOneAddressCannotLockPlayersOut) {
  server::RoomServer srv;
  server::ServerOptions opt;
  opt.maxPeers = 16;
  opt.peersPerAddress = 8;
  ASSERT_TRUE(srv.StartThread(opt));

  // 3,000 requests from one UDP port on another loopback address, none of them answered.
  const Flooder flooder("127.0.0.2", srv.port());
  ASSERT_GE(flooder.sock, 0) << "no 127.0.0.2 here";
  for (uint32_t i = 0; i < 3000; ++i) {
    flooder.Send(i + 1);
    if (i % 200 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(ConnectsWithin(srv.port(), 2.0));
  srv.Stop();
}

// A stranger floods from the players' own address while it runs; players of that address still
// get in, and the half-open handshakes it leaves are few and short-lived.
TEST_F(EnetFlood, APlayerBehindTheFloodersAddressStillGetsIn) {
  server::RoomServer srv;
  server::ServerOptions opt;
  opt.maxPeers = 16;
  opt.peersPerAddress = 4;
  ASSERT_TRUE(srv.StartThread(opt));
  const Flooder flooder("127.0.0.1", srv.port());
  ASSERT_GE(flooder.sock, 0);
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    for (uint32_t i = 0; flooding; ++i) {
      flooder.Send(i + 1);
      if (i % 200 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(i < 3000 ? 1 : 20));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(ConnectsWithin(srv.port(), 2.0));
  flooding = false;
  flood.join();
  srv.Stop();
}

// The players of one address are counted once they said hello: past the limit the next is refused.
TEST_F(EnetFlood, OneAddressHoldsAtMostItsPlayers) {
  server::RoomServer srv;
  server::ServerOptions opt;
  opt.peersPerAddress = 2;
  ASSERT_TRUE(srv.StartThread(opt));
  std::vector<std::unique_ptr<NetworkClient>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<NetworkClient>());
    clients.back()->SetNickName("player");
    ASSERT_TRUE(clients.back()->Connect("127.0.0.1", srv.port()));
  }
  const auto start = std::chrono::steady_clock::now();
  auto connected = [&] {
    int n = 0;
    for (auto& c : clients) n += c->IsConnected() ? 1 : 0;
    return n;
  };
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < 2.0) {
    for (auto& c : clients) c->Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(connected(), 2);
  clients.clear();
  srv.Stop();
}

// A client takes nothing bigger than the protocol's largest message from its server.
TEST_F(EnetFlood, AClientRefusesAPacketPastTheProtocolsLargestMessage) {
  EnetTransport host;
  host.SetListenLimits(64 * 1024 * 1024, 0);
  ASSERT_TRUE(host.Listen("127.0.0.1", 0, 4));
  EnetTransport client;
  ASSERT_NE(client.Connect("127.0.0.1", host.localPort()), kNoPeer);
  PeerId toClient = kNoPeer;
  bool clientUp = false;
  for (int i = 0; i < 500 && (toClient == kNoPeer || !clientUp); ++i) {
    host.Service(1);
    client.Service(1);
    TransportEvent ev;
    while (host.Poll(ev))
      if (ev.type == TransportEvent::Type::Connected) toClient = ev.peer;
    while (client.Poll(ev)) clientUp |= ev.type == TransportEvent::Type::Connected;
  }
  ASSERT_NE(toClient, kNoPeer);
  host.Send(toClient, NetChannel::Unreliable, std::vector<uint8_t>(100 * 1024, 8));
  host.Send(toClient, NetChannel::Unreliable, std::vector<uint8_t>(proto::kMaxMessageBytes + 1, 7));
  std::vector<size_t> sizes;
  for (int i = 0; i < 400; ++i) {
    host.Service(1);
    client.Service(1);
    TransportEvent ev;
    while (client.Poll(ev))
      if (ev.type == TransportEvent::Type::Received) sizes.push_back(ev.data.size());
  }
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0], 100u * 1024u);
}

TEST_F(EnetFlood, PacketsOverTheMessageLimitAreRefusedBeforeReassembly) {
  server::RoomServer srv;
  server::ServerOptions opt;
  opt.maxMessageSize = 256 * 1024;
  ASSERT_TRUE(srv.StartThread(opt));
  EnetTransport sender;
  const PeerId peer = sender.Connect("127.0.0.1", srv.port());
  bool connected = false;
  for (int i = 0; i < 500 && !connected; ++i) {
    sender.Service(2);
    TransportEvent ev;
    while (sender.Poll(ev)) connected |= ev.type == TransportEvent::Type::Connected;
  }
  ASSERT_TRUE(connected);
  sender.Send(peer, NetChannel::Unreliable, std::vector<uint8_t>(200 * 1024, 2));
  sender.Send(peer, NetChannel::Unreliable, std::vector<uint8_t>(4 * 1024 * 1024, 1));
  for (int i = 0; i < 150; ++i) sender.Service(2);
  EXPECT_EQ(srv.stats().received.load(), 1u);
  EXPECT_EQ(srv.stats().oversized.load(), 0u);
  sender.Close();
  srv.Stop();
}

}  // namespace
