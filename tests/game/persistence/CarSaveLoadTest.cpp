/*
 * Builds machines from the game's own parts in the real level, saves and loads or copies them, and
 * compares what comes back. World tests go through SaveGame, LoadGame and a wait for the rebuilt
 * scene, after which objects have to be looked up again. Blueprint tests put BuildRootSave results
 * straight into SaveLoadManager's Create while the originals still stand. Since a load replaces
 * the objects, wires and bearings are compared as sorted text, and driving and ride height are
 * measured through physics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneManager.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/BuildController.h"
#include "game/construction/Connection.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/functional/TV.h"
#include "game/items/InventoryItem.h"
#include "game/items/InventoryPopup.h"
#include "game/items/ProductsManager.h"
#include "game/items/QuickAccessSlots.h"
#include "game/logic/ItemsConnector.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/SaveFileStore.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/player/PlayerController.h"
#include "game/propulsion/DriverSeat.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/Suspension.h"
#include "game/shell/DependencyInjector.h"
#include "game/shell/InterfaceManager.h"
#include "game/tools/ControllerTool.h"
#include "game/world/DayNightManager.h"
#include "game/world/MapsManager.h"
#include "tests/game/construction/Hanging.h"
#include "tests/game/shell/GameSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// A car of the game's own parts on the flat map: a chassis of 3 by 5 blocks, a wheel on a bearing
// on the Left or Right face of each corner block, an engine wired to the two rear bearings, a seat
// wired to the engine and to the two front bearings, and a suspension standing on the chassis.
class CarSaveLoad : public shell_test::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // Both are reached through statics, so an earlier test's save state and map list are dropped
    // before the title scene makes new ones.
    LevelSaveService::ResetForTesting();
    MapsManager::Instance.Reset();
  }
  void TearDown() override {
    if (MapsManager::Instance) Object::DestroyImmediate(MapsManager::Instance->gameObject());
    MapsManager::Instance.Reset();
    LevelSaveService::ResetForTesting();
    GameSceneTest::TearDown();
  }
  // Steps until the scene's bootstrap has finished and no world is being rebuilt.
  void UntilPlaying() {
    // Returns no earlier than the 32nd frame, when i is 31, so the level that was playing when a
    // load was asked for is not taken for the rebuilt one. After 600 frames it gives up without a
    // failure of its own, and the callers' asserts decide.
    for (int i = 0; i < 600; ++i) {
      SaveFileStore::Pool().WaitIdle();
      Step(1);
      if (SceneManager::GetActiveScene().name == "level1" && DependencyInjector::Instance &&
          DependencyInjector::Instance->injected && !LevelSaveService::Instance().isLoading &&
          !LevelSaveService::Instance().loadRequested && i > 30)
        return;
    }
  }
  void StartOnFlatMap() {
    SceneManager::LoadScene(0);
    Step(3);
    ASSERT_TRUE(MapsManager::Instance) << "the title brings the map list";
    MapsManager::Instance->SelectMap("superflat");
    SceneManager::LoadScene("level1");
    UntilPlaying();
    ASSERT_TRUE(ItemsConnector::Instance && PlayerController::Instance && ProductsManager::instance);
  }

  // Makes a catalogue part and joins it to the root. A null root leaves it free, as the wheels
  // need. An unknown id or a prefab without a MultiBlock fails the test and gives null.
  static MultiBlock* Put(Root* root, const char* id, const Vector3& at, const Quaternion& turn = Quaternion::identity) {
    InventoryItem* item = ProductsManager::instance->GetInventoryItem(id);
    EXPECT_TRUE(item && item->prefab) << id;
    if (!item || !item->prefab) return nullptr;
    GameObject* go = Instantiate(item->prefab.path, at, turn);
    auto* part = go ? go->GetComponent<MultiBlock>() : nullptr;
    EXPECT_NE(part, nullptr) << id;
    if (!part) return nullptr;
    // Instantiate is given just the prefab's path, so the part is told its catalogue id here,
    // before it joins a body.
    part->SetIndificator(id);
    if (root) {
      EXPECT_TRUE(part->SetRoot(root, true)) << id;
    }
    return part;
  }
  static Connection* EndOf(MultiBlock* part) {
    // A bearing on one of the part's blocks has a wire end too. Ends below a Bearing are passed
    // over, so the result is the part's own end, or null if it has none.
    for (Connection* end : part->gameObject()->GetComponentsInChildren<Connection>(true))
      if (!end->GetComponentInParent<Bearing>(true)) return end;
    return nullptr;
  }
  static void Wire(Connection* from, Connection* to) {
    ASSERT_TRUE(from && to);
    // Asked first so that a refused pair stops here, with both kinds in the message, and does not
    // show up later as a missing wire.
    ASSERT_TRUE(ItemsConnector::Instance->CanConnect(from, to)) << int(from->Type) << " " << int(to->Type);
    ItemsConnector::Instance->ConnectSynced(from, to);
  }

  void BuildCar(const Vector3& at) {
    Root* chassis = Root::Create(at, Quaternion::identity);
    chassis->gameObject()->SetName("object_car");
    // Blocks by their offset from the chassis centre: x from -1 to 1 and z from -2 to 2, 15 in
    // all. The corners, such as {1, -2}, are looked up again for the wheels.
    std::map<std::pair<int, int>, Block*> cells;
    for (int x = -1; x <= 1; ++x)
      for (int z = -2; z <= 2; ++z)
        cells[{x, z}] = Put(chassis, "block", at + Vector3(float(x), 0.f, float(z)))->Blocks()[0].get();
    MultiBlock* seatPart = Put(chassis, "driverseat", at + Vector3(0.f, 1.f, 0.f));
    MultiBlock* enginePart = Put(chassis, "engine", at + Vector3(0.f, 1.f, -2.f));
    MultiBlock* legPart = Put(chassis, "suspansion", at + Vector3(0.f, 1.f, 2.f));
    ASSERT_TRUE(seatPart && enginePart && legPart);
    // Values chosen to be recognised again: the first test expects a force of 321 and a height of
    // 3 after the load.
    legPart->GetComponent<Suspension>()->SetForce(321.f);
    legPart->GetComponent<Suspension>()->SetHeight(3);

    for (int x : {-1, 1})
      for (int z : {-2, 2}) {
        // Points away from the car, so the bearing sits on the corner block's outer face and the
        // wheel one cell further out. For the corner {-1, -2} the wheel stands at an offset of
        // (-2, 0, -2).
        const Vector3 out = x < 0 ? Vector3::left : Vector3::right;
        Block* carrier = cells[{x, z}];
        Bearing* b = construction_testing::PlaceBearing(*carrier, out);
        ASSERT_NE(b, nullptr);
        // No root is given, because HangOnBearing is what ties the wheel to the car. Wheels on the
        // left are turned half round so that they mirror those on the right.
        MultiBlock* wheel = Put(nullptr, "wheel", carrier->transform()->position() + out,
                                x < 0 ? Quaternion::Euler(0.f, 180.f, 0.f) : Quaternion::identity);
        ASSERT_NE(construction_testing::HangOnBearing(*b, *wheel), nullptr);
        (z < 0 ? driven : steered).push_back(b);
      }
    // Makes five wires: two from the engine to the rear bearings, one from the seat to the engine
    // and two from the seat to the front bearings. Bearings with z below 0 were put in driven, the
    // others in steered.
    for (Bearing* b : driven) Wire(EndOf(enginePart), b->connection.get());
    Wire(EndOf(seatPart), EndOf(enginePart));
    for (Bearing* b : steered) Wire(EndOf(seatPart), b->connection.get());
  }

  // The wires of the scene as "kind>kind", sorted: what a load must give back.
  static std::vector<std::string> Wires() {
    // Text in place of pointers, as a load creates new objects, and sorted, as the order in which
    // the scene lists them may change. A wire whose far end is gone is left out.
    std::vector<std::string> out;
    for (Connection* end : FindObjectsOfType<Connection>(false))
      for (const auto& wire : end->OutgoingConnections)
        if (wire.Connection)
          out.push_back(std::string(ItemKindName(end->Type)) + ">" + std::string(ItemKindName(wire.Connection->Type)));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Every bearing's block, face and turning direction.
  static std::vector<std::string> Bearings() {
    std::vector<std::string> out;
    for (Bearing* b : FindObjectsOfType<Bearing>(false)) {
      // A bearing that lost its block becomes the text "no block", so it shows up as a difference
      // in the comparison and not as a crash.
      Block* block = b->ParentBlock.get();
      out.push_back(block ? std::string(SideName(b->Side)) + " " + std::to_string(block->GetMultiplierBySide(b->Side)) +
                                (b->IsControlledByEngine ? " engine" : "") + (b->IsControlledBySeat ? " seat" : "") +
                                (b->IsNeutral ? " neutral" : "")
                          : std::string("no block"));
      if (block) {
        // Checked on each call, before the save and after the load: the block must know its
        // bearing and hold a joint on the same face.
        EXPECT_EQ(block->GetBearingObject(b->Side), b->RootObject.get()) << "the block holds it on that face";
        EXPECT_NE(block->GetJointBySide(b->Side), nullptr) << "its wheel's joint on that face";
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  void Key(KeyCode k, bool down) {
    // This just queues the event. It needs a Step afterwards to be seen, so a press and a release
    // without one between would arrive in the same frame.
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    InputSystem::Current().Queue(e);
  }
  // Seats the player, holds forward for three seconds and gets out: how far the seat went.
  float Drive() {
    // Looked up on each drive, since the seat of the first drive no longer exists after a load.
    DriverSeat* seat = FindObjectOfType<DriverSeat>(false);
    EXPECT_NE(seat, nullptr);
    if (!seat) return 0.f;
    PlayerController* player = PlayerController::Instance.get();
    player->buildController->OpenPopup(seat->GetComponent<MultiBlock>());
    Step(2);
    EXPECT_EQ(seat->player.get(), player) << "seated";
    const Vector3 start = seat->transform()->position();
    Key(KeyCode::W, true);
    StepSeconds(3.0);
    Key(KeyCode::W, false);
    // The second of rolling after the key is released counts towards the distance too.
    StepSeconds(1.0);
    Vector3 moved = seat->transform()->position() - start;
    // Height is dropped, so bouncing on the springs does not count as driving.
    moved.y = 0.f;
    // Getting out leaves the player unseated, as he was before, so the next drive can begin in the
    // same way.
    Key(KeyCode::Q, true);
    Step();
    Key(KeyCode::Q, false);
    Step();
    return moved.magnitude();
  }

  // Filled by BuildCar and used nowhere else; the pointers belong to the car as built and do not
  // follow it through a load.
  std::vector<Bearing*> driven, steered;
};

TEST_F(CarSaveLoad, ASavedCarComesBackWiredOnItsFacesAndDrivesTheSame) {
  StartOnFlatMap();
  BuildCar(Vector3(8.f, 1.2f, 8.f));
  StepSeconds(1.5);  // the car settles; fresh bearings take their first-frame direction
  const std::vector<std::string> bearings = Bearings();
  const std::vector<std::string> wires = Wires();
  // One bearing for each corner and the five wires of BuildCar. Without these counts two empty
  // lists would compare as equal later.
  ASSERT_EQ(bearings.size(), 4u);
  ASSERT_EQ(wires.size(), 5u);
  for (const std::string& b : bearings) EXPECT_EQ(b.find("neutral"), std::string::npos) << b;

  LevelSaveService::Instance().saveName = "Roadster";
  // Saved before the first drive, so the file holds the car at its starting place and both drives
  // begin from there.
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  const float before = Drive();
  EXPECT_GT(before, 1.f) << "the car drives";

  ASSERT_TRUE(LevelSaveService::Instance().LoadGame(*LevelSaveService::GetSavePath("Roadster")));
  UntilPlaying();
  ASSERT_EQ(SceneManager::GetActiveScene().name, "level1");
  EXPECT_EQ(Bearings(), bearings) << "every bearing on its block and face, turning as saved";
  EXPECT_EQ(Wires(), wires);
  Suspension* leg = FindObjectOfType<Suspension>(false);
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(leg->force, 321.f) << "the suspension's settings come back";
  EXPECT_EQ(leg->height, 3);

  // The loaded car gets the same 1.5 seconds to settle as the built one, or the two distances
  // could not be compared.
  StepSeconds(1.5);
  const float after = Drive();
  // Physics does not repeat exactly, so a tenth of the distance is allowed and never less than
  // half a metre: 12 m may differ by 1.2 m, 3 m by 0.5 m.
  EXPECT_NEAR(after, before, std::max(0.5f, before * 0.1f)) << "the same distance under the same input";
}

TEST_F(CarSaveLoad, TheClockTheDayLockAndTheQuickAccessBarComeBack) {
  StartOnFlatMap();
  // A function and not a stored pointer, because each load rebuilds the interface and the bar with
  // it.
  auto bar = [] { return InterfaceManager::Instance->InventoryPopup->QuickAccess; };
  ASSERT_TRUE(bar());
  // Copied before the changes, as slots 0 and 6 are later compared with what the bar held at the
  // start.
  const std::vector<std::string> defaults = bar()->slots;
  bar()->SetItem("wheel", 2);
  bar()->SetItem("tool.connector", 4);
  bar()->SetItem("", 6);
  DayNightManager* cycle = DayNightManager::Instance.get();
  ASSERT_NE(cycle, nullptr);
  // Each case: the clock when saved, whether the day was locked, and the clock after the load.
  struct Case {
    float time;
    bool locked;
    float loaded;
  };
  int n = 0;
  // A running day saved at 200 comes back at 200. A locked one comes back at 60, because locking
  // sets the angle again and the saved 200 does not count.
  for (const Case c : {Case{200.f, false, 200.f}, Case{200.f, true, 60.f}}) {
    cycle = DayNightManager::Instance.get();
    // True lets the day run and false locks it. Each case starts from a running day, so the lock
    // of one cannot carry over into another.
    cycle->ToggleDayLock(true);
    cycle->SetTime(c.time);
    if (c.locked) {
      cycle->ToggleDayLock(false);
      cycle->SetTime(c.time);  // a locked day saved at another angle still comes back as locking sets it
    }
    // Clock0 and Clock1: each case has a save of its own and cannot load the other's.
    const std::string name = "Clock" + std::to_string(n++);
    LevelSaveService::Instance().saveName = name;
    ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
    ASSERT_TRUE(LevelSaveService::Instance().LoadGame(*LevelSaveService::GetSavePath(name)));
    UntilPlaying();
    cycle = DayNightManager::Instance.get();
    ASSERT_NE(cycle, nullptr);
    // A running day has gone on turning since the rebuild set it.
    EXPECT_GE(cycle->time, c.loaded - 0.01f) << c.locked;
    // For the running day this allows 199.99 to 220, for the locked one 59.99 to 60.01.
    EXPECT_LE(cycle->time, c.loaded + (c.locked ? 0.01f : 20.f)) << c.locked;
    EXPECT_EQ(cycle->rotationSpeed == 0.f, c.locked);
    ASSERT_TRUE(bar());
    EXPECT_EQ(bar()->slots[2], "wheel") << "a part the catalogue has";
    EXPECT_EQ(bar()->slots[4], "tool.connector") << "a tool the catalogue has";
    EXPECT_EQ(bar()->slots[6], defaults[6]) << "an empty slot names no item: the bar's own stays";
    EXPECT_EQ(bar()->slots[0], defaults[0]);
  }
}

TEST_F(CarSaveLoad, APlacedBlueprintEndsInTheControllerTool) {
  StartOnFlatMap();
  PlayerController* player = PlayerController::Instance.get();
  auto* tool = dynamic_cast<ControllerTool*>(player->buildController->controllerToolControl.get());
  ASSERT_NE(tool, nullptr);
  tool->Select();  // the controller tool in the player's hands
  Step(2);
  ASSERT_TRUE(tool->toolObject && tool->toolObject->activeInHierarchy()) << "the controller tool in hand";

  Root* machine = Root::Create(Vector3(4.f, 1.f, 4.f), Quaternion::identity);
  machine->gameObject()->SetName("object_box");
  Put(machine, "block", Vector3(4.f, 1.f, 4.f));
  Put(machine, "block", Vector3(5.f, 1.f, 4.f));
  ObjectSave blueprint;
  // Built in memory and not read from a file, so this covers the placement alone. The machine
  // stays in the world beside its copy.
  blueprint.roots.push_back(LevelSaveService::Instance().BuildRootSave(*machine, true));
  ASSERT_TRUE(SaveLoadManager::Instance);
  SaveLoadManager::Instance->Create(blueprint);
  // Placement takes some frames. The loop ends as soon as a body is reported and after 20 frames
  // at the latest.
  for (int i = 0; i < 20 && SaveLoadManager::Instance->lastPlaced().empty(); ++i) Step(1);
  ASSERT_EQ(SaveLoadManager::Instance->lastPlaced().size(), 1u);
  Root* placed = SaveLoadManager::Instance->lastPlaced()[0].get();
  EXPECT_NE(placed, machine);
  EXPECT_TRUE(tool->holding()) << "the player holds the copy to move it into place";
  // Holding something is not enough: the machine stands nearby as well, and it is the copy that
  // has to be in the tool.
  EXPECT_EQ(tool->targetRoot.get(), placed);
  EXPECT_FALSE(LevelSaveService::Instance().isLoading);
}

// A rig with a leg carrying a load of its own and a wall of two screens, placed as a blueprint while
// the rig still stands in the world under the same identifiers: the copy's leg carries the copy's
// load and its screens join each other, never the rig's.
TEST_F(CarSaveLoad, APlacedBlueprintJoinsItsLegAndScreenWallAmongItsOwnParts) {
  StartOnFlatMap();
  const Vector3 at(4.f, 0.5f, 6.f);
  Root* rig = Root::Create(at, Quaternion::identity);
  rig->gameObject()->SetName("object_rig");
  // Three blocks in a row carry the rest: the leg stands over the first, the two screens side by
  // side over the second and third.
  for (int x = 0; x < 3; ++x) Put(rig, "block", at + Vector3(float(x), 0.f, 0.f));
  MultiBlock* legPart = Put(rig, "suspansion", at + Vector3(0.f, 1.f, 0.f));
  MultiBlock* leftPart = Put(rig, "cam.multiscreen", at + Vector3(1.f, 1.f, 0.f));
  MultiBlock* rightPart = Put(rig, "cam.multiscreen", at + Vector3(2.f, 1.f, 0.f));
  ASSERT_TRUE(legPart && leftPart && rightPart);
  Suspension* leg = legPart->GetComponent<Suspension>();
  leg->SetForce(400.f);
  Step(3);  // the leg makes its plate's joint
  Root* load = Root::Create(at + Vector3(0.f, 2.f, 0.f), Quaternion::identity);
  load->gameObject()->SetName("object_load");
  Put(load, "block", at + Vector3(0.f, 2.f, 0.f));
  // Needs both the plate's joint and a body right above the leg: the leg is one cell over the base
  // and the load two.
  leg->ConnectUpside();
  ASSERT_TRUE(leg->connected());
  ASSERT_EQ(leg->connectedMultiblock->Root(), load);
  TV* left = leftPart->GetComponent<TV>();
  TV* right = rightPart->GetComponent<TV>();
  ASSERT_TRUE(left && right && left->canSeperate);
  left->ConnectTVs(right);
  // In a wall the follower's wall() names its leader, here the left screen. The leader has none
  // itself, which the check of the copy below relies on.
  ASSERT_EQ(right->wall(), left);

  ObjectSave blueprint;
  // The order counts: lastPlaced() is read in the same one, the rig's copy at 0 and the load's at
  // 1.
  for (Root* r : {rig, load}) blueprint.roots.push_back(LevelSaveService::Instance().BuildRootSave(*r, true));
  // The player steps back, so the copy stands clear of the rig, in front of him.
  PlayerController* player = PlayerController::Instance.get();
  player->transform()->SetPosition(player->transform()->position() + Vector3(0.f, 0.f, -12.f));
  Step(2);
  SaveLoadManager::Instance->Create(blueprint);
  for (int i = 0; i < 60 && SaveLoadManager::Instance->lastPlaced().size() < 2; ++i) Step(1);
  ASSERT_EQ(SaveLoadManager::Instance->lastPlaced().size(), 2u);
  Root* rigCopy = SaveLoadManager::Instance->lastPlaced()[0].get();
  Root* loadCopy = SaveLoadManager::Instance->lastPlaced()[1].get();
  ASSERT_TRUE(rigCopy && loadCopy);
  EXPECT_FALSE(LevelSaveService::Instance().isLoading);
  EXPECT_TRUE(Suspension::updateJointOrder().empty()) << "the legs that waited for the placement are joined";

  // Searched below the copy's own root, since the rig's leg is in the scene too and could be found
  // in its place.
  Suspension* legCopy = rigCopy->GetComponentInChildren<Suspension>(false);
  ASSERT_NE(legCopy, nullptr);
  ASSERT_TRUE(legCopy->connected());
  EXPECT_EQ(legCopy->connectedMultiblock->Root(), loadCopy) << "the copy's own load";
  EXPECT_EQ(leg->connectedMultiblock->Root(), load) << "the rig keeps its own";
  EXPECT_EQ(legCopy->force, 400.f);
  ASSERT_TRUE(legCopy->joint);
  // The force of 400 has to reach both joints, the leg's own and the one to the load, and not just
  // the stored field.
  EXPECT_EQ(legCopy->joint->yDrive().positionSpring, 400.f) << "its springs are set";
  EXPECT_EQ(legCopy->connectedJoint()->yDrive().positionSpring, 400.f);

  std::vector<TV*> screens;
  for (TV* tv : rigCopy->GetComponentsInChildren<TV>(false)) screens.push_back(tv);
  ASSERT_EQ(screens.size(), 2u);
  // The copy's screens may be listed in either order, so the one without a wall() is taken as the
  // leader.
  TV* leader = screens[0]->wall() ? screens[1] : screens[0];
  TV* follower = leader == screens[0] ? screens[1] : screens[0];
  EXPECT_EQ(follower->wall(), leader) << "the copy's screens make one wall";
  EXPECT_EQ(right->wall(), left) << "and the rig's wall stays whole";
  ASSERT_EQ(leader->connectedTVs.size(), 1u);
  EXPECT_EQ(leader->connectedTVs[0].tv.get(), follower);

  // Once free, the copy's load rides its leg's plate.
  StepSeconds(1.5);
  // The load was saved one cell above the leg, so the rise should be about 1, with under 0.2 m of
  // sideways drift after 1.5 seconds of physics.
  const Vector3 rise = loadCopy->transform()->position() - legCopy->transform()->position();
  EXPECT_NEAR(rise.y, 1.f, 0.2f);
  EXPECT_LT(Vector3(rise.x, 0.f, rise.z).magnitude(), 0.2f);
}

// A leg set to ride three cells high stands its plate 2.5 m over its base, whether the height was
// set before the leg's first frame or after it, built or loaded, and a load never throws it higher.
TEST_F(CarSaveLoad, ALegComesBackAtItsRideHeight) {
  StartOnFlatMap();
  const Vector3 at(-4.f, 0.5f, 6.f);
  Root* rig = Root::Create(at, Quaternion::identity);
  rig->gameObject()->SetName("object_leg");
  // Nine blocks, 3 by 3, give the leg a broad footing with itself over the middle one.
  for (int x = -1; x <= 1; ++x)
    for (int z = -1; z <= 1; ++z) Put(rig, "block", at + Vector3(float(x), 0.f, float(z)));
  MultiBlock* legPart = Put(rig, "suspansion", at + Vector3(0.f, 1.f, 0.f));
  ASSERT_NE(legPart, nullptr);
  legPart->GetComponent<Suspension>()->SetHeight(3);
  // Finds the leg anew on each call, so it also works after the load. Without a leg or a plate it
  // gives -1, which fails the 2.5 checks and does not crash.
  auto plateOverBase = [] {
    Suspension* leg = FindObjectOfType<Suspension>(false);
    if (!leg || !leg->jointTransform) return -1.f;
    return leg->jointTransform->position().y - leg->transform()->position().y;
  };
  StepSeconds(2.0);
  EXPECT_NEAR(plateOverBase(), 2.5f, 0.15f) << "height set before the first frame";
  // Brought down to 1 and left there for a second first, so that setting 3 again is a real change
  // on a leg already running.
  legPart->GetComponent<Suspension>()->SetHeight(1);
  StepSeconds(1.0);
  legPart->GetComponent<Suspension>()->SetHeight(3);
  StepSeconds(2.0);
  EXPECT_NEAR(plateOverBase(), 2.5f, 0.15f) << "height set afterwards, as from the popup";

  LevelSaveService::Instance().saveName = "Leg";
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  ASSERT_TRUE(LevelSaveService::Instance().LoadGame(*LevelSaveService::GetSavePath("Leg")));
  UntilPlaying();
  // The highest point is tracked over 120 frames, because a leg that shot up and sank back would
  // pass the check of its final height. The limit of 3 leaves half a metre above the expected 2.5.
  float highest = plateOverBase();
  for (int i = 0; i < 120; ++i) {
    Step(1);
    highest = std::max(highest, plateOverBase());
  }
  EXPECT_NEAR(plateOverBase(), 2.5f, 0.15f) << "loaded";
  EXPECT_LT(highest, 3.f) << "never thrown past its ride height";
  // Asked of the leg found in the loaded scene; legPart belongs to the world before the load and
  // must not be used here.
  EXPECT_EQ(FindObjectOfType<Suspension>(false)->height, 3);
}

}  // namespace
