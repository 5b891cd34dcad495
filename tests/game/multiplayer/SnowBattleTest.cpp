#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/multiplayer/PlayersScore.h"
#include "game/multiplayer/SnowBattleDependencyInjector.h"
#include "game/player/PlayerController.h"
#include "game/shell/DialogWindow.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::PlayersScore;
using game::SnowBattleDependencyInjector;

namespace {

// Counts the waiting texts that reach one player.
class WaitingTexts : public Behaviour {
  TINKER_COMPONENT(WaitingTexts)
 public:
  std::vector<std::string> texts;
  void On(std::string text) { texts.push_back(text); }
  static inline const bool registered =
      RemoteCalls::Register<WaitingTexts, void(std::string)>("RPCSetCountDownText", &WaitingTexts::On);
};

class SnowBattle : public multiplayer_testing::MultiplayerRoom {
 protected:
  void SetUp() override {
    MultiplayerRoom::SetUp();
    // Without a window of its own the dialog keeps what it was asked to show.
    dialog = GameObject::Create("Dialog")->AddComponent<game::DialogWindow>();
    GameObject* list = GameObject::Create("SpawnPoints");
    for (int i = 0; i < 2; ++i) {
      GameObject* p = GameObject::Create("Spawn");
      p->transform()->SetParent(list->transform(), false);
      p->transform()->SetLocalPosition(Vector3(10.f * (i + 1), 1, 0));
    }
    spawns = list->transform();
  }
  SnowBattleDependencyInjector* Battle(NetworkClient& c) {
    GameObject* go = GameObject::Create("SnowBattleDependencyInjector");
    auto* view = go->AddComponent<NetworkView>();
    auto* battle = go->AddComponent<SnowBattleDependencyInjector>();
    battle->clientOverride = &c;
    battle->spawnPointsList = spawns;
    Canvas* canvas = UIFactory::CreateCanvas("BattleCanvas");
    battle->countdownText = UIFactory::CreateText("Countdown", canvas->transform(), "");
    battle->timeText = UIFactory::CreateText("Clock", canvas->transform(), "");
    EXPECT_TRUE(c.RegisterSceneView(view, SnowBattleDependencyInjector::kSceneViewId));
    return battle;
  }
  static std::string Shown(SnowBattleDependencyInjector* b) { return b->countdownText->text(); }
  int OwnPlayers(NetworkClient& c) {
    int n = 0;
    for (NetworkView* v : c.Views())
      if (v->GetComponent<game::PlayerController>() && v->IsMine()) ++n;
    return n;
  }
  std::string DialogHeader() const { return dialog->requests.empty() ? "" : dialog->requests.back().header; }
  // Frames until `done` or `seconds` of game time have passed.
  template <class F>
  bool FramesUntil(double seconds, F done) {
    for (int i = 0; i < int(seconds / frameDelta); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  game::DialogWindow* dialog = nullptr;
  Transform* spawns = nullptr;
};

TEST(SnowBattleSpawns, IndexesAreUniqueWhilePointsLastThenAnyPoint) {
  const struct { int players, points; } cases[] = {{1, 4}, {4, 4}, {6, 2}, {3, 1}, {2, 0}};
  for (const auto& c : cases) {
    const std::vector<int> list = SnowBattleDependencyInjector::SpawnIndexes(c.players, c.points);
    ASSERT_EQ(list.size(), size_t(c.points ? c.players : 0));
    std::set<int> firsts;
    for (int i = 0; i < int(list.size()); ++i) {
      EXPECT_GE(list[i], 0);
      EXPECT_LT(list[i], c.points);
      if (i < c.points) firsts.insert(list[i]);
    }
    EXPECT_EQ(firsts.size(), size_t(std::min(c.players, c.points)));
  }
}

TEST_F(SnowBattle, EveryoneIsPlacedTheCountdownWaitsForAllAndTheMatchEndsWithTheResult) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  cid.PauseDispatch();  // cid's scene is still loading
  SnowBattleDependencyInjector* forAnn = Battle(ann);
  SnowBattleDependencyInjector* forBob = Battle(bob);
  auto* bobHears = forBob->gameObject()->AddComponent<WaitingTexts>();
  Frames(30);
  EXPECT_EQ(OwnPlayers(ann), 1);
  EXPECT_EQ(OwnPlayers(bob), 1);
  EXPECT_EQ(OwnPlayers(cid), 0) << "cid's scene has not loaded yet";
  EXPECT_EQ(forAnn->connectedCount(), 2);
  EXPECT_EQ(Shown(forAnn), "2/3");
  EXPECT_EQ(Shown(forBob), "2/3");
  const size_t heard = bobHears->texts.size();
  Frames(30);
  EXPECT_EQ(bobHears->texts.size(), heard) << "an unchanged waiting text is not sent again";

  // cid's scene arrives late: its spawn call waited in the room's traffic, its report is buffered.
  SnowBattleDependencyInjector* forCid = Battle(cid);
  cid.ResumeDispatch();
  ASSERT_TRUE(FramesUntil(2.5, [&] { return Shown(forAnn) == "3"; })) << "the countdown began";
  EXPECT_EQ(forAnn->connectedCount(), 3);
  ASSERT_TRUE(FramesUntil(5.0, [&] { return forAnn->time < 30; }));
  EXPECT_TRUE(Shown(forCid) == "GO!" || forCid->time < 30);

  // Each machine has one scene in the game; here ann's bootstrap is given ann's copies.
  forAnn->playersScore.clear();
  for (NetworkView* v : ann.Views())
    if (auto* score = v->GetComponent<PlayersScore>()) forAnn->playersScore.emplace_back(score);
  ASSERT_EQ(forAnn->playersScore.size(), 3u);

  // The clock runs 30 s; with 4 left the end countdown starts, and the result follows it.
  ASSERT_TRUE(FramesUntil(30.0, [&] { return forAnn->time == SnowBattleDependencyInjector::kEndCountdownAt; }));
  Frames(2);
  EXPECT_EQ(Shown(forAnn), "");
  ASSERT_TRUE(FramesUntil(1.5, [&] { return Shown(forAnn) == "3"; }));
  EXPECT_TRUE(DialogHeader().empty());
  ASSERT_TRUE(FramesUntil(4.0, [&] { return !DialogHeader().empty(); }));
  EXPECT_LE(forAnn->time, 1);
  EXPECT_EQ(DialogHeader(), "Congratulations") << "all at 0: everyone shares place 1";
  const std::string result = dialog->requests.front().content;
  EXPECT_EQ(result.rfind("Congratulations!\n\nann - 0\n", 0), 0u) << "the list follows an empty line: " << result;
  EXPECT_NE(result.find("\ncid - 0"), std::string::npos);
}

TEST_F(SnowBattle, AReporterWhoLeftDoesNotKeepTheRoomWaiting) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  cid.PauseDispatch();
  SnowBattleDependencyInjector* forAnn = Battle(ann);
  Battle(bob);
  Frames(30);
  EXPECT_EQ(Shown(forAnn), "2/3");
  bob.LeaveRoom();
  Frames(5);
  EXPECT_EQ(forAnn->connectedCount(), 1) << "bob's report left with him";
  Battle(cid);
  cid.ResumeDispatch();
  EXPECT_TRUE(FramesUntil(2.0, [&] { return Shown(forAnn) == "3"; }));
}

TEST_F(SnowBattle, OnlyTheMasterStartsAndPlacesAndForeignTextsAreCut) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  SnowBattleDependencyInjector* forAnn = Battle(ann);
  Frames(30);
  ASSERT_EQ(Shown(forAnn), "1/2");
  NetworkView* bobsView = bob.FindView(SnowBattleDependencyInjector::kSceneViewId);
  ASSERT_EQ(bobsView, nullptr) << "bob's scene has no battle yet; he sends through a view of his own";
  GameObject* go = GameObject::Create("BobsBattleView");
  auto* view = go->AddComponent<NetworkView>();
  ASSERT_TRUE(bob.RegisterSceneView(view, SnowBattleDependencyInjector::kSceneViewId));
  view->RPC("StartCountdown", RpcTarget::All);
  view->RPC("RPCSpawnPlayer", RpcTarget::All, ann.UserId(), 1);
  view->RPC("RPCSetCountDownText", RpcTarget::Others, std::string(500, 'x') + "\n<b>");
  Frames(5);
  EXPECT_TRUE(Logged("StartCountdown from player 2 who is not the master dropped"));
  EXPECT_TRUE(Logged("RPCSpawnPlayer from player 2 who is not the master dropped"));
  EXPECT_EQ(OwnPlayers(ann), 1) << "placed once, by the master's own call";
  EXPECT_EQ(Shown(forAnn).size(), SnowBattleDependencyInjector::kMaxCountdownText);
  EXPECT_NE(Shown(forAnn), "3");
}

TEST_F(SnowBattle, PlacesCompareScoresByOwnerAndTheLastPlayerSeesTheResultAtOnce) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  SnowBattleDependencyInjector* forAnn = Battle(ann);
  Battle(bob);
  Frames(30);
  PlayersScore* annScore = nullptr;
  PlayersScore* bobsOwn = nullptr;
  for (NetworkView* v : ann.Views())
    if (auto* s = v->GetComponent<PlayersScore>(); s && v->IsMine()) annScore = s;
  for (NetworkView* v : bob.Views())
    if (auto* s = v->GetComponent<PlayersScore>(); s && v->IsMine()) bobsOwn = s;
  ASSERT_TRUE(annScore && bobsOwn);
  auto* annsCopyOfBob = In<PlayersScore>(ann, bobsOwn->networkView()->viewID());
  forAnn->playersScore = {annScore, annsCopyOfBob};
  // Both players are called the same: the place still counts bob as the other player.
  bobsOwn->gameObject()->SetName("ann");
  annScore->AddScore(2);
  bobsOwn->AddScore(2);
  Frames(10);
  PlayersScore::Instance = annScore;
  EXPECT_EQ(forAnn->Place(), 1) << "equal scores share place 1";
  bobsOwn->AddScore(1);
  Frames(10);
  EXPECT_EQ(forAnn->Place(), 2);

  bob.LeaveRoom();
  Frames(3);
  EXPECT_EQ(DialogHeader(), "Not this time") << "alone, ann sees the result at once";
}

}  // namespace
