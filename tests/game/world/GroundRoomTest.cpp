/*
 * Creates three grounds inside a network room and checks that only the one picked by the room's
 * map property stays active and is registered with LevelSaveService. JoinRoom connects the client
 * to the fixture's server when needed and creates the room; Frames drives the network and the
 * world together until a condition holds. Each case destroys its grounds and leaves its room
 * before the next begins.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "game/construction/Root.h"
#include "game/persistence/LevelSaveService.h"
#include "game/world/AssignGroundRoot.h"
#include "game/world/MapsManager.h"
#include "tests/net/RoomFixture.h"

using namespace engine;
using game::AssignGroundRoot;

namespace {

// In a room the ground follows the room's "map" property, whatever map the player chose.
class GroundInRoom : public net_testing::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // The service is shared by the whole process, so it is reset on both sides of the test to keep
    // a ground root from passing between tests.
    game::LevelSaveService::ResetForTesting();
    StartServer();
  }
  void TearDown() override {
    game::LevelSaveService::ResetForTesting();
    RoomFixture::TearDown();
  }
  // Pumps and steps before it asks, so at least one frame runs even if the condition already
  // holds. False means it never held within the limit.
  bool Frames(const std::function<bool()>& done, int most = 300) {
    for (int i = 0; i < most; ++i) {
      Pump(1);
      Step();
      if (done()) return true;
    }
    return false;
  }
  // The game's client in a room of its own, with the given properties.
  void JoinRoom(const std::string& room, NetProperties properties) {
    NetworkClient& game = Network::Install(*world);
    // A client that is still connected is reused, and a later case then only creates its room.
    if (!game.IsConnected()) {
      // The client reads the fixture's time, so its timing follows the test and not the wall
      // clock.
      game.SetClock([this] { return now; });
      game.SetNickName("player");
      game.Connect(net->NewTransport(), "", server->port());
      ASSERT_TRUE(Frames([&] { return game.state() == ClientState::ConnectedToMaster; }));
    }
    RoomOptions options;
    options.customProperties = std::move(properties);
    game.CreateRoom(room, options);
    ASSERT_TRUE(Frames([&] { return game.InRoom(); }));
  }
  static GameObject* Ground(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<game::Root>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetParent(go->transform(), false);
    sun->AddComponent<Light>();
    // Added last, so that the body, the Root and the child light are already there when it starts.
    go->AddComponent<AssignGroundRoot>();
    return go;
  }
};

TEST_F(GroundInRoom, TheRoomsMapPicksTheGroundUnderItsCurrentName) {
  // The first two maps go by names no ground here has: BigWorld must keep forest and snow_map must
  // keep superflat. An empty name and a missing property both fall back to island.
  struct Case {
    const char* room;
    std::optional<std::string> map;  // none: the room has no "map" property
    const char* kept;
  } cases[] = {
      {"r1", std::string("BigWorld"), "forest"},
      {"r2", std::string("snow_map"), "superflat"},
      {"r3", std::string("forest"), "forest"},
      {"r4", std::string(""), "island"},
      {"r5", std::nullopt, "island"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    NetProperties props;
    if (c.map) props["map"] = *c.map;
    JoinRoom(c.room, props);
    // Created only once the room is joined, because the choice is made as each ground appears.
    GameObject* island = Ground("island");
    // The suffix must be gone for the name to match the map, as the next check shows.
    GameObject* forest = Ground("forest(Clone)");
    GameObject* flat = Ground("superflat");
    EXPECT_EQ(forest->name(), "forest");
    for (GameObject* g : {island, forest, flat}) EXPECT_EQ(g->activeSelf(), g->name() == c.kept) << g->name();
    game::Root* registered = game::LevelSaveService::Instance().groundRoot.get();
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->gameObject()->name(), c.kept) << "registered at creation in a room";
    for (GameObject* g : {island, forest, flat}) Object::Destroy(g);
    Network::Current()->LeaveRoom();
    // Leaving takes a round trip to the server, so the next room waits for it.
    ASSERT_TRUE(Frames([] { return !Network::Current()->InRoom(); }));
    Step(1);
  }
}

}  // namespace
