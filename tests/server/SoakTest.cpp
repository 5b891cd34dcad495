#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/net/MemoryTransport.h"
#include "server/RoomServer.h"
#include "server/host/BotHarness.h"
#include "tests/support/TestWorld.h"

namespace {

// Seconds of play: a few in CI, more with TINKER_SOAK_SECONDS=600 (on the fake clock, so a long
// soak runs much faster than real time).
double SoakSeconds() {
  const char* v = std::getenv("TINKER_SOAK_SECONDS");
  const double s = v ? std::atof(v) : 0.0;
  return s > 0 ? s : 6.0;
}

class Soak : public testing_support::TestWorld {};

}  // namespace

TEST_F(Soak, FourBotsOnALossyDelayedReorderingLinkKeepCallsInOrderAndEndAlike) {
  double now = 1000.0;
  auto clock = [&] { return now; };
  auto net = engine::MemoryNetwork::Create();
  net->SetClock(clock);
  net->Seed(20240601);
  engine::LinkConditions lossy;
  lossy.loss = 0.10;
  lossy.delay = 0.050;
  lossy.jitter = 0.030;  // unreliable traffic overtakes itself
  net->SetConditions(lossy);

  server::RoomServer rooms(net->NewTransport());
  server::ServerOptions options;
  options.clock = clock;
  ASSERT_TRUE(rooms.Start(options));

  server::BotOptions bots;
  bots.bots = 4;
  bots.seconds = SoakSeconds();
  bots.sessionSeconds = 1.0;
  bots.timeLimit = bots.seconds + 120.0;
  server::BotHarness harness(
      *world, [&] { return net->NewTransport(); }, "", rooms.port(), bots);
  harness.SetClock(clock);
  harness.SetPump([&] {
    now += 0.005;
    rooms.Service(0);
  });
  harness.SetMemoryProbe([&] { return rooms.ApproxMemoryBytes(); });
  const server::BotReport report = harness.Run();

  EXPECT_TRUE(report.ok()) << report.Summary();
  std::printf("soak: %s\n", report.Summary().c_str());
  EXPECT_EQ(report.orderErrors, 0u) << report.Summary();
  EXPECT_TRUE(report.sameState) << report.Summary();
  EXPECT_GT(report.joins, 2 * bots.bots) << "bots should leave and rejoin: " << report.Summary();
  EXPECT_GT(report.bufferedReceived, report.bufferedSent);  // every call reaches several players
  EXPECT_GT(report.streamsReceived, 0u);

  // Flat: the later joins find the server no bigger than the early ones did, and once everyone
  // has gone nothing is left.
  const auto& m = report.memorySamples;
  ASSERT_GE(m.size(), 4u);
  const size_t half = (m.size() - 1) / 2;
  const size_t early = *std::max_element(m.begin(), m.begin() + static_cast<long>(half));
  const size_t late = *std::max_element(m.begin() + static_cast<long>(half), m.end() - 1);
  EXPECT_LE(late, early * 2 + 4096) << report.Summary();
  EXPECT_EQ(rooms.RoomCount(), 0);
  EXPECT_EQ(rooms.PeerCount(), 0);
  EXPECT_EQ(m.back(), 0u);
}
