/*
 * Runs a server and several clients in one process, lets the master build something, stops the
 * server and counts what the backup file in the data folder holds. Each test enters a room, gives
 * LevelSaveService a ground and a player, builds, and runs frames so that copies reach the guest.
 * A controls manager is attached to the client whose backup is wanted, before the server stops.
 * All clients share one scene world, one LevelSaveService and one data folder, so each test
 * attaches a single manager and expects exactly one backup.
 */
#include <gtest/gtest.h>

#include "engine/net/Network.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/BattleContent.h"
#include "game/content/EnvironmentContent.h"
#include "game/content/PropulsionContent.h"
#include "game/content/WorldContent.h"
#include "game/logic/ItemsConnector.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveLinks.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/player/PlayerController.h"
#include "game/world/AssignGroundRoot.h"
#include "game/world/DayNightManager.h"
#include "game/world/MapsManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/construction/Hanging.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::MultiplayerControlsManager;

namespace {

// What a backup file holds of the room's world.
struct Held {
  // All four stay zero when the file is absent or cannot be parsed, so a failed read shows up as
  // wrong counts in the test.
  size_t roots = 0, parts = 0, bearings = 0, wires = 0;
};

// A machine built by the room's master, seen by a guest; then the room ends and each backup is read.
class RoomBackup : public multiplayer_testing::MultiplayerRoom {
 protected:
  // The data folder is redirected before the save service is reset, so what a test saves lands in
  // the temporary folder. The ItemsConnector object must exist because BuildMachine wires through
  // ItemsConnector::Instance.
  void SetUp() override {
    MultiplayerRoom::SetUp();
    game::RegisterBattleContent();
    game::RegisterPropulsionContent();
    DataFolder::Set(data.path());
    game::LevelSaveService::ResetForTesting();
    GameObject::Create("ItemsConnector")->AddComponent<game::ItemsConnector>();
    GameObject::Create("DayNight")->AddComponent<game::DayNightManager>();
  }
  // The save service is shared by the whole process and refers to this test's ground and player,
  // so it is reset before the base fixture takes the world down.
  void TearDown() override {
    game::LevelSaveService::ResetForTesting();
    MultiplayerRoom::TearDown();
    DataFolder::Set("");
  }
  // clientOverride ties the manager to one of the several clients in this process. Its view is
  // registered under the fixed scene id instead of being instantiated through the room, and its
  // synchronization is off.
  MultiplayerControlsManager* Controls(NetworkClient& c) {
    GameObject* go = GameObject::Create("MultiplayerControlsManager");
    auto* view = go->AddComponent<NetworkView>();
    view->synchronization = ViewSynchronization::Off;
    auto* m = go->AddComponent<MultiplayerControlsManager>();
    m->clientOverride = &c;
    EXPECT_TRUE(c.RegisterSceneView(view, MultiplayerControlsManager::kSceneViewId));
    return m;
  }
  // The map's ground and the player a save needs, as one device's scene has them.
  void Saveable(const std::string& mapId) {
    // Created without a client, unlike the root in BuildMachine. The backup tests that count with
    // Read do not see this ground, since Read walks only the dynamic roots.
    game::Root* ground = game::Root::Create(Vector3(0, -1, 0), Quaternion::identity);
    ground->gameObject()->SetName(mapId);
    ground->gameObject()->SetTag("Terrain");
    game::LevelSaveService::Instance().groundRoot = ground;
    game::LevelSaveService::Instance().mapName = mapId;
    game::LevelSaveService::Instance().playerTransform = GameObject::Create("Player")->transform();
  }
  // A null root leaves the part loose, as the block that is later hung on a bearing needs. A
  // failure is recorded but does not stop the test, so the result may be null and callers check
  // what they use.
  static game::MultiBlock* Put(NetworkClient& c, game::Root* root, const char* path, const Vector3& at) {
    GameObject* go = c.Instantiate(path, at, Quaternion::identity);
    auto* part = go ? go->GetComponent<game::MultiBlock>() : nullptr;
    EXPECT_NE(part, nullptr) << path;
    if (part && root) {
      EXPECT_TRUE(part->SetRoot(root, true)) << path;
    }
    return part;
  }
  static game::Connection* EndOf(game::MultiBlock* part) {
    // A bearing has a connection end of its own, so ends below a Bearing are passed over and the
    // wire starts at the part itself.
    for (game::Connection* end : part->gameObject()->GetComponentsInChildren<game::Connection>(true))
      if (!end->GetComponentInParent<game::Bearing>(true)) return end;
    return nullptr;
  }
  // Two blocks, an engine, a bearing on the first block's Left face with a block hung on it, and
  // the engine wired to the bearing: built by `c` the way the room's tools make it.
  void BuildMachine(NetworkClient& c) {
    // Two blocks and the engine join this root, and the hung block gets a root of its own. That
    // gives the numbers the tests expect: 2 roots, 3 + 1 = 4 parts, 1 bearing and 1 wire.
    game::Root* root = game::Root::Create(Vector3(0, 2, 0), Quaternion::identity, &c);
    ASSERT_NE(root, nullptr);
    game::MultiBlock* first = Put(c, root, "blocks/block", Vector3(0, 2, 0));
    Put(c, root, "blocks/block", Vector3(1, 2, 0));
    game::MultiBlock* engine = Put(c, root, "blocks/engine", Vector3(1, 3, 0));
    ASSERT_TRUE(first && engine);
    game::Bearing* bearing = construction_testing::PlaceBearing(*first->Blocks()[0], Vector3::left, &c);
    ASSERT_NE(bearing, nullptr);
    // The first block is at x = 0 and the bearing points left, so the hung block goes one cell
    // further, at x = -1. It is put down without a root because HangOnBearing makes the link.
    game::MultiBlock* wheel = Put(c, nullptr, "blocks/block", Vector3(-1, 2, 0));
    ASSERT_NE(construction_testing::HangOnBearing(*bearing, *wheel, &c), nullptr);
    game::Connection* from = EndOf(engine);
    ASSERT_TRUE(from && bearing->connection);
    // Asked first so that a refused pair of ends fails here and not later as a missing wire in the
    // backup.
    ASSERT_TRUE(game::ItemsConnector::Instance->CanConnect(from, bearing->connection.get()));
    game::ItemsConnector::Instance->ConnectSynced(from, bearing->connection.get());
  }
  // Ends one device as a stopped game does: its objects go with it, nothing is sent.
  void EndDevice(NetworkClient& c) {
    // The objects are gathered first and destroyed afterwards, because destroying them could
    // change the view list while it is being walked. Only top-level objects are taken, since their
    // children go with them and would otherwise leave dangling pointers in the list. Views with
    // ids below kViewsPerActor are left alone.
    std::vector<GameObject*> mine;
    for (NetworkView* v : c.Views())
      if (v->transform()->parent() == nullptr && v->viewID() >= proto::kViewsPerActor) mine.push_back(v->gameObject());
    for (GameObject* go : mine) Object::DestroyImmediate(go);
  }
  Held Read(const std::string& name) {
    Held held;
    auto text = Files::ReadText(data / (name + "_brassmoth.txt"));
    if (!text) return held;
    auto save = game::WorldFileFormat::ReadWorld(*text);
    if (!save) return held;
    // Only dynamic roots are counted; parts built on the map's ground are stored in GroundRoot and
    // do not show here.
    for (const game::RootSave& root : save->DynamicRoots) {
      ++held.roots;
      held.parts += root.Multiblocks.size();
      held.bearings += root.Bearings.size();
      // Wires are summed over the outgoing lists of parts and of bearings, so the count does not
      // depend on which end the wire starts from.
      for (const game::MultiblockSave& part : root.Multiblocks)
        if (part.Connection) held.wires += part.Connection->OutgoingConnections.size();
      for (const game::BearingSave& b : root.Bearings)
        if (b.Connection) held.wires += b.Connection->OutgoingConnections.size();
    }
    return held;
  }
  // An empty result means no save or more than one, so a single non-empty check proves that
  // exactly one backup was written.
  static std::string OnlyName() {
    const std::vector<std::string> names = game::LevelSaveService::GetSaveNames();
    return names.size() == 1 ? names[0] : std::string();
  }

  // The master's game stops (its server with it); the guest's backup must hold the machine.
  void ExpectGuestBackupOfMachine(NetworkClient& master, NetworkClient& guest) {
    // The manager has to be in place while the server still runs, so that it can notice the loss.
    // The master's objects are destroyed before the stop: originals and copies share one world,
    // and with the originals gone the counted machine can only be the guest's copy.
    MultiplayerControlsManager* controls = Controls(guest);
    Frames(2);
    EndDevice(master);
    Frames(2);
    server->Stop();
    Frames(4);
    EXPECT_TRUE(controls->disconnecting);
    const std::string name = OnlyName();
    ASSERT_FALSE(name.empty()) << "one backup";
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the name
    // has this prefix.
    EXPECT_EQ(name.rfind("superflat_", 0), 0u) << "named after the room's map: " << name;
    const Held held = Read(name);
    EXPECT_EQ(held.roots, 2u);
    EXPECT_EQ(held.parts, 4u);
    EXPECT_EQ(held.bearings, 1u);
    EXPECT_EQ(held.wires, 1u);
  }

  testing_support::TempFolder data;
};

TEST_F(RoomBackup, AGuestWhoseServerGoesKeepsTheWholeMachineItSaw) {
  NetworkClient& ann = CreateRoomWith({"ann", "bob"});
  NetworkClient& bob = *clients[1];
  Saveable("superflat");
  BuildMachine(ann);
  Frames(6);
  ExpectGuestBackupOfMachine(ann, bob);
}

TEST_F(RoomBackup, AGuestWhoJoinedAfterTheBuildKeepsTheWholeMachineToo) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  Saveable("superflat");
  BuildMachine(ann);
  Frames(6);
  // Bob connects only after the build has been running for six frames, so he cannot have followed
  // it live and must get the machine from what the room hands to a joiner.
  NetworkClient& bob = AddClient("bob");
  bob.JoinRoom("room");
  Frames(6);
  ASSERT_TRUE(bob.InRoom());
  ExpectGuestBackupOfMachine(ann, bob);
}

// EndDevice is not called here: the master's own objects have to survive the loss of the server
// and end up in the backup.
TEST_F(RoomBackup, AMasterWhoseServerGoesKeepsEveryBlock) {
  NetworkClient& ann = CreateRoomWith({"ann"});
  Controls(ann);
  Saveable("superflat");
  BuildMachine(ann);
  Frames(6);
  server->Stop();
  Frames(4);
  const std::string name = OnlyName();
  ASSERT_FALSE(name.empty()) << "one backup";
  const Held held = Read(name);
  EXPECT_EQ(held.roots, 2u);
  EXPECT_EQ(held.parts, 4u);
  EXPECT_EQ(held.bearings, 1u);
  EXPECT_EQ(held.wires, 1u);
}

// Parts built straight on the ground belong to the map's ground, which every device has in its own
// scene: a copy must join the receiver's ground, or the backups lose everything built on it.
TEST_F(RoomBackup, APartBuiltOnTheGroundJoinsTheOthersGroundAndTheirBackup) {
  NetworkClient& ann = AddClient("ann");
  ann.CreateRoom("room");
  Pump();
  // Set before bob joins, so the room's map is already known when his grounds are built, and
  // "superflat" is the ground that must remain.
  ann.SetRoomProperties({{"map", NetValue(std::string("superflat"))}});
  // Bob is the installed client of this world here, not one added by AddClient, so he is given his
  // clock, name and connection by hand.
  NetworkClient& bob = Network::Install(*world);
  bob.SetClock([this] { return now; });
  bob.SetNickName("bob");
  bob.Connect(net->NewTransport(), "", server->port());
  Frames(4);
  bob.JoinRoom("room");
  Frames(4);
  ASSERT_TRUE(bob.InRoom());
  game::EnvironmentContent::BuildGrounds();
  Frames(2);
  game::Root* bobsGround = game::LevelSaveService::Instance().groundRoot.get();
  ASSERT_TRUE(bobsGround);
  ASSERT_EQ(bobsGround->gameObject()->name(), "superflat");
  // The master's own scene: the same map's ground under the same view.
  GameObject* annsGroundObject = GameObject::Create("superflat");
  annsGroundObject->SetTag("Terrain");
  auto* annsView = annsGroundObject->AddComponent<NetworkView>();
  annsView->synchronization = ViewSynchronization::Off;
  // Both devices must register their ground under the same view id, because that id is how a
  // part's message can name a ground that each side holds as a separate object.
  ASSERT_TRUE(ann.RegisterSceneView(annsView, game::EnvironmentContent::kFirstGroundViewId + 1));
  auto* annsGround = annsGroundObject->AddComponent<game::Root>();
  Put(ann, annsGround, "blocks/block", Vector3(3, 0.5f, 3));
  Frames(4);
  // Ann's ground is a different Root with its own matrix, so the one entry here can only come from
  // the copy that bob received.
  EXPECT_EQ(bobsGround->_matrix.Count(), 1u) << "the copy is in the guest's ground";

  // Saveable is not used in this test: BuildGrounds has already supplied the ground, and only the
  // player is still needed for a save.
  game::LevelSaveService::Instance().playerTransform = GameObject::Create("Player")->transform();
  Controls(bob);
  Frames(2);
  EndDevice(ann);
  Frames(2);
  server->Stop();
  Frames(4);
  const std::string name = OnlyName();
  auto text = Files::ReadText(data / (name + "_brassmoth.txt"));
  ASSERT_TRUE(text) << name;
  auto save = game::WorldFileFormat::ReadWorld(*text);
  ASSERT_TRUE(save && save->GroundRoot);
  // The block must be listed under the ground's own root, not as a separate machine.
  EXPECT_EQ(save->GroundRoot->Multiblocks.size(), 1u);
}

// The guest's own menu had the island chosen; the room plays on the flat map, and the backup is
// named after the world it holds.
TEST_F(RoomBackup, AGuestsBackupIsNamedAfterTheRoomsMapNotItsOwnMenusChoice) {
  game::RegisterWorldContent();
  Instantiate("world/MapsManager");
  ASSERT_TRUE(game::MapsManager::Instance);
  // This sets up the conflict: the local choice is the island while the room property says
  // superflat, so a backup named from the local choice would fail the prefix check below.
  game::MapsManager::Instance->SelectMap("island");
  NetworkClient& ann = AddClient("ann");
  ann.CreateRoom("room");
  Pump();
  ann.SetRoomProperties({{"map", NetValue(std::string("superflat"))}});
  NetworkClient& bob = Network::Install(*world);
  bob.SetClock([this] { return now; });
  bob.SetNickName("bob");
  bob.Connect(net->NewTransport(), "", server->port());
  Frames(4);
  bob.JoinRoom("room");
  Frames(4);
  ASSERT_TRUE(bob.InRoom());
  // The scene's grounds: only the room's map stays.
  for (const char* id : {"island", "superflat"}) {
    GameObject* ground = GameObject::Create(id);
    ground->SetTag("Terrain");
    // Kinematic bodies are not moved by gravity, so the grounds stay where they are while frames
    // run.
    ground->AddComponent<Rigidbody>()->SetIsKinematic(true);
    ground->AddComponent<game::Root>();
    ground->AddComponent<game::AssignGroundRoot>();
  }
  Frames(2);
  ASSERT_TRUE(game::LevelSaveService::Instance().groundRoot);
  EXPECT_EQ(game::LevelSaveService::Instance().groundRoot->gameObject()->name(), "superflat");
  game::LevelSaveService::Instance().playerTransform = GameObject::Create("Player")->transform();
  Controls(bob);
  Frames(2);
  server->Stop();
  Frames(4);
  const std::string name = OnlyName();
  // With a MapsManager present the file name starts with a capital "Superflat_", while the MapName
  // inside the save keeps the id "superflat". The two are checked separately for that reason.
  EXPECT_EQ(name.rfind("Superflat_", 0), 0u) << name;
  auto text = Files::ReadText(data / (name + "_brassmoth.txt"));
  ASSERT_TRUE(text);
  auto save = game::WorldFileFormat::ReadWorld(*text);
  ASSERT_TRUE(save);
  EXPECT_EQ(save->MapName, "superflat");
  // Only this test registers world content and makes a MapsManager, so it clears that shared state
  // itself; TearDown does not cover it.
  game::SaveLinks::Reset();
  game::UnregisterWorldContent();
  game::MapsManager::Instance.Reset();
}

}  // namespace
