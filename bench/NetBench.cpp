// Room server throughput on loopback: relayed calls against the same fan-out over bare ENet, and a
// joiner's cache replay.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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

// Every player in one room with a scene view (id 1) that counts the calls reaching it. Empty when
// the room could not be set up: every player must see itself in a full room before anyone sends,
// or its first calls would go out before its own join landed.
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
  auto all = [&](auto pred) {
    for (auto& p : players)
      if (!pred(p->client)) return false;
    return true;
  };
  if (!PumpUntil(players, [&] { return all([](auto& c) { return c.IsConnected(); }); })) return {};
  players[0]->client.CreateRoom("bench");
  if (!PumpUntil(players, [&] { return players[0]->client.InRoom(); })) return {};
  for (int i = 1; i < n; ++i) players[i]->client.JoinRoom("bench");
  if (!PumpUntil(players, [&] { return all([n](auto& c) { return c.InRoom() && c.room()->playerCount() == n; }); }))
    return {};
  return players;
}

// One relay run: every player sends perClient calls to All; every call reaches all n players
// (the sender too). The delivery rate, or a negative count of lost deliveries.
double RelayRun(std::vector<std::unique_ptr<Player>>& players, int perClient) {
  const int n = static_cast<int>(players.size());
  for (auto& p : players) p->receiver->count = 0;
  const int64_t expected = static_cast<int64_t>(n) * perClient * n;
  std::vector<int> sent(n, 0);
  int64_t got = 0;
  const auto start = Clock::now();
  const bool done = PumpUntil(players, [&] {
    got = 0;
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 64 && sent[i] < perClient; ++k, ++sent[i])
        players[i]->view->RPC("BenchCall", engine::RpcTarget::All, int32_t(k));
      got += players[i]->receiver->count;
    }
    return got >= expected;
  });
  const double secs = std::chrono::duration<double>(Clock::now() - start).count();
  if (!done || got != expected) return -static_cast<double>(expected - got == 0 ? 1 : std::llabs(expected - got));
  return expected / secs;
}

// The same deliveries over bare ENet: a relay thread sends what each client sends to every client.
class RawFanOut {
 public:
  explicit RawFanOut(int clients) {
    relay_.Listen("127.0.0.1", 0, clients + 1);
    thread_ = std::thread([this] {
      std::vector<engine::PeerId> peers;
      while (run_) {
        relay_.Service(1);
        engine::TransportEvent e;
        while (relay_.Poll(e)) {
          if (e.type == engine::TransportEvent::Type::Connected) peers.push_back(e.peer);
          if (e.type == engine::TransportEvent::Type::Received)
            for (auto p : peers) relay_.Send(p, engine::NetChannel::Reliable, e.data);
        }
      }
    });
    for (int i = 0; i < clients; ++i) {
      clients_.push_back(std::make_unique<engine::EnetTransport>());
      peers_.push_back(clients_.back()->Connect("127.0.0.1", relay_.localPort()));
    }
    int connected = 0;
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (connected < clients && Clock::now() < until) {
      for (auto& c : clients_) {
        c->Service(0);
        engine::TransportEvent e;
        while (c->Poll(e)) connected += e.type == engine::TransportEvent::Type::Connected;
      }
    }
    ok_ = connected == clients;
    // The relay learns of the last peer on its own thread: let it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~RawFanOut() {
    run_ = false;
    thread_.join();
  }
  bool ok() const { return ok_; }

  double Run(int perClient) {
    const int n = static_cast<int>(clients_.size());
    // As long as a relayed BenchCall on the wire: header 13, view 4, name 13, one int 9.
    const std::vector<uint8_t> msg(39, 7);
    const int64_t expected = static_cast<int64_t>(n) * perClient * n;
    std::vector<int> sent(n, 0);
    int64_t got = 0;
    const auto start = Clock::now();
    const auto until = start + std::chrono::seconds(20);
    while (got < expected && Clock::now() < until) {
      for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 64 && sent[i] < perClient; ++k, ++sent[i])
          clients_[i]->Send(peers_[i], engine::NetChannel::Reliable, msg);
        clients_[i]->Service(0);
        engine::TransportEvent e;
        while (clients_[i]->Poll(e)) got += e.type == engine::TransportEvent::Type::Received;
      }
    }
    const double secs = std::chrono::duration<double>(Clock::now() - start).count();
    if (got != expected) return -static_cast<double>(expected - got == 0 ? 1 : std::llabs(expected - got));
    return expected / secs;
  }

 private:
  engine::EnetTransport relay_;
  std::atomic<bool> run_{true};
  std::thread thread_;
  std::vector<std::unique_ptr<engine::EnetTransport>> clients_;
  std::vector<engine::PeerId> peers_;
  bool ok_ = false;
};

// Both sides: 8 clients, each sends the same number of messages to all 8, one warm-up run, then
// the best of several. A lost message fails the benchmark instead of lowering its figure.
void BM_RelayedCallsAgainstRawFanOut(benchmark::State& state) {
  engine::Engine world;
  const int n = 8, perClient = 1000, runs = 3;
  for (auto _ : state) {
    server::RoomServer srv;
    srv.StartThread(BenchOptions());
    auto players = Room(srv, n);
    if (players.empty()) {
      state.SkipWithError("the room could not be set up: not every player saw itself in it");
      return;
    }
    RawFanOut raw(n);
    if (!raw.ok()) {
      state.SkipWithError("the raw relay could not connect every client");
      return;
    }
    double bestRelay = 0, bestRaw = 0;
    for (int run = 0; run <= runs; ++run) {
      const double relay = RelayRun(players, perClient);
      const double bare = raw.Run(perClient);
      if (relay < 0 || bare < 0) {
        const std::string why =
            engine::Str("messages lost: ", relay < 0 ? -relay : 0, " relayed, ", bare < 0 ? -bare : 0, " raw");
        std::fprintf(stderr, "BM_RelayedCallsAgainstRawFanOut: %s\n", why.c_str());
        state.SkipWithError(why.c_str());
        return;
      }
      if (run == 0) continue;  // warm-up
      bestRelay = std::max(bestRelay, relay);
      bestRaw = std::max(bestRaw, bare);
    }
    state.counters["relayed_deliveries_per_s"] = bestRelay;
    state.counters["raw_deliveries_per_s"] = bestRaw;
    state.counters["relay_over_raw"] = bestRelay / bestRaw;
    srv.Stop();
  }
}
BENCHMARK(BM_RelayedCallsAgainstRawFanOut)->Iterations(1)->Unit(benchmark::kMillisecond);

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
