/*
 * Checks order, delay, loss and disconnects for two transports that share one interface. The ENet
 * tests use real loopback sockets and real deadlines, while the in-memory tests move a fake clock
 * by hand. Messages carry a sequence number in their first four bytes, written by Numbered and
 * read by NumberOf, so a receiver can tell whether any is lost or out of order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "engine/net/EnetTransport.h"
#include "engine/net/MemoryTransport.h"

using namespace engine;

namespace {

// The size must be at least 4 to hold the number; the remaining bytes are filler.
std::vector<uint8_t> Numbered(uint32_t n, size_t size = 64) {
  std::vector<uint8_t> b(size, 0xab);
  std::memcpy(b.data(), &n, 4);
  return b;
}
uint32_t NumberOf(const std::vector<uint8_t>& b) {
  uint32_t n = 0;
  std::memcpy(&n, b.data(), 4);
  return n;
}

// Services both ends until `done` or the deadline passes.
template <class F>
bool PumpUntil(Transport& a, Transport& b, F done, double seconds = 10.0) {
  // The predicate runs after both ends are serviced, so it may poll events and send more traffic
  // itself, as the test below does.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    a.Service(1);
    b.Service(1);
    if (done()) return true;
  }
  return false;
}

TEST(EnetTransport, TenThousandReliableMessagesArriveInOrderOnLoopback) {
  EnetTransport server, client;
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, 4));
  ASSERT_NE(server.localPort(), 0);
  PeerId toServer = client.Connect("127.0.0.1", server.localPort());
  ASSERT_NE(toServer, kNoPeer);

  PeerId serverSide = kNoPeer;
  bool clientConnected = false;
  // Both ends must report the connection: the server's event gives its peer id, and the client's
  // shows that it may start sending.
  ASSERT_TRUE(PumpUntil(server, client, [&] {
    TransportEvent e;
    while (server.Poll(e))
      if (e.type == TransportEvent::Type::Connected) serverSide = e.peer;
    while (client.Poll(e))
      if (e.type == TransportEvent::Type::Connected) clientConnected = true;
    return serverSide != kNoPeer && clientConnected;
  }));

  const uint32_t count = 10000;
  uint32_t sent = 0, expected = 0;
  bool inOrder = true;
  bool sendFailed = false;
  ASSERT_TRUE(PumpUntil(server, client, [&] {
    // Sends at most 500 a round, so the 10000 messages are spread over at least 20 rounds and
    // receiving goes on between the batches.
    for (int i = 0; i < 500 && sent < count; ++i)
      sendFailed |= !client.Send(toServer, NetChannel::Reliable, Numbered(sent++));
    TransportEvent e;
    while (server.Poll(e)) {
      if (e.type != TransportEvent::Type::Received) continue;
      if (NumberOf(e.data) != expected) inOrder = false;
      // Counts each arrival, even one out of order, so a wrong order ends as a failed inOrder
      // check while a lost message ends in a timeout.
      ++expected;
    }
    return expected == count;
  }));
  EXPECT_FALSE(sendFailed);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(expected, count);
}

TEST(EnetTransport, ConnectingToNothingReportsADisconnect) {
  EnetTransport probe;
  ASSERT_TRUE(probe.Listen("127.0.0.1", 0, 1));
  // Opening a listener and closing it again yields a port number that was free a moment ago.
  const uint16_t port = probe.localPort();
  probe.Close();  // nothing listens there now
  EnetTransport client;
  // Short timeouts let the attempt fail well inside the ten second deadline.
  client.SetPeerTimeout(200, 400);
  // Connect gives a valid peer even though nobody answers; the failure arrives later as a
  // Disconnected event.
  ASSERT_NE(client.Connect("127.0.0.1", port), kNoPeer);
  bool failed = false;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!failed && std::chrono::steady_clock::now() < until) {
    client.Service(5);
    TransportEvent e;
    while (client.Poll(e)) failed |= e.type == TransportEvent::Type::Disconnected;
  }
  EXPECT_TRUE(failed);
}

// A connected server and client on one simulated link, with the clock in the test's hands.
struct MemoryPair {
  std::shared_ptr<MemoryNetwork> net = MemoryNetwork::Create();
  double now = 0;
  std::unique_ptr<MemoryTransport> server, client;
  PeerId toServer = kNoPeer, serverSide = kNoPeer;

  explicit MemoryPair(LinkConditions c) {
    // The clock captures this object's address, so a pair must stay where it was built and not be
    // copied or moved.
    net->SetClock([this] { return now; });
    net->SetConditions(c);
    server = net->NewTransport();
    client = net->NewTransport();
    server->Listen("", 0, 8);
    toServer = client->Connect("", server->localPort());
    Settle();
    TransportEvent e;
    while (server->Poll(e))
      if (e.type == TransportEvent::Type::Connected) serverSide = e.peer;
    // Throws away the client's own connect event, so later polls see only what a test causes.
    while (client->Poll(e)) {
    }
  }
  // Jumps 100 s, far beyond the delays used here, so everything still in flight is due when both
  // ends are serviced.
  void Settle() {
    now += 100;
    server->Service();
    client->Service();
  }
  // Empties the server's whole queue; events of another type or channel are lost and cannot be
  // read by a second call.
  std::vector<uint32_t> Received(NetChannel channel) {
    std::vector<uint32_t> out;
    TransportEvent e;
    while (server->Poll(e))
      if (e.type == TransportEvent::Type::Received && e.channel == channel) out.push_back(NumberOf(e.data));
    return out;
  }
};

TEST(MemoryTransport, ReliableTrafficStaysOrderedAndCompleteUnderLossAndJitter) {
  MemoryPair p({0.01, 0.05, 0.3, 0.05});
  ASSERT_NE(p.serverSide, kNoPeer);
  for (uint32_t i = 0; i < 500; ++i) {
    p.client->Send(p.toServer, NetChannel::Reliable, Numbered(i, 8));
    p.client->Send(p.toServer, NetChannel::Unreliable, Numbered(i, 8));
    p.now += 0.001;
  }
  p.Settle();
  std::vector<uint32_t> reliable, unreliable;
  TransportEvent e;
  // Polls directly and sorts by channel, because Received would discard the other channel's
  // messages.
  while (p.server->Poll(e)) {
    if (e.type != TransportEvent::Type::Received) continue;
    (e.channel == NetChannel::Reliable ? reliable : unreliable).push_back(NumberOf(e.data));
  }
  // Stops the test on a wrong count, so the loop below cannot index past the end.
  ASSERT_EQ(reliable.size(), 500u);
  for (uint32_t i = 0; i < 500; ++i) EXPECT_EQ(reliable[i], i);
  // Unreliable traffic is thinned and shuffled by the same conditions.
  EXPECT_LT(unreliable.size(), 450u);
  EXPECT_GT(unreliable.size(), 250u);
  EXPECT_FALSE(std::is_sorted(unreliable.begin(), unreliable.end()));
}

TEST(MemoryTransport, DelayHoldsTrafficAndDisconnectReachesTheOtherEnd) {
  // With a delay of 0.2 s, nothing may arrive after 0.1 s, and the message must be there after
  // 0.25 s.
  MemoryPair p({0.2, 0, 0, 0});
  p.client->Send(p.toServer, NetChannel::Reliable, Numbered(7, 8));
  p.now += 0.1;
  p.server->Service();
  EXPECT_TRUE(p.Received(NetChannel::Reliable).empty());
  p.now += 0.15;
  p.server->Service();
  EXPECT_EQ(p.Received(NetChannel::Reliable), std::vector<uint32_t>{7});

  p.client->DisconnectPeer(p.toServer);
  // Sending fails at once on the closing side, while the server learns of the disconnect only
  // after the link delay.
  EXPECT_FALSE(p.client->Send(p.toServer, NetChannel::Reliable, Numbered(8, 8)));
  p.Settle();
  TransportEvent e;
  bool gone = false;
  while (p.server->Poll(e)) gone |= e.type == TransportEvent::Type::Disconnected && e.peer == p.serverSide;
  EXPECT_TRUE(gone);
}

TEST(MemoryTransport, ConnectingToAClosedPortFails) {
  auto net = MemoryNetwork::Create();
  auto client = net->NewTransport();
  // Nothing listens on this new network, so the attempt must fail; after one Service the failure
  // is the first event in the queue.
  client->Connect("", 9);
  client->Service();
  TransportEvent e;
  ASSERT_TRUE(client->Poll(e));
  EXPECT_EQ(e.type, TransportEvent::Type::Disconnected);
}

}  // namespace
