// Room server throughput on loopback: relayed calls against raw ENet echo, and a joiner's cache replay.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"
#include "server/RoomServer.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchReceiver : public engine::Behaviour {
  TINKER_COMPONENT(BenchReceiver)
 public:
  void BenchCall(int32_t) { ++count; }
  int64_t count = 0;
  static inline const bool registered =
      engine::RemoteCalls::Register<BenchReceiver>("BenchCall", &BenchReceiver::BenchCall);
};

struct Player {
  engine::NetworkClient client;
  engine::NetworkView* view = nullptr;
  BenchReceiver* receiver = nullptr;
};

server::ServerOptions BenchOptions() {
  server::ServerOptions o;
  o.rateLimitPerSecond = 0;
  return o;
}

template <class F>
bool PumpUntil(std::vector<std::unique_ptr<Player>>& players, F done, double seconds = 20.0) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    for (auto& p : players) p->client.Service();
    if (done()) return true;
  }
  return false;
}

// Every player in one room with a scene view (id 1) that counts the calls reaching it.
std::vector<std::unique_ptr<Player>> Room(server::RoomServer& srv, int n) {
  std::vector<std::unique_ptr<Player>> players;
  for (int i = 0; i < n; ++i) {
    auto p = std::make_unique<Player>();
    auto* go = engine::GameObject::Create("bench");
    p->view = go->AddComponent<engine::NetworkView>();
    p->receiver = go->AddComponent<BenchReceiver>();
    p->client.RegisterSceneView(p->view, 1);
    p->client.Connect("127.0.0.1", srv.port());
    players.push_back(std::move(p));
  }
  PumpUntil(players, [&] {
    for (auto& p : players)
      if (!p->client.IsConnected()) return false;
    return true;
  });
  players[0]->client.CreateRoom("bench");
  PumpUntil(players, [&] { return players[0]->client.InRoom(); });
  for (int i = 1; i < n; ++i) players[i]->client.JoinRoom("bench");
  PumpUntil(players, [&] { return players[0]->client.room()->playerCount() == n; });
  return players;
}

double RawEchoPerSecond(int clients, int perClient) {
  engine::EnetTransport echo;
  echo.Listen("127.0.0.1", 0, clients + 1);
  std::atomic<bool> run{true};
  std::thread t([&] {
    while (run) {
      echo.Service(1);
      engine::TransportEvent e;
      while (echo.Poll(e))
        if (e.type == engine::TransportEvent::Type::Received) echo.Send(e.peer, engine::NetChannel::Reliable, e.data);
    }
  });
  std::vector<std::unique_ptr<engine::EnetTransport>> cs;
  std::vector<engine::PeerId> peers;
  for (int i = 0; i < clients; ++i) {
    cs.push_back(std::make_unique<engine::EnetTransport>());
    peers.push_back(cs.back()->Connect("127.0.0.1", echo.localPort()));
  }
  int connected = 0;
  while (connected < clients) {
    for (auto& c : cs) {
      c->Service(0);
      engine::TransportEvent e;
      while (c->Poll(e)) connected += e.type == engine::TransportEvent::Type::Connected;
    }
  }
  std::vector<uint8_t> msg(32, 7);
  const auto start = Clock::now();
  int64_t echoed = 0;
  std::vector<int> sent(clients, 0);
  while (echoed < static_cast<int64_t>(clients) * perClient) {
    for (int i = 0; i < clients; ++i) {
      for (int k = 0; k < 64 && sent[i] < perClient; ++k, ++sent[i])
        cs[i]->Send(peers[i], engine::NetChannel::Reliable, msg);
      cs[i]->Service(0);
      engine::TransportEvent e;
      while (cs[i]->Poll(e)) echoed += e.type == engine::TransportEvent::Type::Received;
    }
  }
  const double secs = std::chrono::duration<double>(Clock::now() - start).count();
  run = false;
  t.join();
  return echoed / secs;
}

void BM_RelayedCallsAgainstRawEcho(benchmark::State& state) {
  engine::Engine world;
  const int n = 8, perClient = 2000;
  double relayRate = 0;
  for (auto _ : state) {
    server::RoomServer srv;
    srv.StartThread(BenchOptions());
    auto players = Room(srv, n);
    for (auto& p : players) p->receiver->count = 0;
    const int64_t expected = static_cast<int64_t>(n) * perClient * (n - 1);
    const auto start = Clock::now();
    std::vector<int> sent(n, 0);
    PumpUntil(players, [&] {
      int64_t got = 0;
      for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 64 && sent[i] < perClient; ++k, ++sent[i])
          players[i]->view->RPC("BenchCall", engine::RpcTarget::Others, int32_t(k));
        got += players[i]->receiver->count;
      }
      return got >= expected;
    });
    relayRate = expected / std::chrono::duration<double>(Clock::now() - start).count();
    srv.Stop();
  }
  const double raw = RawEchoPerSecond(n, perClient * (n - 1) / n * 2);
  state.counters["relayed_calls_per_s"] = relayRate;
  state.counters["raw_echo_per_s"] = raw;
  state.counters["relay_over_raw"] = relayRate / raw;
}
BENCHMARK(BM_RelayedCallsAgainstRawEcho)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_JoinerReceivesCacheOf10000Calls(benchmark::State& state) {
  engine::Engine world;
  for (auto _ : state) {
    server::RoomServer srv;
    srv.StartThread(BenchOptions());
    auto players = Room(srv, 1);
    for (int i = 0; i < 10000; ++i) players[0]->view->RPC("BenchCall", engine::RpcTarget::OthersBuffered, int32_t(i));
    PumpUntil(players, [&] { return srv.CacheSize("bench") == 10000; });
    auto joiner = std::make_unique<Player>();
    auto* go = engine::GameObject::Create("joiner");
    joiner->view = go->AddComponent<engine::NetworkView>();
    joiner->receiver = go->AddComponent<BenchReceiver>();
    joiner->client.RegisterSceneView(joiner->view, 1);
    joiner->client.Connect("127.0.0.1", srv.port());
    players.push_back(std::move(joiner));
    Player& j = *players.back();
    PumpUntil(players, [&] { return j.client.IsConnected(); });
    const auto start = Clock::now();
    j.client.JoinRoom("bench");
    PumpUntil(players, [&] { return j.receiver->count >= 10000; });
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    srv.Stop();
  }
}
// From the join request to the last of 10,000 buffered calls handled.
BENCHMARK(BM_JoinerReceivesCacheOf10000Calls)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
