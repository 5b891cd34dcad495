/*
 * Plays the snow battle with several clients in one process: placing the players, waiting for all
 * of them, the countdown, the clock, the score and the final dialog. Each client gets a battle
 * bootstrap with its own texts, while the spawn points and the dialog are shared. Static instances
 * and score lists hold objects of one scene, so tests that compare scores first point them at one
 * client's copies. Scores are changed on the owner's object and need frames to reach the others.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/content/BattleContent.h"
#include "game/content/ToolsContent.h"
#include "game/multiplayer/PlayersScore.h"
#include "game/multiplayer/SnowBattleDependencyInjector.h"
#include "game/multiplayer/SnowballScript.h"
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
  // Registered under the same call name as the battle's own handler, so a view that carries both
  // components passes the text to both.
  static inline const bool registered =
      RemoteCalls::Register<WaitingTexts, void(std::string)>("RPCSetCountDownText", &WaitingTexts::On);
};

class SnowBattle : public multiplayer_testing::MultiplayerRoom {
 protected:
  // The dialog and the spawn points must exist before any battle is created, since the battles are
  // handed the list.
  void SetUp() override {
    MultiplayerRoom::SetUp();
    // Without a window of its own the dialog keeps what it was asked to show.
    dialog = GameObject::Create("Dialog")->AddComponent<game::DialogWindow>();
    GameObject* list = GameObject::Create("SpawnPoints");
    for (int i = 0; i < 2; ++i) {
      GameObject* p = GameObject::Create("Spawn");
      p->transform()->SetParent(list->transform(), false);
      // The two points stand at x = 10 and x = 20, so a room of three has fewer points than
      // players.
      p->transform()->SetLocalPosition(Vector3(10.f * (i + 1), 1, 0));
    }
    spawns = list->transform();
  }
  // Creates one client's battle. A client without it is in the room but behaves like a player
  // whose scene is still loading, which the tests use to bring players in late.
  SnowBattleDependencyInjector* Battle(NetworkClient& c) {
    GameObject* go = GameObject::Create("SnowBattleDependencyInjector");
    auto* view = go->AddComponent<NetworkView>();
    auto* battle = go->AddComponent<SnowBattleDependencyInjector>();
    battle->clientOverride = &c;
    battle->spawnPointsList = spawns;
    Canvas* canvas = UIFactory::CreateCanvas("BattleCanvas");
    // Each battle has texts of its own, so Shown tells what that one player sees.
    battle->countdownText = UIFactory::CreateText("Countdown", canvas->transform(), "");
    battle->timeText = UIFactory::CreateText("Clock", canvas->transform(), "");
    EXPECT_TRUE(c.RegisterSceneView(view, SnowBattleDependencyInjector::kSceneViewId));
    return battle;
  }
  static std::string Shown(SnowBattleDependencyInjector* b) { return b->countdownText->text(); }
  // A client's views include copies of the other players, so only the views it owns count.
  int OwnPlayers(NetworkClient& c) {
    int n = 0;
    for (NetworkView* v : c.Views())
      if (v->GetComponent<game::PlayerController>() && v->IsMine()) ++n;
    return n;
  }
  // Gives the header of the latest request, or an empty string while nothing has been asked.
  std::string DialogHeader() const { return dialog->requests.empty() ? "" : dialog->requests.back().header; }
  // Frames until `done` or `seconds` of game time have passed.
  template <class F>
  bool FramesUntil(double seconds, F done) {
    // The condition is tested before each frame and once more at the end, so no frame runs if it
    // already holds, and a change in the last frame still counts.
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
  // With 6 players and 2 points, the first two indexes are 0 and 1 in some order and the other
  // four may repeat either. With no points the list is empty, whatever the number of players.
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
    // For 6 players and 2 points this is 2, so neither point is used twice before both are taken.
    EXPECT_EQ(firsts.size(), size_t(std::min(c.players, c.points)));
  }
}

TEST_F(SnowBattle, EveryoneIsPlacedTheCountdownWaitsForAllAndTheMatchEndsWithTheResult) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob", "cid"});
  NetworkClient& bob = *clients[1];
  NetworkClient& cid = *clients[2];
  // While paused, cid counts among the room's three players but handles nothing that is sent to
  // him, so the others see "2/3".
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
  // The count is taken while the text stands at "2/3"; thirty more frames without a new report
  // must not raise it.
  const size_t heard = bobHears->texts.size();
  Frames(30);
  EXPECT_EQ(bobHears->texts.size(), heard) << "an unchanged waiting text is not sent again";

  // cid's scene arrives late: its spawn call waited in the room's traffic, its report is buffered.
  SnowBattleDependencyInjector* forCid = Battle(cid);
  cid.ResumeDispatch();
  ASSERT_TRUE(FramesUntil(2.5, [&] { return Shown(forAnn) == "3"; })) << "the countdown began";
  EXPECT_EQ(forAnn->connectedCount(), 3);
  // The clock starts at 30, so a lower value means the first countdown is over and the match is
  // running.
  ASSERT_TRUE(FramesUntil(5.0, [&] { return forAnn->time < 30; }));
  EXPECT_TRUE(Shown(forCid) == "GO!" || forCid->time < 30);

  // Each machine has one scene in the game; here ann's bootstrap is given ann's copies.
  forAnn->playersScore.clear();
  for (NetworkView* v : ann.Views())
    if (auto* score = v->GetComponent<PlayersScore>()) forAnn->playersScore.emplace_back(score);
  ASSERT_EQ(forAnn->playersScore.size(), 3u);

  // The clock runs 30 s; with 4 left the end countdown starts, and the result follows it.
  ASSERT_TRUE(FramesUntil(30.0, [&] { return forAnn->time == SnowBattleDependencyInjector::kEndCountdownAt; }));
  // The end countdown does not show its first number right away: the text is still empty here and
  // reaches "3" a little later.
  Frames(2);
  EXPECT_EQ(Shown(forAnn), "");
  ASSERT_TRUE(FramesUntil(1.5, [&] { return Shown(forAnn) == "3"; }));
  EXPECT_TRUE(DialogHeader().empty());
  ASSERT_TRUE(FramesUntil(4.0, [&] { return !DialogHeader().empty(); }));
  EXPECT_LE(forAnn->time, 1);
  EXPECT_EQ(DialogHeader(), "Congratulations") << "all at 0: everyone shares place 1";
  const std::string result = dialog->requests.front().content;
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the text.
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
  // The room shrinks from three to two. Bob's report must go with him, leaving 1 of 2, so cid's
  // report completes the count; a stale one would start the countdown without cid.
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
  // Only ann has a battle, so the count stays at "1/2" and no countdown of her own can hide the
  // effect of bob's calls.
  Frames(30);
  ASSERT_EQ(Shown(forAnn), "1/2");
  NetworkView* bobsView = bob.FindView(SnowBattleDependencyInjector::kSceneViewId);
  ASSERT_EQ(bobsView, nullptr) << "bob's scene has no battle yet; he sends through a view of his own";
  GameObject* go = GameObject::Create("BobsBattleView");
  auto* view = go->AddComponent<NetworkView>();
  ASSERT_TRUE(bob.RegisterSceneView(view, SnowBattleDependencyInjector::kSceneViewId));
  // Bob sends the calls directly. The first two are for the master alone to make and are dropped
  // by the receiver; the text is accepted from him, but shortened.
  view->RPC("StartCountdown", RpcTarget::All);
  view->RPC("RPCSpawnPlayer", RpcTarget::All, ann.UserId(), 1);
  // With 500 letters in front, the cut falls well before the line break and the tag.
  view->RPC("RPCSetCountDownText", RpcTarget::Others, std::string(500, 'x') + "\n<b>");
  Frames(5);
  EXPECT_TRUE(Logged("StartCountdown from player 2 who is not the master dropped"));
  EXPECT_TRUE(Logged("RPCSpawnPlayer from player 2 who is not the master dropped"));
  EXPECT_EQ(OwnPlayers(ann), 1) << "placed once, by the master's own call";
  EXPECT_EQ(Shown(forAnn).size(), SnowBattleDependencyInjector::kMaxCountdownText);
  // The countdown would have put "3" here if bob's start call had counted.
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
  // A view id is the same on every client, so bob's own id finds ann's copy of him.
  auto* annsCopyOfBob = In<PlayersScore>(ann, bobsOwn->networkView()->viewID());
  forAnn->playersScore = {annScore, annsCopyOfBob};
  // Both players are called the same: the place still counts bob as the other player.
  bobsOwn->gameObject()->SetName("ann");
  // Both start level at 2, which gives ann place 1. When bob goes to 3, one player is ahead of her
  // and she drops to place 2.
  annScore->AddScore(2);
  bobsOwn->AddScore(2);
  Frames(10);
  // The place is worked out for the player held here, and the process has only one such slot, so
  // it is set to ann's.
  PlayersScore::Instance = annScore;
  EXPECT_EQ(forAnn->Place(), 1) << "equal scores share place 1";
  bobsOwn->AddScore(1);
  Frames(10);
  EXPECT_EQ(forAnn->Place(), 2);

  // Ann is second when she is left alone, so the dialog consoles her instead of congratulating
  // her.
  bob.LeaveRoom();
  Frames(3);
  EXPECT_EQ(DialogHeader(), "Not this time") << "alone, ann sees the result at once";
}

// A snowball that hits another player scores one point for its thrower, counted by the master from
// the call's stamped sender, once per ball; hits on oneself and calls from anyone else count nothing.
TEST_F(SnowBattle, ASnowballHittingAnotherPlayerScoresOnceForItsThrower) {
  // The content is registered before the room opens, because the ball is later created by its
  // name.
  game::RegisterToolsContent();
  game::RegisterBattleContent();
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  SnowBattleDependencyInjector* forAnn = Battle(ann);
  Battle(bob);
  Frames(30);
  // Each machine has one scene in the game; here the master's bootstrap is given ann's copies.
  SnowBattleDependencyInjector::Instance = forAnn;
  forAnn->playersScore.clear();
  PlayersScore *annsOwn = nullptr, *bobsOwn = nullptr;
  // The view ids are kept as well, because each client looks up its own copy of a player by them.
  int annPlayer = 0, bobPlayer = 0;
  for (NetworkView* v : ann.Views())
    if (auto* score = v->GetComponent<PlayersScore>()) {
      forAnn->playersScore.emplace_back(score);
      if (v->IsMine()) annsOwn = score, annPlayer = v->viewID();
    }
  for (NetworkView* v : bob.Views())
    if (auto* score = v->GetComponent<PlayersScore>(); score && v->IsMine()) bobsOwn = score, bobPlayer = v->viewID();
  ASSERT_TRUE(annsOwn && bobsOwn && annPlayer && bobPlayer);
  ASSERT_EQ(forAnn->playersScore.size(), 2u);

  // Throws a ball as the given client and reports a touch with that client's copy of the target.
  // The touch is handed to the script directly, so the result doesn't depend on a real flight.
  auto hit = [&](NetworkClient& thrower, int playerViewId) {
    GameObject* ball = thrower.Instantiate("miscs/snowball", Vector3(0, 30, 0), Quaternion::identity);
    // Kinematic, so the ball hangs at height 30 and meets nobody by itself while it waits to be
    // armed.
    ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
    const int ballId = ball->GetComponent<NetworkView>()->viewID();
    Frames(3);
    // A ball counts hits only once its arming time has passed; the extra 0.05 seconds puts the
    // touch clearly after it.
    StepSeconds(game::SnowballScript::kArmingSeconds + 0.05);
    GameObject* target = In<game::PlayerController>(thrower, playerViewId)->gameObject();
    Collision touch;
    touch.gameObject = target;
    touch.collider = target->GetComponent<Collider>();
    touch.rigidbody = target->GetComponent<Rigidbody>();
    // Fetched again by id after the wait, so a ball that had vanished in the meantime would fail
    // the test here.
    auto* script = In<game::SnowballScript>(thrower, ballId);
    ASSERT_TRUE(script);
    script->OnCollisionEnter(touch);
    // The second touch of the same ball must add nothing.
    script->OnCollisionEnter(touch);
    // The hit has to travel to the master, the point to the score's owner, and the new score back
    // to the copies.
    Frames(8);
  };
  // The expected scores are running totals, not points per throw: bob's two hits take him from 0
  // to 2, and the hit on himself leaves him there.
  const struct {
    const char* what;
    NetworkClient& thrower;
    int target;
    int ann, bob;
  } throws[] = {
      {"the master hits bob", ann, bobPlayer, 1, 0},
      {"bob hits the master", bob, annPlayer, 1, 1},
      {"bob hits the master again", bob, annPlayer, 1, 2},
      {"bob hits himself", bob, bobPlayer, 1, 2},
  };
  for (const auto& t : throws) {
    hit(t.thrower, t.target);
    EXPECT_EQ(annsOwn->score, t.ann) << t.what;
    EXPECT_EQ(bobsOwn->score, t.bob) << t.what;
    EXPECT_EQ(In<PlayersScore>(ann, bobPlayer)->score, t.bob) << t.what << ": the master sees the streamed score";
  }

  // Bob cannot score through a ball he did not throw, nor hand out points himself.
  GameObject* annsBall = ann.Instantiate("miscs/snowball", Vector3(0, 30, 0), Quaternion::identity);
  annsBall->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Frames(3);
  const int annsBallId = annsBall->GetComponent<NetworkView>()->viewID();
  bob.FindView(annsBallId)->RPC("RPCHitPlayer", RpcTarget::MasterClient, annPlayer);
  // Here bob tries to hand out points through a view that ann owns, first by a call to the others
  // and then by changing his own copy.
  bob.FindView(annPlayer)->RPC("RPCAddScore", RpcTarget::Others, 50);
  In<PlayersScore>(bob, annPlayer)->AddScore(7);
  Frames(8);
  // The totals are still those of the table's last row, so none of the three attempts changed a
  // score.
  EXPECT_EQ(annsOwn->score, 1);
  EXPECT_EQ(bobsOwn->score, 2);
  EXPECT_EQ(forAnn->ResultList(), "\n\nann - 1\nbob - 2") << "the list keeps the players' order";
}

}  // namespace
