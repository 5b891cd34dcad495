/*
 * Plays the server by hand over an in-memory network and feeds a real client Pong messages with
 * chosen send times. Client and network read one fake clock, so the round-trip figure depends on
 * the numbers the test sends and not on the machine's speed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/net/MemoryTransport.h"
#include "engine/net/NetCodec.h"
#include "engine/net/NetProtocol.h"
#include "engine/net/NetworkClient.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class ClientServerNumbersTest : public testing_support::TestWorld {};

// A Pong carries the client's own ping time back; one from a server that makes it up (far past,
// future, not a number) is dropped instead of overflowing the round-trip figure.
TEST_F(ClientServerNumbersTest, PongWithATimeThatIsNotOursIsDropped) {
  double now = 1000.0;
  auto net = MemoryNetwork::Create();
  net->SetClock([&] { return now; });
  auto fakeServer = net->NewTransport();
  ASSERT_TRUE(fakeServer->Listen("", 0, 4));
  NetworkClient client;
  client.SetClock([&] { return now; });
  client.Connect(net->NewTransport(), "", fakeServer->localPort());
  PeerId peer = kNoPeer;
  // The rounds let a connect or a message cross between the two ends; polling also captures the
  // peer id that pong needs for sending.
  auto pump = [&] {
    for (int i = 0; i < 3; ++i) {
      fakeServer->Service();
      TransportEvent ev;
      while (fakeServer->Poll(ev))
        if (ev.type == TransportEvent::Type::Connected) peer = ev.peer;
      client.Service();
    }
  };
  pump();
  ASSERT_NE(peer, kNoPeer);
  auto pong = [&](double sent) {
    NetWriter w;
    w.U8(static_cast<uint8_t>(proto::Op::Pong));
    w.I32(0);
    w.F64(now);
    w.F64(sent);
    fakeServer->Send(peer, NetChannel::Reliable, w.bytes());
    pump();
  };
  // The clock stands still during the exchange, so 0.05 s ago means about 50 ms.
  pong(now - 0.05);
  const int sane = client.RoundTripMs();
  EXPECT_GE(sane, 40);
  EXPECT_LE(sane, 60);
  const uint64_t droppedBefore = client.droppedMessages;
  for (double sent : {-1e200, now - 1e9, now + 5.0, std::numeric_limits<double>::quiet_NaN()}) {
    pong(sent);
    EXPECT_EQ(client.RoundTripMs(), sane) << sent;
  }
  // Each of the four bad times must count as one dropped message.
  EXPECT_EQ(client.droppedMessages, droppedBefore + 4);
}

}  // namespace
