/*
 * Soaks a room server with scripted clients and tallies what reaches them into one BotReport. Run
 * connects the bots, then loops over Round, which services each client, advances it in StepBot,
 * calls the pump and steps the engine by one frame. A bot goes from Connecting through Joining,
 * InRoom, Draining and Leaving back to Joining; Failed is final. Calls arrive at BotBlock objects,
 * which write to the report through a static sink, so the sink has to be set before the first
 * object exists. Compare finally sets the steps sent against what each client holds.
 */
#include "server/host/BotHarness.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetStream.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkView.h"

namespace server {

using namespace engine;

namespace {

// Has to reach the instantiateTemplate hook that Run installs unchanged: the hook returns null for
// any other path.
constexpr const char* kBotTemplate = "bots/block";

// The object every bot makes: checks the order of the calls it receives and the age of the
// states it reads.
class BotBlock : public Behaviour, public NetworkObserved {
  TINKER_COMPONENT(BotBlock)
 public:
  // Steps start at 1 and lastStep at 0, so even a late joiner must get the whole buffered sequence
  // from its beginning. A gap counts once: after 1, 2, 4 there is one error, and a following 5 is
  // in order again because lastStep became 4.
  void RPCBotStep(int32_t seq) {
    if (sink) ++sink->bufferedReceived;
    if (seq != lastStep + 1 && sink) ++sink->orderErrors;
    lastStep = seq;
  }
  // Pings are not buffered, so a client that joins midway may see 17 first. Zero means none seen
  // yet, and any first value is accepted; only later ones must follow on by one.
  void RPCBotPing(int32_t seq) {
    if (sink) ++sink->unbufferedReceived;
    if (lastPing != 0 && seq != lastPing + 1 && sink) ++sink->orderErrors;
    lastPing = seq;
  }
  // The writer sends a rising counter, and the reader faults only a step backwards. Lost or
  // repeated states are allowed: 5, 8, 8 passes, while 5, 8, 7 counts one error.
  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo&) override {
    if (stream.isWriting()) {
      stream.SendNext(++written);
      return;
    }
    int32_t v = 0;
    if (!stream.TryReceiveNext(v)) return;
    if (sink) ++sink->streamsReceived;
    if (v < lastStream && sink) ++sink->streamErrors;
    lastStream = v;
  }

  int32_t lastStep = 0, lastPing = 0, lastStream = 0, written = 0;
  // One pointer for every BotBlock in the process, so only one Run can collect at a time. It is
  // null outside a run, hence the test in each handler.
  static inline BotReport* sink = nullptr;
  // Registration happens during static initialisation, ahead of any Run. The names must match the
  // strings StepBot passes to RPC.
  static inline const bool registered = RemoteCalls::Register<BotBlock>("RPCBotStep", &BotBlock::RPCBotStep) &&
                                        RemoteCalls::Register<BotBlock>("RPCBotPing", &BotBlock::RPCBotPing);
};

}  // namespace

// One simulated player. Its times are on the harness clock, and its maps describe the current
// session only, being emptied when the bot leaves.
struct BotHarness::Bot {
  enum class Phase { Connecting, Joining, InRoom, Draining, Leaving, Failed };
  int index = 0;
  std::unique_ptr<NetworkClient> client;
  Phase phase = Phase::Connecting;
  double sessionEnd = 0, nextCall = 0, drainUntil = 0;
  // An object may be gone before the bot is done with it, so each use tests get() for null.
  std::vector<Ref<GameObject>> own;
  std::map<int, int32_t> sentSteps;  // root view id -> last step sent
  std::map<int, int32_t> sentPings;  // per root view: unbuffered calls are ordered per view too
  bool observer = false;
};

std::string BotReport::Summary() const {
  std::string s =
      Str("joins ", joins, ", buffered ", bufferedSent, " sent / ", bufferedReceived, " received, unbuffered ",
          unbufferedSent, " / ", unbufferedReceived, ", streams ", streamsReceived, ", order errors ", orderErrors,
          ", stream errors ", streamErrors, ", same state ", sameState ? "yes" : "no");
  // The maximum of an empty list cannot be dereferenced, and without a probe there are no samples.
  if (!memorySamples.empty())
    s += Str(", server memory at joins up to ", *std::max_element(memorySamples.begin(), memorySamples.end()),
             " bytes, at the end ", memorySamples.back());
  for (const auto& p : problems) s += "\n  problem: " + p;
  return s;
}

BotHarness::BotHarness(Engine& engine, TransportFactory factory, std::string host, uint16_t port, BotOptions options)
    : engine_(engine),
      factory_(std::move(factory)),
      host_(std::move(host)),
      port_(port),
      options_(std::move(options)) {}

BotHarness::~BotHarness() {
  bots_.clear();
  BotBlock::sink = nullptr;
}

// Only differences between readings mean anything, as the steady clock counts from an arbitrary
// point.
double BotHarness::Now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Makes at most one phase change per call. With ending set, bots in the room send nothing more and
// stay, while those draining or leaving carry on until they are back in.
void BotHarness::StepBot(Bot& bot, double now, bool ending) {
  NetworkClient& c = *bot.client;
  if (bot.phase == Bot::Phase::Failed) return;
  switch (bot.phase) {
    case Bot::Phase::Connecting:
      if (c.state() == ClientState::ConnectedToMaster) {
        c.JoinRoom(options_.room);
        bot.phase = Bot::Phase::Joining;
      }
      break;
    case Bot::Phase::Joining: {
      // A refused join needs no handling here: the callbacks set up in Run's addBot ask again.
      if (!c.InRoom()) break;
      ++report_.joins;
      if (probe_) report_.memorySamples.push_back(probe_());
      if (!bot.observer) {
        for (int i = 0; i < options_.objectsPerBot; ++i) {
          GameObject* go = c.Instantiate(kBotTemplate, Vector3(float(bot.index), 0, float(i)), Quaternion());
          if (!go) {
            report_.problems.push_back(Str("bot ", bot.index, " could not instantiate"));
            continue;
          }
          bot.own.emplace_back(go);
          // The zero entry makes Compare expect this object even if no call is ever made on it.
          bot.sentSteps[go->GetComponent<NetworkView>()->viewID()] = 0;
        }
      }
      std::uniform_real_distribution<double> spread(0.5, 1.5);
      static thread_local std::mt19937 rng;
      // Reseeding from the seed and the join count ties each stay to its join number: with seed 1
      // the third join uses 7919 + 3 = 7922. A sessionSeconds of 1.0 gives stays of 0.5 to 1.5
      // seconds.
      rng.seed(options_.seed * 7919u + static_cast<uint32_t>(report_.joins));
      bot.sessionEnd = now + options_.sessionSeconds * spread(rng);
      bot.nextCall = now;
      bot.phase = Bot::Phase::InRoom;
      break;
    }
    case Bot::Phase::InRoom: {
      if (!c.InRoom()) {
        report_.problems.push_back(Str("bot ", bot.index, " lost its room"));
        bot.phase = Bot::Phase::Failed;
        break;
      }
      if (bot.observer) break;
      if (!ending && now >= bot.nextCall) {
        // Counted from now, not from the missed due time, so a slow round is not followed by a
        // burst of calls.
        bot.nextCall = now + options_.callInterval;
        for (auto& ref : bot.own) {
          GameObject* go = ref.get();
          if (!go) continue;
          auto* view = go->GetComponent<NetworkView>();
          // Incremented before sending, so the first step is 1, as RPCBotStep expects.
          view->RPC("RPCBotStep", RpcTarget::AllBuffered, ++bot.sentSteps[view->viewID()]);
          view->RPC("RPCBotPing", RpcTarget::All, ++bot.sentPings[view->viewID()]);
          // Counted once per call, whereas the receive counters rise for each client reached, so
          // the two totals are not meant to be equal.
          ++report_.bufferedSent;
          ++report_.unbufferedSent;
        }
      }
      if (!ending && now >= bot.sessionEnd) {
        // The bot's own calls to everyone come back to it too: it waits for them before its
        // objects go, or they would arrive for views it no longer has.
        bot.drainUntil = now + 5.0;
        bot.phase = Bot::Phase::Draining;
      }
      break;
    }
    case Bot::Phase::Draining: {
      if (!c.InRoom()) {
        report_.problems.push_back(Str("bot ", bot.index, " lost its room"));
        bot.phase = Bot::Phase::Failed;
        break;
      }
      bool back = true;
      for (auto& ref : bot.own) {
        GameObject* go = ref.get();
        auto* block = go ? go->GetComponent<BotBlock>() : nullptr;
        if (!block) continue;
        const int id = go->GetComponent<NetworkView>()->viewID();
        // The bot's own copy must have caught up with what it sent. A view never pinged reads as 0
        // here, which equals the initial lastPing.
        if (block->lastStep != bot.sentSteps[id] || block->lastPing != bot.sentPings[id]) back = false;
      }
      // The deadline keeps one lost call from holding the bot here for good.
      if (!back && now < bot.drainUntil) break;
      // Leaving takes the bot's objects (and their cached calls) with it.
      for (auto& ref : bot.own)
        if (GameObject* go = ref.get()) c.Destroy(go);
      // The next session makes new objects and counts from 1 again; stale entries would make
      // Compare expect destroyed ones.
      bot.own.clear();
      bot.sentSteps.clear();
      bot.sentPings.clear();
      c.LeaveRoom();
      bot.phase = Bot::Phase::Leaving;
      break;
    }
    case Bot::Phase::Leaving:
      if (c.state() == ClientState::ConnectedToMaster || c.state() == ClientState::JoinedLobby) {
        c.JoinRoom(options_.room);
        bot.phase = Bot::Phase::Joining;
      }
      break;
    case Bot::Phase::Failed:
      break;
  }
}

// Servicing comes before StepBot so that a bot acts on what has just arrived. The frame step is
// fixed at 0.01, whatever the harness clock does.
void BotHarness::Round(double now, bool ending) {
  for (auto& b : bots_) {
    b->client->Service();
    StepBot(*b, now, ending);
  }
  if (pump_) pump_();
  engine_.Frame(0.01);
}

// Failed counts as settled, or one lost bot would hold Run until its time limit.
bool BotHarness::AllSettled() const {
  for (const auto& b : bots_)
    if (b->phase != Bot::Phase::InRoom && b->phase != Bot::Phase::Failed) return false;
  return true;
}

// The expected state is the union of the bots' own send counts: four bots with two objects each
// give eight entries, and the observer adds none. Map equality catches a missing object, a surplus
// one and a stale step alike.
void BotHarness::Compare() {
  std::map<int, int32_t> expected;
  for (const auto& b : bots_) expected.insert(b->sentSteps.begin(), b->sentSteps.end());
  report_.sameState = true;
  for (const auto& b : bots_) {
    std::map<int, int32_t> seen;
    for (NetworkView* v : b->client->Views())
      if (auto* block = v->GetComponent<BotBlock>()) seen[v->viewID()] = block->lastStep;
    if (seen != expected) {
      report_.sameState = false;
      report_.problems.push_back(Str(b->observer ? "the late observer" : Str("bot ", b->index), " holds ", seen.size(),
                                     " objects, expected ", expected.size(), " with the senders' last steps"));
    }
  }
}

BotReport BotHarness::Run() {
  report_ = {};
  BotBlock::sink = &report_;
  // The hook is static and shared by all clients, so the previous one is put back at the end.
  auto previousTemplate = NetworkClient::instantiateTemplate;
  NetworkClient::instantiateTemplate = [](const std::string& path, const Vector3& position,
                                          const Quaternion&) -> GameObject* {
    if (path != kBotTemplate) return nullptr;
    GameObject* go = GameObject::Create(path);
    go->transform()->SetPosition(position);
    go->AddComponent<NetworkView>();
    go->AddComponent<BotBlock>();
    return go;
  };

  auto addBot = [&](int index, bool observer) -> Bot& {
    auto bot = std::make_unique<Bot>();
    bot->index = index;
    bot->observer = observer;
    bot->client = std::make_unique<NetworkClient>();
    if (clock_) bot->client->SetClock(clock_);
    bot->client->SetNickName(observer ? "observer" : Str("bot", index));
    // The callbacks keep raw pointers. They stay valid when the Bot enters bots_, since only the
    // unique_ptr moves.
    Bot* raw = bot.get();
    NetworkClient* c = bot->client.get();
    const std::string room = options_.room;
    c->onJoinRoomFailed.Subscribe([c, room](RoomError code, const std::string&) {
      // The first bot to find no room creates it. If two try at once, the loser's create fails and
      // it joins instead.
      if (code == RoomError::DoesNotExist) {
        RoomOptions o;
        o.maxPlayers = 8;
        c->CreateRoom(room, o);
      } else {
        c->JoinRoom(room);
      }
    });
    c->onCreateRoomFailed.Subscribe([c, room](RoomError, const std::string&) { c->JoinRoom(room); });
    c->onDisconnected.Subscribe([this, raw](DisconnectCause cause) {
      if (raw->phase == Bot::Phase::Failed) return;
      report_.problems.push_back(Str("bot ", raw->index, " disconnected: ", DisconnectCauseName(cause)));
      raw->phase = Bot::Phase::Failed;
    });
    // Connects after subscribing, so no event is missed.
    c->Connect(factory_(), host_, port_);
    bots_.push_back(std::move(bot));
    return *raw;
  };
  for (int i = 0; i < options_.bots; ++i) addBot(i, false);

  const double start = Now();
  bool stopped = false;
  // A stop request is remembered, so stop_ is not asked again once it has returned true.
  auto timedOut = [&] {
    if (!stopped && stop_ && stop_()) stopped = true;
    return stopped || Now() - start > options_.timeLimit;
  };
  while (Now() - start < options_.seconds && !timedOut()) Round(Now(), false);
  while (!AllSettled() && !timedOut()) Round(Now(), true);
  double quietFrom = Now();
  while (Now() - quietFrom < options_.settleSeconds && !timedOut()) Round(Now(), true);

  // A late joiner must build the same room from the server's cache alone.
  Bot& observer = addBot(options_.bots, true);
  while (observer.phase != Bot::Phase::InRoom && observer.phase != Bot::Phase::Failed && !timedOut())
    Round(Now(), true);
  quietFrom = Now();
  while (Now() - quietFrom < options_.settleSeconds && !timedOut()) Round(Now(), true);
  if (stopped || timedOut()) {
    report_.problems.push_back(stopped ? "the run was stopped before the end" : "the run passed its time limit");
  }
  // A stopped run keeps sameState false; one past its time limit is still compared.
  if (!stopped) Compare();

  for (auto& b : bots_) {
    b->phase = Bot::Phase::Failed;  // leaving now is no fault
    b->client->Disconnect();
  }
  // Lets the pump carry the departures to the server before the last memory sample.
  for (int i = 0; i < 50; ++i) {
    if (pump_) pump_();
    engine_.Frame(0.01);
  }
  if (probe_) report_.memorySamples.push_back(probe_());
  bots_.clear();
  engine_.Frame(0.01);
  NetworkClient::instantiateTemplate = previousTemplate;
  BotBlock::sink = nullptr;
  return report_;
}

}  // namespace server
