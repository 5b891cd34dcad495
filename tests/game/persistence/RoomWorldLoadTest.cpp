/*
 * Builds a world offline, saves and reads it back as text, then has the room's master load it and
 * compares what the other players hold. SavedWorld must run before EnterRoomAsMaster, so that the
 * originals are built without a room and removed before the load. LoadInRoom then runs frames
 * until the loader is done and the copies have spread. The backup tests also attach a controls
 * manager, stop the server and count the contents of the backup file. Master, copies and save
 * service all live in one process and one scene world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "engine/net/Network.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/PropulsionContent.h"
#include "game/items/Catalogue.h"
#include "game/items/ProductsManager.h"
#include "game/logic/ItemsConnector.h"
#include "game/multiplayer/MultiplayerControlsManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/world/DayNightManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/construction/Hanging.h"
#include "tests/game/multiplayer/MultiplayerFixture.h"

using namespace engine;
using game::Bearing;
using game::Connection;

namespace {

// The room's master loads a saved world; the other players get it through the room.
class RoomWorldLoad : public multiplayer_testing::MultiplayerRoom {
 protected:
  void SetUp() override {
    MultiplayerRoom::SetUp();
    game::RegisterPropulsionContent();
    DataFolder::Set(data.path());
    game::LevelSaveService::ResetForTesting();
    // Replaces the loader's own test of readiness: here the scene counts as ready once the
    // DayNightManager created below exists.
    game::SaveLoadManager::sceneReady = [] { return static_cast<bool>(game::DayNightManager::Instance); };
    auto* products = GameObject::Create("Products")->AddComponent<game::ProductsManager>();
    products->inventoryItems.clear();
    game::Catalogue catalogue;
    // The ids have to match those given by SetIndificator in Put and SavedWorld, because a load
    // looks up the prefab of a saved part by that id.
    for (auto [id, kind, prefab] : {std::tuple{"block", game::ItemKind::block, "blocks/block"},
                                    std::tuple{"bearing", game::ItemKind::bearing, "blocks/BearingPrefab"},
                                    std::tuple{"engine", game::ItemKind::Engine, "blocks/engine"}}) {
      game::CatalogueEntry entry;
      entry.id = entry.object = id;
      entry.kind = kind;
      entry.prefab = prefab;
      catalogue.items.push_back(entry);
    }
    products->Build(catalogue);
    GameObject::Create("ItemsConnector")->AddComponent<game::ItemsConnector>();
    GameObject::Create("DayNight")->AddComponent<game::DayNightManager>();
    auto* ground = game::Root::Create(Vector3(0, -1, 0), Quaternion::identity);
    ground->gameObject()->SetName("superflat");
    ground->gameObject()->SetTag("Terrain");
    game::LevelSaveService::Instance().groundRoot = ground;
    game::LevelSaveService::Instance().mapName = "superflat";
    game::LevelSaveService::Instance().playerTransform = GameObject::Create("Player")->transform();
  }
  void TearDown() override {
    // sceneReady is static and would otherwise stay in force for later tests in the same process.
    game::SaveLoadManager::sceneReady = nullptr;
    game::LevelSaveService::ResetForTesting();
    MultiplayerRoom::TearDown();
    DataFolder::Set("");
  }

  // Frames with the game's own client serviced too; its objects stay clear of the copies.
  void Run(int n) {
    // The order within a frame matters. Objects that arrive in the pump get their layers before
    // the step, so the master's objects and the copies, which stand in the same places, do not
    // push each other apart in physics. game is null until EnterRoomAsMaster, so an earlier call
    // skips the master's part.
    for (int i = 0; i < n; ++i) {
      Pump(1, frameDelta);
      if (game)
        for (NetworkView* v : game->Views())
          if (v->transform()->parent() == nullptr) SetLayerTree(v->transform(), kFirstCopyLayer + 3);
      SeparateCopies();
      Step();
    }
  }

  // Goes through the catalogue and a plain Instantiate, so the part is not tied to any client. The
  // id is stored on the part because the save writes it and the load needs it to find the prefab
  // again.
  static game::MultiBlock* Put(game::Root* root, const char* id, const Vector3& at) {
    game::InventoryItem* item = game::ProductsManager::instance->GetInventoryItem(id);
    GameObject* go = item && item->prefab ? Instantiate(item->prefab.path, at, Quaternion::identity) : nullptr;
    auto* part = go ? go->GetComponent<game::MultiBlock>() : nullptr;
    EXPECT_NE(part, nullptr) << id;
    if (!part) return nullptr;
    part->SetIndificator(id);
    if (root) {
      EXPECT_TRUE(part->SetRoot(root, true)) << id;
    }
    return part;
  }
  static Connection* EndOf(game::MultiBlock* part) {
    // Ends that sit below a bearing belong to the bearing, so they are skipped and the wire begins
    // at the engine.
    for (Connection* end : part->gameObject()->GetComponentsInChildren<Connection>(true))
      if (!end->GetComponentInParent<Bearing>(true)) return end;
    return nullptr;
  }

  // Built offline and saved: a row of three blocks, an engine, bearings on the Left and the
  // Bottom faces with blocks hung on them, the engine wired to both bearings.
  game::LevelSave SavedWorld() {
    // The row stands at x = 0, 1, 2 and y = 3 with the engine above its middle at (1, 4, 0). The
    // left bearing on the first block carries a block at (-1, 3, 0), and the downward one on the
    // third carries a block at (2, 2, 0). That makes 3 + 1 + 2 = 6 parts in 3 roots.
    game::Root* root = game::Root::Create(Vector3(0, 3, 0), Quaternion::identity);
    std::vector<game::Block*> row;
    for (int x = 0; x < 3; ++x) row.push_back(Put(root, "block", Vector3(float(x), 3, 0))->Blocks()[0].get());
    game::MultiBlock* engine = Put(root, "engine", Vector3(1, 4, 0));
    for (auto [carrier, out] : {std::pair{row[0], Vector3::left}, std::pair{row[2], Vector3::down}}) {
      Bearing* bearing = construction_testing::PlaceBearing(*carrier, out);
      // PlaceBearing is used here without a catalogue item, so the id that a load looks up is set
      // by hand.
      bearing->SetIndificator("bearing");
      game::MultiBlock* hung = Put(nullptr, "block", carrier->transform()->position() + out);
      EXPECT_NE(construction_testing::HangOnBearing(*bearing, *hung), nullptr);
      game::ItemsConnector::Instance->ConnectSynced(EndOf(engine), bearing->connection.get());
    }
    game::LevelSave save = game::LevelSaveService::Instance().BuildLevelSave();
    // The text the file holds, read back as a load reads it.
    auto read = game::WorldFileFormat::ReadWorld(game::WorldFileFormat::WriteWorld(save));
    EXPECT_TRUE(read);
    // The originals must go, or the later counts would include them beside the loaded machines.
    // They are found by names starting with "object"; the ground is called "superflat" and stays.
    for (GameObject* go : SceneManager::GetActiveScene().GetRootGameObjects())
      if (go->name().rfind("object", 0) == 0) Object::DestroyImmediate(go);
    return read ? *read : save;
  }

  // The save and the isLoading flag have to be in place before Load is called. Up to 300 frames
  // are allowed for the loader to clear the flag, and ten more let the last messages reach the
  // other players.
  void LoadInRoom(const game::LevelSave& save) {
    game::LevelSaveService& s = game::LevelSaveService::Instance();
    s.levelSave = save;
    s.isLoading = true;
    auto* loader = GameObject::Create("SaveLoadManager")->AddComponent<game::SaveLoadManager>();
    loader->Load();
    for (int i = 0; i < 300 && s.isLoading; ++i) Run(1);
    EXPECT_FALSE(s.isLoading) << "the load finished";
    Run(10);
  }

  // What one player sees: each bearing's block and face, and each wire as "kind>kind".
  struct Seen {
    // Texts are used because each player has separate objects for the same thing; pointers could
    // not be compared between clients.
    std::vector<std::string> bearings, wires;
  };
  static Seen SeenBy(NetworkClient& c) {
    Seen seen;
    // A set, because a root's search through its children also finds the ends of parts that have
    // views of their own. Without it one wire could be listed several times.
    std::set<Connection*> ends;
    for (NetworkView* v : c.Views()) {
      if (Bearing* b = v->GetComponent<Bearing>()) {
        game::Block* on = b->ParentBlock.get();
        game::Root* root = on ? on->Root.get() : nullptr;
        // The cell is taken in the root's own grid, so a small drift between a machine and its
        // copy in the world does not matter. Adding 0.f turns -0 into 0, which would otherwise
        // print differently for the same cell. A bearing without a block or root is reported as
        // "nowhere".
        const game::Point at = root ? root->CalculatePoint(*on->transform()) : game::Point();
        seen.bearings.push_back(root ? Str(game::SideName(b->Side), "@", at.X + 0.f, ",", at.Y + 0.f, ",", at.Z + 0.f)
                                     : std::string("nowhere"));
      }
      for (Connection* end : v->gameObject()->GetComponentsInChildren<Connection>(true)) ends.insert(end);
    }
    for (Connection* end : ends)
      for (const auto& wire : end->OutgoingConnections)
        if (Connection* far = wire.Connection.get()) seen.wires.push_back(Str(int(end->Type), ">", int(far->Type)));
    // Views and pointers come in a different order for each client, so both lists are sorted
    // before they can be compared.
    std::sort(seen.bearings.begin(), seen.bearings.end());
    std::sort(seen.wires.begin(), seen.wires.end());
    return seen;
  }

  // The master is the installed client, the one that the game code itself uses when it loads a
  // world. Creating the room makes ann its first player and so its master.
  void EnterRoomAsMaster() {
    game = &Network::Install(*world);
    game->SetClock([this] { return now; });
    game->SetNickName("ann");
    game->Connect(net->NewTransport(), "", server->port());
    Run(4);
    game->CreateRoom("room");
    Run(4);
    ASSERT_TRUE(game->InRoom());
  }
  // clientOverride binds the manager to the given client, so the same helper serves both the guest
  // and the master.
  game::MultiplayerControlsManager* Controls(NetworkClient& c) {
    GameObject* go = GameObject::Create("MultiplayerControlsManager");
    auto* view = go->AddComponent<NetworkView>();
    view->synchronization = ViewSynchronization::Off;
    auto* m = go->AddComponent<game::MultiplayerControlsManager>();
    m->clientOverride = &c;
    EXPECT_TRUE(c.RegisterSceneView(view, game::MultiplayerControlsManager::kSceneViewId));
    return m;
  }
  // The backup's machines, parts, bearings and wires.
  std::vector<size_t> Backup() {
    // A wrong number of saves or an unreadable file gives an empty list, which can never equal the
    // four numbers of WholeWorld.
    const std::vector<std::string> names = game::LevelSaveService::GetSaveNames();
    EXPECT_EQ(names.size(), 1u);
    if (names.size() != 1) return {};
    EXPECT_EQ(names[0].rfind("superflat_", 0), 0u) << names[0];
    auto text = Files::ReadText(data / (names[0] + "_brassmoth.txt"));
    auto save = text ? game::WorldFileFormat::ReadWorld(*text) : std::nullopt;
    if (!save) return {};
    std::vector<size_t> held(4, 0);
    for (const game::RootSave& root : save->DynamicRoots) {
      ++held[0];
      held[1] += root.Multiblocks.size();
      held[2] += root.Bearings.size();
      for (const game::MultiblockSave& part : root.Multiblocks)
        if (part.Connection) held[3] += part.Connection->OutgoingConnections.size();
      for (const game::BearingSave& b : root.Bearings)
        if (b.Connection) held[3] += b.Connection->OutgoingConnections.size();
    }
    return held;
  }
  // Three machines (the row and the two hung blocks), six parts, two bearings, two wires.
  static std::vector<size_t> WholeWorld() { return {3, 6, 2, 2}; }

  testing_support::TempFolder data;
  // Null until EnterRoomAsMaster has run; Run relies on this to know whether there is a master to
  // handle.
  NetworkClient* game = nullptr;
};

TEST_F(RoomWorldLoad, ASecondPlayerAndALateJoinerSeeEveryBearingInPlaceAndEveryWire) {
  const game::LevelSave save = SavedWorld();
  EnterRoomAsMaster();
  NetworkClient& bob = AddClient("bob");
  bob.JoinRoom("room");
  Run(4);
  ASSERT_TRUE(bob.InRoom());

  LoadInRoom(save);
  // The master's view is the yardstick, so it is checked on its own first. Otherwise the
  // comparison would also pass if every player had the same detached bearings.
  const Seen master = SeenBy(*game);
  ASSERT_EQ(master.bearings.size(), 2u);
  EXPECT_NE(master.bearings[0], "nowhere");
  EXPECT_NE(master.bearings[1], "nowhere");
  EXPECT_EQ(master.wires.size(), 2u);

  // Cid joins after the load has finished and gets the world from the room's stored state, while
  // bob received it as it was being loaded.
  NetworkClient& cid = AddClient("cid");
  cid.JoinRoom("room");
  Run(10);
  ASSERT_TRUE(cid.InRoom());
  for (NetworkClient* other : {&bob, &cid}) {
    SCOPED_TRACE(other->NickName());
    const Seen seen = SeenBy(*other);
    EXPECT_EQ(seen.bearings, master.bearings);
    EXPECT_EQ(seen.wires, master.wires);
  }
}

TEST_F(RoomWorldLoad, AGuestKeepsTheLoadedWorldWhenTheMastersGameAndServerStop) {
  const game::LevelSave save = SavedWorld();
  EnterRoomAsMaster();
  NetworkClient& bob = AddClient("bob");
  bob.JoinRoom("room");
  Run(4);
  game::MultiplayerControlsManager* controls = Controls(bob);
  LoadInRoom(save);
  // The master's game ends: its own objects go with it, nothing is sent.
  std::vector<GameObject*> gone;
  // Collected before destroying, since the view list could change during the walk. Removing the
  // originals leaves only bob's copies to be saved, so the backup proves that they outlive the
  // master's objects.
  for (NetworkView* v : game->Views())
    if (v->transform()->parent() == nullptr && v->viewID() >= proto::kViewsPerActor) gone.push_back(v->gameObject());
  for (GameObject* go : gone) Object::DestroyImmediate(go);
  // The master leaves while the server is still running, and bob gets two frames with that before
  // he loses the server too.
  game->Disconnect();
  Run(2);
  server->Stop();
  Run(4);
  EXPECT_TRUE(controls->disconnecting);
  EXPECT_EQ(Backup(), WholeWorld());
}

TEST_F(RoomWorldLoad, TheMasterKeepsTheLoadedWorldWhenTheServerStops) {
  const game::LevelSave save = SavedWorld();
  EnterRoomAsMaster();
  // Attached before the load, and the master's objects are left alone, so the backup has to hold
  // the world from the originals themselves.
  game::MultiplayerControlsManager* controls = Controls(*game);
  LoadInRoom(save);
  server->Stop();
  Run(4);
  EXPECT_TRUE(controls->disconnecting);
  EXPECT_EQ(Backup(), WholeWorld());
}

}  // namespace
