/*
 * Builds a small scene of joined, wired and painted bodies, saves it through LevelSaveService into
 * a temporary data folder, then parses the written file and compares its records with the live
 * objects. The fixture's SetUp makes the scene and fills the service with the ground, player and
 * quick-access bar that a save gathers from; the tests change one condition at a time before
 * saving. The service, the part registry and the link hooks are shared by the whole process, so
 * TearDown has to reset them or one test would leak into the next. A second, lighter fixture
 * checks that the item code sees the service's own quick-access model.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "game/construction/Bearing.h"
#include "game/construction/Colorful.h"
#include "game/construction/Connection.h"
#include "game/content/ConstructionContent.h"
#include "game/items/ItemsLinks.h"
#include "game/items/QuickAccessSlots.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/PushButton.h"
#include "game/persistence/LevelSaveService.h"
#include "game/persistence/PartSaveRegistry.h"
#include "game/persistence/SaveLinks.h"
#include "game/persistence/WorldFileFormat.h"
#include "game/player/PlayerLinks.h"
#include "game/player/PlayerLook.h"
#include "game/propulsion/Engine.h"
#include "game/propulsion/JetEngine.h"
#include "game/propulsion/TankTrack.h"
#include "game/propulsion/TankTrackScript.h"
#include "game/shell/DialogWindow.h"
#include "game/shell/ShellLinks.h"
#include "game/world/DayNightManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/construction/ConstructionFixture.h"
#include "tests/game/construction/Hanging.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using namespace game;

namespace {

// A world of three machines: a bearing-joined pair, a button wired to an engine and a painted
// tower, with a ground body and a player.
class WorldSave : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    // Must come before the first save, because both the service and ReadBack work in this folder;
    // it points at the fixture's temporary folder, so no real saves are touched.
    engine::DataFolder::Set(data.path());
    LevelSaveService::ResetForTesting();
    // Returning the key itself as the text lets the tests look for keys such as
    // "Settings.SaveSuccess" in the dialog, whatever the language tables hold.
    ShellLinks::localize = [](const std::string& key) { return key; };
    dialog = GameObject::Create("Dialog")->AddComponent<DialogWindow>();
    Step(1);  // the dialog becomes the instance when it starts

    LevelSaveService& s = LevelSaveService::Instance();
    s.saveName = "World3";
    Root* groundRoot = FreeRoot(Vector3(0, -1, 0));
    groundRoot->gameObject()->SetName("forest");
    groundRoot->gameObject()->SetTag("Terrain");
    // The ground is handed to the service separately and comes back as GroundRoot, so it is not
    // among the DynamicRoots the tests count. Its name, "forest", is what the save reports as
    // MapName.
    s.groundRoot = groundRoot;
    GameObject* player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3(4, 1, -2));
    // Degrees per axis; the save is expected to turn them into the player's rotation as
    // Quaternion::Euler(10, 45, 0), not to read the transform's own rotation.
    player->AddComponent<PlayerLook>()->angleOfSight = Vector3(10, 45, 0);
    s.playerTransform = player->transform();
    s.quickAccessSlots = std::make_shared<QuickAccessSlots>();
    s.quickAccessSlots->SetItem("block", 0);
    dayNight = GameObject::Create("DayNight")->AddComponent<DayNightManager>();

    // The bearing-joined pair: a bearing under the top block holds the lower body on its joint.
    top = FreeRoot(Vector3(0, 5, 0));
    // A kinematic body is not moved by gravity or by the joint, so the upper block stays at height
    // 5 with the lower body hanging from it.
    top->rigidbody()->SetIsKinematic(true);
    topPart = Part("blocks/block", Vector3(0, 5, 0));
    EXPECT_TRUE(topPart->SetRoot(top, false));
    Block* topBlock = topPart->Blocks()[0].get();
    bearing = construction_testing::PlaceBearing(*topBlock, Vector3::down);
    // The index here and the multiplier of -1 set below are distinctive values, so finding them in
    // the bearing's record shows they were carried over from the live objects.
    bearing->SetIndex(2);
    hangingPart = Part("blocks/block", Vector3(0, 4, 0));
    hanging = construction_testing::HangOnBearing(*bearing, *hangingPart);
    EXPECT_NE(hanging, nullptr);
    topBlock->SetMultiplierBySide(Side::Bottom, -1);

    // The button wired to the engine, which drives the bearing.
    rules = GameObject::Create("ItemsConnector")->AddComponent<ItemsConnector>();
    wired = FreeRoot(Vector3(10, 0, 0));
    button = Part("blocks/block", Vector3(10, 0, 0));
    // The kind is the key under which the save finds a part's registered gatherer, so it must
    // match the kind registered further down; the part is otherwise an ordinary block.
    button->ItemType = ItemKind::Button;
    button->SetIndificator("button");
    motor = Part("blocks/block", Vector3(11, 0, 0));
    motor->ItemType = ItemKind::Engine;
    motor->SetIndificator("engine");
    // The wire rule needs the parts' own components: a push button and an engine.
    button->gameObject()->AddComponent<PushButton>();
    motor->gameObject()->AddComponent<Engine>();
    EXPECT_TRUE(button->SetRoot(wired, false));
    EXPECT_TRUE(motor->SetRoot(wired, false));
    buttonEnd = AddWireEnd(*button->gameObject(), button->gameObject(), Vector3(0, 0.6f, 0), Color(1, 0, 0, 1));
    motorEnd = AddWireEnd(*motor->gameObject(), motor->gameObject(), Vector3(0, 0.6f, 0), Color(1, 0, 0, 1));
    rules->ConnectSynced(buttonEnd, motorEnd);
    // The wires form a chain, button to engine to bearing. That gives the ends 1, 2 and 1
    // connections, since incoming wires are counted too, and makes the bearing driven by the
    // engine instead of neutral.
    rules->ConnectSynced(motorEnd, bearing->connection.get());
    // These gatherers write fixed values without looking at the part, so the tests check that the
    // save calls them and stores the result, not how a real button or engine fills its record.
    PartSaveRegistry::Register(ItemKind::Button, [](MultiBlock&, MultiblockSave& r) { r.PushButton = {true, 1}; });
    PartSaveRegistry::Register(ItemKind::Engine, [](MultiBlock&, MultiblockSave& r) {
      r.Engine = EngineSave{90.f, 45.f, true};
    });

    // The painted tower.
    tower = FreeRoot(Vector3(20, 0, 0));
    // Parts stand at heights 0, 1 and 2 above a root at (20, 0, 0), so the third one, at world
    // (20, 2, 0), is saved with the local position (0, 2, 0).
    for (int y = 0; y < 3; ++y) {
      MultiBlock* m = Part("blocks/block", Vector3(20, float(y), 0));
      EXPECT_TRUE(m->SetRoot(tower, false));
      m->colorful()->SetColor(Color(1, 0, 0, 1), false);
    }
  }
  // Undoes the process-wide state SetUp and the tests leave behind. The write fault goes first so
  // that nothing later can hit it, and the data folder is let go only after the scene has been
  // torn down.
  void TearDown() override {
    engine::Files::SetWriteFaultForTesting(nullptr);
    PartSaveRegistry::Unregister(ItemKind::Button);
    PartSaveRegistry::Unregister(ItemKind::Engine);
    SaveLinks::Reset();
    ShellLinks::Reset();
    LevelSaveService::ResetForTesting();
    ConstructionWorld::TearDown();
    engine::DataFolder::Set("");
  }

  // Takes the name as it stands on disk, after the service has replaced characters: a save called
  // "Lost 12:30" is read back as "Lost 12_30". A missing or unreadable file is recorded as a
  // non-fatal failure and gives an empty LevelSave, so callers go on and may fail again on its
  // contents.
  LevelSave ReadBack(const std::string& name) {
    auto text = engine::Files::ReadText(data / (name + "_brassmoth.txt"));
    EXPECT_TRUE(text) << name;
    std::string error;
    auto save = WorldFileFormat::ReadWorld(text ? *text : "", &error);
    EXPECT_TRUE(save) << error;
    return save ? *save : LevelSave{};
  }
  // Matches by GUID because the order of the saved bodies is not something to rely on. The pointer
  // leads into the given save and is valid only as long as that object lives; it is null when the
  // body was not saved.
  static const RootSave* Find(const LevelSave& save, const Root* root) {
    for (auto& r : save.DynamicRoots)
      if (r.GUID == root->GUID.ToString()) return &r;
    return nullptr;
  }
  // Searches headers and contents of all requests so far for a substring, so an earlier message
  // also counts as a match.
  bool DialogSaid(const std::string& fragment) const {
    for (auto& r : dialog->requests)
      if (r.content.find(fragment) != std::string::npos || r.header.find(fragment) != std::string::npos) return true;
    return false;
  }

  testing_support::TempFolder data;
  DialogWindow* dialog = nullptr;
  // These point at objects owned by the scene, not by the fixture. A test that destroys one must
  // not use its pointer once the frame has passed.
  Root *top = nullptr, *hanging = nullptr, *wired = nullptr, *tower = nullptr;
  MultiBlock *topPart = nullptr, *hangingPart = nullptr, *button = nullptr, *motor = nullptr;
  Bearing* bearing = nullptr;
  DayNightManager* dayNight = nullptr;
  ItemsConnector* rules = nullptr;
  Connection *buttonEnd = nullptr, *motorEnd = nullptr;
};

TEST_F(WorldSave, ThreeMachinesSaveOfflineToTheSlotFile) {
  int released = 0, retaken = 0;
  // The hook lets go of held tools and returns a function that takes them up again. Counting both
  // sides shows that the save calls each exactly once.
  SaveLinks::releaseHeldTools = [&] {
    ++released;
    return std::function<void()>([&] { ++retaken; });
  };
  EXPECT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(retaken, 1);
  EXPECT_TRUE(DialogSaid("Settings.SaveSuccess"));
  // The four are the upper and lower bodies of the pair, the wired body and the tower; the ground
  // is left out of the count.
  EXPECT_EQ(LevelSaveService::Instance().lastSavedRoots(), 4);

  const LevelSave save = ReadBack("World3");
  EXPECT_EQ(save.MapName, "forest");
  EXPECT_EQ(save.PlayerPosition, Vector3(4, 1, -2));
  EXPECT_EQ(save.PlayerRotation, engine::Quaternion::Euler(10, 45, 0));
  ASSERT_EQ(save.QuickAccess.size(), 10u);
  EXPECT_EQ(save.QuickAccess[0], "block");
  ASSERT_TRUE(save.GroundRoot);
  EXPECT_TRUE(save.GroundRoot->Multiblocks.empty());
  EXPECT_FALSE(save.GroundRoot->side) << "the ground is saved without its links";
  EXPECT_EQ(save.DynamicRoots.size(), 4u);

  const RootSave* pair = Find(save, top);
  ASSERT_NE(pair, nullptr);
  ASSERT_EQ(pair->Bearings.size(), 1u);
  const BearingSave& b = pair->Bearings[0];
  EXPECT_EQ(b.Side, Side::Bottom);
  EXPECT_EQ(b.Multiplier, -1);
  // The bearing sits on the bottom face, so the hung body appears under the down joint and the
  // other five directions must be empty.
  EXPECT_EQ(b.DownJointGUID, hanging->GUID.ToString());
  EXPECT_FALSE(b.UpJointGUID || b.BackJointGUID || b.ForwardJointGUID || b.LeftJointGUID || b.RightJointGUID);
  EXPECT_TRUE(b.jointsGUID.empty());
  // Relative to the body: block and root share the place (0, 5, 0), and the bottom face of a unit
  // block lies half a unit below its centre.
  EXPECT_EQ(b.Position, Vector3(0, -0.5f, 0));
  EXPECT_EQ(b.GUID, bearing->GUID());
  EXPECT_EQ(b.index, 2);
  EXPECT_EQ(b.indificator, "bearing");
  EXPECT_FALSE(b.IsNeutral) << "the engine drives it";
  EXPECT_TRUE(b.IsControlledByEngine);
  EXPECT_FALSE(b.IsControlledBySeat);
  ASSERT_TRUE(b.Connection) << "the bearing's own wire end, not one of its block's part";
  EXPECT_EQ(b.Connection->GUID, bearing->connection->GUID.ToString());
  EXPECT_EQ(b.Connection->ItemType, ItemKind::bearing);
  EXPECT_TRUE(b.Connection->OutgoingConnections.empty());
  EXPECT_EQ(b.Connection->ConnectionsCount, 1);
  ASSERT_EQ(pair->Multiblocks.size(), 1u);
  EXPECT_FALSE(pair->Multiblocks[0].Connection) << "a plain block has no wire end of its own";
  EXPECT_EQ(pair->rigidbodiesGUID, (std::vector<SaveText>{hanging->GUID.ToString()}));
  EXPECT_FALSE(pair->Joint);

  const RootSave* low = Find(save, hanging);
  ASSERT_NE(low, nullptr);
  ASSERT_TRUE(low->Joint);
  EXPECT_EQ(low->Joint->ConnectedBodyGUID, top->GUID.ToString());
  const engine::ConfigurableJoint* joint = hanging->configurableJoint();
  EXPECT_EQ(low->Joint->Anchor, joint->anchor());
  EXPECT_EQ(low->Joint->ConnectedAnchor, joint->connectedAnchor());
  EXPECT_EQ(low->Joint->AngularXMotion, joint->angularXMotion());
  EXPECT_EQ(low->Joint->AngularYMotion, joint->angularYMotion());
  EXPECT_EQ(low->Joint->AngularZMotion, joint->angularZMotion());
  // Which local axis is the free one depends on how the joint was set up, so the test asks only
  // that at least one of the three is.
  EXPECT_TRUE(low->Joint->AngularXMotion == engine::ConfigurableJointMotion::Free ||
              low->Joint->AngularYMotion == engine::ConfigurableJointMotion::Free ||
              low->Joint->AngularZMotion == engine::ConfigurableJointMotion::Free)
      << "it turns about the bearing's axis";
  EXPECT_EQ(low->side, "Bottom");
  EXPECT_EQ(low->connectedToRootGUID, top->GUID.ToString());
  EXPECT_EQ(low->multiBlockConnectedToGUID, topPart->GUID.ToString());
  EXPECT_EQ(low->MultiblockAttachedToBearingGUID, hangingPart->GUID.ToString()) << "the part that sits on the bearing";
  EXPECT_FLOAT_EQ(low->Mass, 0.5f);

  const RootSave* pushEngine = Find(save, wired);
  ASSERT_NE(pushEngine, nullptr);
  ASSERT_EQ(pushEngine->Multiblocks.size(), 2u);
  const MultiblockSave& push = pushEngine->Multiblocks[0];
  EXPECT_EQ(push.ItemType, ItemKind::Button);
  EXPECT_EQ(push.indificator, "button");
  ASSERT_TRUE(push.PushButton);
  EXPECT_TRUE(push.PushButton->isOn);
  ASSERT_TRUE(push.Connection);
  EXPECT_EQ(push.Connection->GUID, buttonEnd->GUID.ToString());
  EXPECT_EQ(push.Connection->ItemType, ItemKind::Button);
  EXPECT_EQ(push.Connection->OutgoingConnections, std::vector<std::string>{motorEnd->GUID.ToString()});
  EXPECT_EQ(push.Connection->ConnectionsCount, 1);
  ASSERT_TRUE(pushEngine->Multiblocks[1].Engine);
  EXPECT_EQ(pushEngine->Multiblocks[1].Engine->maxSpeed, 90.f);
  const auto& engineEnd = pushEngine->Multiblocks[1].Connection;
  ASSERT_TRUE(engineEnd);
  EXPECT_EQ(engineEnd->GUID, motorEnd->GUID.ToString());
  EXPECT_EQ(engineEnd->OutgoingConnections, std::vector<std::string>{bearing->connection->GUID.ToString()})
      << "only the wire it draws, not the one that comes in";
  EXPECT_EQ(engineEnd->ConnectionsCount, 2);

  const RootSave* painted = Find(save, tower);
  ASSERT_NE(painted, nullptr);
  ASSERT_EQ(painted->Multiblocks.size(), 3u);
  for (auto& m : painted->Multiblocks) {
    ASSERT_TRUE(m.colorful);
    EXPECT_EQ(m.colorful->color, Color(1, 0, 0, 1));
  }
  EXPECT_EQ(painted->Multiblocks[2].Position, Vector3(0, 2, 0));
}

TEST_F(WorldSave, APartsOwnRecordIsGatheredAfterItsWireEnd) {
  // A sign in simple mode keeps its record and drops its wire end.
  button->ItemType = ItemKind::textSign;
  // Clearing the wire end inside the gatherer only has an effect if the save has already filled it
  // in. Were the gatherer run first, the end would be written afterwards and the last check would
  // fail.
  PartSaveRegistry::Register(ItemKind::textSign, [](MultiBlock&, MultiblockSave& r) {
    r.textSign = TextSignSave{"hi", 1.f, Color(1, 1, 1, 1)};
    r.Connection.reset();
  });
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  // TearDown unregisters just the Button and Engine kinds, so this one has to be removed here.
  PartSaveRegistry::Unregister(ItemKind::textSign);
  const LevelSave save = ReadBack("World3");
  const MultiblockSave& sign = Find(save, wired)->Multiblocks[0];
  EXPECT_EQ(sign.ItemType, ItemKind::textSign);
  ASSERT_TRUE(sign.textSign);
  EXPECT_EQ(sign.textSign->text, "hi");
  EXPECT_FALSE(sign.Connection);
}

TEST_F(WorldSave, ASaveBesideAnOlderNamedFileIsTheOneTheNextLoadReads) {
  const std::string legacy = data.Write("World3_2_bmt.txt", "{}");
  // Access and modification time in seconds since the epoch, far behind the file about to be
  // saved, so that the older-named file is clearly the less recent of the two.
  const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, legacy.c_str(), past, 0), 0);
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  EXPECT_EQ(engine::Files::ReadText(legacy), "{}") << "the older name is never written";
  EXPECT_EQ(LevelSaveService::GetSavePath("World3"), data / "World3_brassmoth.txt");
}

TEST_F(WorldSave, OnlySceneRootsNamedObjectWithARootAreSaved) {
  FreeRoot()->gameObject()->SetName("objectX");
  FreeRoot()->gameObject()->SetName("Object7");
  FreeRoot()->gameObject()->SetName("obj");
  GameObject::Create("object12");  // no Root
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  // Five is the fixture's four bodies plus one. Of the three roots renamed above exactly one
  // passes the name rule, and "object12" is not counted as it has no Root.
  EXPECT_EQ(ReadBack("World3").DynamicRoots.size(), 5u);
}

TEST_F(WorldSave, APartThatCannotBeWrittenWhollyIsKeptWithoutWhatIsMissing) {
  engine::Object::Destroy(buttonEnd);
  auto* stray = GameObject::Create("stray")->AddComponent<engine::Rigidbody>();
  // A rigidbody without a Root has no GUID to write. It is expected to keep its place in the list
  // as an empty entry after the hanging body's GUID, with a line in the log.
  top->AddRigidbody(stray);
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  const LevelSave save = ReadBack("World3");
  const RootSave* pushEngine = Find(save, wired);
  ASSERT_NE(pushEngine, nullptr);
  ASSERT_EQ(pushEngine->Multiblocks.size(), 2u);
  EXPECT_FALSE(pushEngine->Multiblocks[0].Connection);
  EXPECT_TRUE(pushEngine->Multiblocks[0].PushButton);
  EXPECT_EQ(Find(save, top)->rigidbodiesGUID, (std::vector<SaveText>{hanging->GUID.ToString(), std::nullopt}));
  EXPECT_TRUE(Logged("lost its wire end"));
  EXPECT_TRUE(Logged("has no Root"));
}

TEST_F(WorldSave, AJointLetGoThisFrameIsNotSaved) {
  // No Step follows, so the save runs in the same frame as the destruction and has to recognise a
  // joint that is already on its way out.
  engine::Object::Destroy(hanging->configurableJoint());  // the bearing under it was just deleted
  ASSERT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Saved);
  const LevelSave save = ReadBack("World3");
  const RootSave* low = Find(save, hanging);
  ASSERT_NE(low, nullptr);
  EXPECT_FALSE(low->Joint);
  EXPECT_FALSE(low->MultiblockAttachedToBearingGUID);
}

TEST_F(WorldSave, AFailedWriteKeepsTheOldFileAndShowsTheErrorNotSuccess) {
  const std::string path = data / "World3_brassmoth.txt";
  data.Write("World3_brassmoth.txt", "the old world");
  int retaken = 0;
  SaveLinks::releaseHeldTools = [&] { return std::function<void()>([&] { ++retaken; }); };
  // Makes the write fail partway through. The hook is global and stays set until TearDown clears
  // it.
  engine::Files::SetWriteFaultForTesting([](size_t written) { return written < 10; });
  EXPECT_EQ(LevelSaveService::Instance().SaveGame(), LevelSaveService::SaveOutcome::Failed);
  EXPECT_EQ(engine::Files::ReadText(path), "the old world");
  EXPECT_FALSE(DialogSaid("Settings.SaveSuccess"));
  ASSERT_EQ(dialog->requests.size(), 1u);
  EXPECT_EQ(dialog->requests[0].header, "game::SaveError");
  EXPECT_NE(dialog->requests[0].content.find("could not be written"), std::string::npos);
  EXPECT_EQ(retaken, 1) << "the player keeps holding what they held";
  // A failed save must not advance the count of saves.
  EXPECT_EQ(LevelSaveService::Instance().savedCount(), 0);
}

TEST_F(WorldSave, AMissingGroundOrPlayerIsAnErrorBeforeAnythingIsWritten) {
  LevelSaveService& s = LevelSaveService::Instance();
  s.groundRoot = nullptr;
  EXPECT_EQ(s.SaveGame(), LevelSaveService::SaveOutcome::Failed);
  EXPECT_TRUE(DialogSaid("ground"));
  EXPECT_FALSE(engine::Files::Exists(data / "World3_brassmoth.txt"));
  // The overload taking a name reports through its result instead of the dialog, which is why the
  // request count below is still the one from the first attempt.
  const engine::FileResult backup = s.SaveGame(std::string("Backup"));
  EXPECT_FALSE(backup);
  EXPECT_NE(backup.error.find("ground"), std::string::npos);
  EXPECT_EQ(dialog->requests.size(), 1u) << "the backup save opens no dialog";
}

TEST_F(WorldSave, TheClockAndTheDayLockAreTakenFromTheDayAndNight) {
  struct Case {
    float time, speed;
    bool daylock;
  };
  // The lock is derived from the rotation speed: speed 0 gives daylock true, while 1 and 2 give
  // false. The last case has time 0 with a running clock, so a zero time must not be taken for a
  // locked day.
  for (const Case c : {Case{123.5f, 1.f, false}, Case{60.f, 0.f, true}, Case{0.f, 2.f, false}}) {
    dayNight->time = c.time;
    dayNight->rotationSpeed = c.speed;
    ASSERT_TRUE(LevelSaveService::Instance().SaveGame(std::string("Clock")));
    const LevelSave save = ReadBack("Clock");
    EXPECT_EQ(save.time, c.time);
    EXPECT_EQ(save.daylock, c.daylock) << c.speed;
  }
  engine::Object::Destroy(dayNight->gameObject());
  // The step lets the destruction take effect before the save looks for the day and night.
  Step(1);
  EXPECT_FALSE(LevelSaveService::Instance().SaveGame(std::string("Clock")))
      << "a scene without day and night has nothing to save the clock from";
}

TEST_F(WorldSave, TheBackupSaveWritesUnderItsNameWithoutDialogOrTools) {
  bool released = false;
  SaveLinks::releaseHeldTools = [&] {
    released = true;
    return std::function<void()>();
  };
  // The colon is replaced by an underscore in the file name, hence the different spelling when it
  // is read back.
  ASSERT_TRUE(LevelSaveService::Instance().SaveGame(std::string("Lost 12:30")));
  EXPECT_FALSE(released);
  EXPECT_TRUE(dialog->requests.empty());
  EXPECT_EQ(ReadBack("Lost 12_30").DynamicRoots.size(), 4u);
}

TEST_F(WorldSave, ABlueprintLeavesTntOutWithOneWarningPerBody) {
  Root* a = FreeRoot();
  Root* b = FreeRoot(Vector3(5, 0, 0));
  for (Root* r : {a, b})
    for (int x = 0; x < 3; ++x) {
      MultiBlock* m = Part("blocks/block", r->transform()->position() + Vector3(float(x), 0, 0));
      // Each body gets tnt, block, tnt at x = 0, 1, 2. A blueprint therefore keeps one part of
      // three, and two dropped parts in one body must still give a single warning.
      m->SetIndificator(x == 1 ? "block" : "tnt");
      ASSERT_TRUE(m->SetRoot(r, false));
    }
  LevelSaveService& s = LevelSaveService::Instance();
  const RootSave first = s.BuildRootContent(*a, true);
  const RootSave second = s.BuildRootContent(*b, true);
  EXPECT_EQ(first.Multiblocks.size(), 1u);
  EXPECT_EQ(second.Multiblocks.size(), 1u);
  EXPECT_EQ(first.Multiblocks[0].indificator, "block");
  int warnings = 0;
  // Each comparison adds 0 or 1. The exact match on the content works because the localize hook
  // returns its key unchanged.
  for (auto& r : dialog->requests) warnings += r.content == "Blueprint.TNT" && r.header == "Warning";
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(s.BuildRootContent(*a, false).Multiblocks.size(), 3u) << "a world keeps its TNT";
}

}  // namespace

namespace {

// Needs no machines, ground or player, only a world and the links. It resets the player and item
// links along with the service so that a model set here does not outlive the test.
class PersistenceLinks : public testing_support::TestWorld {
 protected:
  void TearDown() override {
    PlayerLinks::Reset();
    ItemsLinks::Reset();
    LevelSaveService::ResetForTesting();
    TestWorld::TearDown();
  }
};

TEST_F(PersistenceLinks, TheItemsReadTheServicesModel) {
  LevelSaveService& s = LevelSaveService::Instance();
  EXPECT_EQ(ItemsLinks::SceneQuickAccess(), nullptr);
  s.quickAccessSlots = std::make_shared<QuickAccessSlots>();
  // Comparing addresses shows that the link hands out the service's own model, not a copy, and
  // that it follows a model assigned after the first, null answer.
  EXPECT_EQ(ItemsLinks::SceneQuickAccess(), s.quickAccessSlots.get());
}

}  // namespace
