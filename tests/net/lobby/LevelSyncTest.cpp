/*
 * Checks that a client joining a room whose master has loaded a level holds back the room's
 * traffic until it has loaded that level too, and then gets it in the order it was sent. Master
 * and joiner share one engine and so one active scene; the client nickname in LevelProbe's notes
 * tells them apart. MasterWithCache must run before the game client joins, since it creates the
 * room, sets its level and leaves the buffered calls behind. Further tests cover a reload, an
 * unknown level, a loader that does not finish and a disconnect during the hold.
 */
#include <gtest/gtest.h>

#include "engine/net/Network.h"
#include "engine/net/lobby/LevelSync.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/SceneViews.h"
#include "tests/net/RoomFixture.h"

using namespace engine;

namespace {

// Components are created by type, with no way to hand them the fixture, so probes find the running
// test's list here. It is null outside a test, and calls then go unnoted.
std::vector<std::string>* gHeard = nullptr;

// Notes each call with the client that delivered it and the scene its object lives in.
class LevelProbe : public Behaviour {
  TINKER_COMPONENT(LevelProbe)
 public:
  void RPCSetName(const std::string& text) {
    auto* view = GetComponent<NetworkView>();
    if (gHeard && view && view->client())
      gHeard->push_back(
          Str(view->client()->NickName(), " scene ", gameObject()->scene(), " ", gameObject()->name(), " ", text));
  }
  static inline const bool registered = RemoteCalls::Register<LevelProbe>("RPCSetName", &LevelProbe::RPCSetName);
};

class LevelSyncRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    gHeard = &heard;
    // The level's own door carries a scene view, as a level's placed objects do.
    SceneRegistry::Register("Arena", 1, [] {
      auto* door = GameObject::Create("door");
      auto* view = door->AddComponent<NetworkView>();
      door->AddComponent<LevelProbe>();
      SceneViews::Register(5, view);
    });
    NetworkClient::instantiateTemplate = [this](const std::string& path, const Vector3&,
                                                const Quaternion&) -> GameObject* {
      if (path != "blocks/crate") return nullptr;
      auto* go = GameObject::Create("crate");
      go->AddComponent<NetworkView>();
      go->AddComponent<LevelProbe>();
      // Written while the crate is being built, so its place in heard shows whether the level was
      // loaded before the object was made.
      heard.push_back(Str("build crate in scene ", go->scene()));
      return go;
    };
    StartServer();
  }
  void TearDown() override {
    // Cleared first, so that calls delivered during teardown do not write to the list.
    gHeard = nullptr;
    masterSync.reset();  // before the clients it listens to
    SceneRegistry::Unregister("Arena");
    RoomFixture::TearDown();
  }

  // Server, raw clients and the engine (the game's client) take turns.
  bool Frames(const std::function<bool()>& done, int most = 300) {
    // Gives up after a number of rounds, not after a time, so a test can also bound how soon
    // something must happen.
    for (int i = 0; i < most; ++i) {
      Pump(1);
      Step();
      if (done()) return true;
    }
    return false;
  }

  // A room whose master loaded `level` and left a cache: calls for the level's scene view and
  // for an object of its own, interleaved.
  NetworkClient& MasterWithCache(const std::string& level) {
    NetworkClient& a = CreateRoomWith({"ann"});
    auto* keep = GameObject::Create("master door");
    // The door is made before the level loads and must survive that scene change, as the master
    // goes on calling through it. Its view takes number 5, the same as the level's own door, so
    // that is where the calls land on the joiner.
    Object::DontDestroyOnLoad(keep);
    auto* door = keep->AddComponent<NetworkView>();
    EXPECT_TRUE(a.RegisterSceneView(door, 5));
    masterSync = std::make_unique<LevelSync>(a);
    masterSync->LoadLevel(level);
    EXPECT_TRUE(Frames([&] { return !masterSync->holding(); }));
    // Leaves the order door one, crate built, crate two, door three. A joiner that handled the
    // door's calls and the crate's apart would break it.
    door->RPC("RPCSetName", RpcTarget::OthersBuffered, std::string("one"));
    GameObject* crate = a.Instantiate("blocks/crate", Vector3(), Quaternion::identity);
    EXPECT_NE(crate, nullptr);
    crate->GetComponent<NetworkView>()->RPC("RPCSetName", RpcTarget::OthersBuffered, std::string("two"));
    door->RPC("RPCSetName", RpcTarget::OthersBuffered, std::string("three"));
    Pump();
    // Drops notes from the setup, such as the build of the master's own crate, so tests count the
    // joiner's from zero.
    heard.clear();
    return a;
  }

  NetworkClient& GameClient() {
    NetworkClient& game = Network::Install(*world);
    game.SetClock([this] { return now; });
    game.SetNickName("game");
    game.Connect(net->NewTransport(), "", server->port());
    EXPECT_TRUE(Frames([&] { return game.state() == ClientState::ConnectedToMaster; }));
    return game;
  }

  std::vector<std::string> heard;
  std::unique_ptr<LevelSync> masterSync;
};

TEST_F(LevelSyncRoom, JoinerGetsTheCacheForTheLevelsObjectsInOrderOnceTheLevelLoaded) {
  MasterWithCache("Arena");
  // The master's load already made a scene of this level in the shared engine, so a changed handle
  // is what proves that the joiner loaded its own.
  const int before = SceneManager::GetActiveScene().handle;
  NetworkClient& game = GameClient();
  LevelSync sync(game);
  sync.SetAutomaticallySyncScene(true);
  game.JoinRoom("room");
  ASSERT_TRUE(Frames([&] { return game.InRoom(); }));
  EXPECT_TRUE(sync.holding());
  EXPECT_TRUE(game.dispatchPaused());
  ASSERT_TRUE(Frames([&] { return !sync.holding(); }));
  // Five more rounds, so that a call delivered twice or late would show up in heard.
  Frames([] { return false; }, 5);

  const int level = SceneManager::GetActiveScene().handle;
  ASSERT_NE(level, before) << "the joiner loaded the room's level itself";
  const std::string in = Str(" scene ", level, " ");
  const std::vector<std::string> expected = {
      "game" + in + "door one",
      Str("build crate in scene ", level),
      "game" + in + "crate two",
      "game" + in + "door three",
  };
  EXPECT_EQ(heard, expected);
  EXPECT_FALSE(game.dispatchPaused());
  EXPECT_FALSE(Logged("unknown view"));
  game.Disconnect();
}

TEST_F(LevelSyncRoom, MastersReloadOfTheLoadedLevelReloadsItForAMember) {
  NetworkClient& a = MasterWithCache("Arena");
  NetworkClient& game = GameClient();
  LevelSync sync(game);
  sync.SetAutomaticallySyncScene(true);
  game.JoinRoom("room");
  ASSERT_TRUE(Frames([&] { return game.InRoom() && !sync.holding() && heard.size() == 4; }));
  const int first = SceneManager::GetActiveScene().handle;
  heard.clear();

  // This engine's scene is the member's: the master only asks.
  masterSync->loadLevel = [](const std::string&) {};
  masterSync->LoadLevel("Arena");
  // Sent straight after the load request and not buffered, so it has to be held for the new
  // scene's door; the old door would give the first handle.
  a.FindView(5)->RPC("RPCSetName", RpcTarget::Others, std::string("after"));
  ASSERT_TRUE(Frames([&] { return !heard.empty(); }));
  const int second = SceneManager::GetActiveScene().handle;
  EXPECT_NE(second, first);
  EXPECT_EQ(heard, std::vector<std::string>{Str("game scene ", second, " door after")});
  // The load in MasterWithCache was number 1 and this one is 2, though the level name is the same.
  EXPECT_EQ(sync.roomLoadNumber(), 2);
  game.Disconnect();
}

TEST_F(LevelSyncRoom, LevelThatCannotLoadHoldsNothing) {
  MasterWithCache("Nowhere");
  EXPECT_TRUE(Logged("level 'Nowhere' is not a known scene"));
  NetworkClient& game = GameClient();
  LevelSync sync(game);
  sync.SetAutomaticallySyncScene(true);
  game.JoinRoom("room");
  // No level, so no door: only the crate's traffic has somewhere to go, and it goes at once.
  ASSERT_TRUE(Frames([&] { return game.InRoom() && heard.size() == 2; }, 20));
  // heard[0] is the note of the crate's build.
  EXPECT_EQ(heard[1], Str("game scene ", SceneManager::GetActiveScene().handle, " crate two"));
  EXPECT_FALSE(sync.holding());
  EXPECT_FALSE(game.dispatchPaused());
  EXPECT_EQ(sync.loadedLevel(), "Nowhere");
  game.Disconnect();
}

TEST_F(LevelSyncRoom, HoldEndsAfterTheTimeOutWithAWarning) {
  MasterWithCache("Arena");
  NetworkClient& game = GameClient();
  LevelSync sync(game);
  sync.holdTimeout = 1.0;
  std::vector<std::string> asked;
  sync.loadLevel = [&](const std::string& l) { asked.push_back(l); };  // a loader that never gets there
  sync.SetAutomaticallySyncScene(true);
  game.JoinRoom("room");
  ASSERT_TRUE(Frames([&] { return game.InRoom(); }));
  EXPECT_EQ(asked, std::vector<std::string>{"Arena"});
  // Half of the one second limit: the hold must still stand and nothing may have been delivered.
  StepSeconds(0.5);
  Pump();
  EXPECT_TRUE(sync.holding());
  EXPECT_TRUE(heard.empty());
  ASSERT_TRUE(Frames([&] { return !sync.holding(); }, 60));
  EXPECT_TRUE(Logged("did not load within 1 s"));
  // The time limit frees the traffic without a load. The door's calls still land, because the
  // master's load left a door in the shared active scene.
  ASSERT_TRUE(Frames([&] { return heard.size() == 4; }, 20));
  EXPECT_EQ(heard.back(), Str("game scene ", SceneManager::GetActiveScene().handle, " door three"));
  game.Disconnect();
}

TEST_F(LevelSyncRoom, DisconnectEndsTheHold) {
  MasterWithCache("Arena");
  NetworkClient& game = GameClient();
  LevelSync sync(game);
  sync.loadLevel = [](const std::string&) {};
  sync.SetAutomaticallySyncScene(true);
  game.JoinRoom("room");
  ASSERT_TRUE(Frames([&] { return game.InRoom(); }));
  ASSERT_TRUE(sync.holding());
  game.Disconnect();
  Frames([] { return false; }, 3);
  EXPECT_FALSE(sync.holding());
  EXPECT_FALSE(game.dispatchPaused()) << "a new connection must not start paused";
}

}  // namespace
