/*
 * Checks where and when a player appears in a room: on the master at once, on a newcomer only
 * after the master has answered. Each test places tagged points and obstacles, creates a manager
 * for one client and steps the game, then reads the position of the player the manager made. The
 * points lie far enough apart that a position tells which one was used. The newcomer test also
 * needs a scene bootstrap on both sides, since the answer travels between them.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/multiplayer/MultiplayerGameManager.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/GameSceneLinks.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::MultiplayerGameManager;
using game::PlayerController;

namespace {

// The master's and the newcomer's bootstraps register under this same id, so that their calls find
// each other.
constexpr int kInjectorView = 6;

class RoomSpawning : public multiplayer_testing::MultiplayerRoom {
 protected:
  // The scene links are static and would carry over into the next test.
  void TearDown() override {
    game::GameSceneLinks::Reset();
    MultiplayerRoom::TearDown();
  }
  Transform* Point(const char* tag, Vector3 at, bool active = true) {
    GameObject* go = GameObject::Create("Point");
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    go->SetActive(active);
    return go->transform();
  }
  MultiplayerGameManager* Manager(NetworkClient& c, Vector3 offset = Vector3::zero) {
    auto* m = GameObject::Create("MultiplayerGameManager")->AddComponent<MultiplayerGameManager>();
    m->clientOverride = &c;
    m->spawnOffset = offset;
    // Carries no spawn tag, so the search for spawn points passes it by, and lies at (40, 1, 40),
    // away from the points the tests place.
    m->safeSpawnPoint = Point("Untagged", Vector3(40, 1, 40));
    return m;
  }
  // A scene bootstrap per player with the scene view that carries the join handshake; switched
  // off, so only its calls run.
  game::DependencyInjector* Injector(NetworkClient& c) {
    GameObject* go = GameObject::Create("DependencyInjector");
    auto* view = go->AddComponent<NetworkView>();
    auto* injector = go->AddComponent<game::DependencyInjector>();
    injector->SetEnabled(false);
    EXPECT_TRUE(c.RegisterSceneView(view, kInjectorView));
    return injector;
  }
  GameObject* Solid(Vector3 at, Vector3 size, bool trigger = false) {
    GameObject* go = GameObject::Create("Solid");
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
};

TEST_F(RoomSpawning, TheMastersPlayerAppearsInTheFirstFrameOneUnitAboveTheExactPoint) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  Point("SpawnPoint", Vector3(3, 1, -2));
  MultiplayerGameManager* m = Manager(ann);
  // The temporary camera should go off in the same frame in which the player appears.
  GameObject* cam = GameObject::Create("TempCamera");
  m->tempCamera = cam;
  Step();
  ASSERT_TRUE(m->playerTransform);
  EXPECT_EQ(m->playerTransform->position(), Vector3(3, 2, -2));
  EXPECT_FALSE(cam->activeSelf());
  EXPECT_NE(m->playerTransform->GetComponent<NetworkView>()->viewID(), 0) << "a networked player";
}

TEST_F(RoomSpawning, TheFreePlaceSearchClimbsPastObstaclesAndStopsAtItsBound) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  Point("SpawnPoint", Vector3(0, 1, 0));
  MultiplayerGameManager* m = Manager(ann);
  m->SetEnabled(false);  // no player of its own in the way
  const struct {
    const char* what;
    Vector3 center, size;
    bool trigger;
    float expectedY;
  } cases[] = {
      // Top at 3.7: the capsule's foot (0.5 below the position) is clear from 5 on.
      {"a crate around the point", {0, 2.2f, 0}, {2, 3, 2}, false, 6.f},
      {"a trigger counts too", {0, 2.2f, 0}, {2, 3, 2}, true, 6.f},
      {"a tower of 300 stops after 50 steps",
       {0, 150, 0},
       {2, 300, 2},
       true,
       1.f + MultiplayerGameManager::kMaxFreePlaceSteps + 1.f},
  };
  // The search climbs in steps of 1. The crate reaches from 0.7 to 3.7, so from 1 it climbs to 5:
  // at 4 the foot is at 3.5, still inside, and at 5 it is at 4.5. One more unit above the free
  // place gives 6. The tower never clears, so the search ends at 1 + 50 and the result is 52.
  for (const auto& c : cases) {
    GameObject* obstacle = Solid(c.center, c.size, c.trigger);
    // A step lets the physics take in the new obstacle before the search asks about it.
    Step();
    EXPECT_FLOAT_EQ(m->SpawnPosition(Vector3(0, 1, 0)).y, c.expectedY) << c.what;
    // Removed at once, so that the next case meets only its own obstacle.
    Object::DestroyImmediate(obstacle);
  }
  EXPECT_TRUE(Logged("no free place within 50 units"));
  EXPECT_FLOAT_EQ(m->SpawnPosition(Vector3(0, 1, 0)).y, 2.f) << "an open point: 1 unit above";
}

TEST_F(RoomSpawning, WithoutAnActiveSpawnPointTheSafePointServesCreationAndRespawn) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  // The point has the right tag but is inactive, so it must not be chosen.
  Point("SpawnPoint", Vector3(5, 1, 5), false);
  MultiplayerGameManager* m = Manager(ann);
  Step();
  ASSERT_TRUE(m->playerTransform);
  EXPECT_EQ(m->playerTransform->position(), Vector3(40, 2, 40));
  m->playerTransform->SetPosition(Vector3(0, 10, 0));
  m->RespawnPlayer();
  EXPECT_EQ(m->playerTransform->position(), Vector3(40, 1, 40)) << "a respawn takes the point itself";
}

TEST_F(RoomSpawning, ASeatedRespawnStandsUpAtRestAndTheSpreadStaysWithinTheOffset) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  Point("SpawnPoint", Vector3(0, 1, 0));
  MultiplayerGameManager* m = Manager(ann, Vector3(2, 0, 3));
  Step();
  ASSERT_TRUE(m->playerTransform);
  auto* player = m->playerTransform->GetComponent<PlayerController>();
  auto* seat = GameObject::Create("Seat")->AddComponent<game::DriverSeat>();
  player->Sitdown(seat);
  ASSERT_TRUE(player->seat);
  // The player gets a speed here so that zero at the end shows the respawn stopped it.
  player->rigidbody()->SetVelocity(Vector3(5, 5, 5));
  // The spread varies from one respawn to the next, so the bounds are checked over many. The
  // offset's y is 0, which is why the height must match exactly.
  for (int i = 0; i < 20; ++i) {
    player->Respawn(Vector3(10, 4, 10));
    const Vector3 p = player->transform()->position();
    EXPECT_LE(std::abs(p.x - 10), 2.f);
    EXPECT_FLOAT_EQ(p.y, 4.f);
    EXPECT_LE(std::abs(p.z - 10), 3.f);
  }
  EXPECT_FALSE(player->seat);
  EXPECT_EQ(player->rigidbody()->velocity(), Vector3::zero);
}

TEST_F(RoomSpawning, ANewcomerGetsTheRoomsMachinesBeforeItsPlayer) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  Injector(ann);
  // These boxes stand for the room's machines and exist before bob joins.
  for (int i = 0; i < 3; ++i) ann.Instantiate("test/syncbox", Vector3(float(i), 0, 0), Quaternion::identity);
  Frames(2);
  NetworkClient& bob = AddClient("bob");
  bob.JoinRoom("room");
  Pump();
  ASSERT_TRUE(bob.InRoom());
  Injector(bob);
  Point("SpawnPoint", Vector3(0, 1, 0));
  MultiplayerGameManager* m = Manager(bob);
  Step();
  EXPECT_TRUE(m->waiting) << "no answer yet, and no day/night cycle";
  EXPECT_FALSE(m->playerTransform);
  // Stays -1 until bob's player appears, so 0 would mean that it came before any box.
  int boxesAtSpawn = -1;
  for (int i = 0; i < 20 && !m->playerTransform; ++i) {
    Frames(1);
    if (m->playerTransform) {
      boxesAtSpawn = 0;
      // Counted in the very frame the player is first seen, so boxes that arrive later can't make
      // up the number. Players are left out, as they may carry the same component.
      for (NetworkView* v : bob.Views())
        if (v->GetComponent<game::Sync>() && !v->GetComponent<PlayerController>()) ++boxesAtSpawn;
    }
  }
  ASSERT_TRUE(m->playerTransform) << "the master's answer released the newcomer";
  EXPECT_FALSE(m->waiting);
  EXPECT_EQ(boxesAtSpawn, 3);
}

}  // namespace
