/*
 * Rebuilds worlds from their records inside one scene, without files or a title screen. A test
 * takes a LevelSave from the scene or makes one by hand, clears the machines, and lets Rebuild
 * hand the save to LevelSaveService and step until SaveLoadManager has finished. Whole worlds are
 * checked by writing them before and after and comparing the texts; damaged records are checked by
 * what was mended, left out, logged or told to the player. The service's loadRequested and
 * isLoading and the manager's loading() carry the state of a run, so tests that call Load directly
 * set isLoading themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/logic/ItemsConnector.h"
#include "game/logic/LineRendererInit.h"
#include "game/propulsion/Engine.h"
#include "tests/game/persistence/RestoreFixture.h"

using engine::GameObject;
using engine::Vector3;
using namespace game;

namespace {

class WorldRestore : public restore_testing::RestoreWorld {
 protected:
  void SetUp() override {
    RestoreWorld::SetUp();
    manager = GameObject::Create("SaveLoad")->AddComponent<SaveLoadManager>();
  }
  // Takes the machines out of the scene, as a fresh map scene would be.
  void ClearMachines() {
    // Machines are told from the ground, the player and the manager by their name prefix alone,
    // and only among the scene's top objects. The step afterwards lets the destruction take
    // effect, so a rebuild does not meet the old machines. Pointers into them must not be used
    // after this call.
    for (GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (go->name().compare(0, 6, "object") == 0) engine::Object::Destroy(go);
    Step(1);
    pushed.clear();
  }
  // Rebuilds `save` and steps until the rebuild has ended.
  void Rebuild(const LevelSave& save) {
    // The save and the request have to be set before StartRequestedLoad, which takes them from the
    // service. An ASSERT that fails here leaves only this helper and not the test that called it.
    LevelSaveService& s = LevelSaveService::Instance();
    s.levelSave = save;
    s.loadRequested = true;
    ASSERT_TRUE(SaveLoadManager::StartRequestedLoad());
    EXPECT_TRUE(s.isLoading);
    // The rebuild is spread over frames; 50 is a bound that turns a run that never ends into a
    // failure.
    for (int i = 0; i < 50 && manager->loading(); ++i) Step(1);
    EXPECT_FALSE(manager->loading());
    EXPECT_FALSE(s.isLoading);
  }
  std::vector<Root*> Machines() {
    std::vector<Root*> out;
    for (GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (go->name().compare(0, 6, "object") == 0)
        if (auto* r = go->GetComponent<Root>()) out.push_back(r);
    return out;
  }
  // Gives null when no machine has the GUID, so callers assert on the result before they use it.
  Root* ByGuid(const std::string& guid) {
    for (Root* r : Machines())
      if (r->GUID.ToString() == guid) return r;
    return nullptr;
  }
  // The GUID goes into the record as plain text, so a test can also pass one that does not parse.
  static RootSave Body(const std::string& guid, const Vector3& at, std::vector<MultiblockSave> parts) {
    RootSave r;
    r.GUID = guid;
    r.side = "None";
    r.Position = at;
    r.Mass = 0.5f;
    r.Multiblocks = std::move(parts);
    return r;
  }
  // Each piece gets a new GUID, which lets a test find out afterwards which of its records came
  // back.
  static MultiblockSave Piece(const char* id, ItemKind kind = ItemKind::block, Vector3 at = Vector3::zero) {
    MultiblockSave m;
    m.indificator = id;
    m.ItemType = kind;
    m.Position = at;
    m.GUID = engine::Guid::NewGuid().ToString();
    return m;
  }
  // Starts from a save of a real ground and player, so those records are sound and only the
  // machines a test adds are under trial.
  LevelSave Bare() {
    MakeGroundAndPlayer();
    LevelSave save = LevelSaveService::Instance().BuildLevelSave(false);
    save.DynamicRoots.clear();
    return save;
  }
  // Made once in SetUp and not owned here. After a test destroys its object, this pointer must not
  // be used again.
  SaveLoadManager* manager = nullptr;
};

// Equal texts cover all that is written. The checks after them follow the live links, which a
// rebuild could leave unset while the stored GUIDs still match.
TEST_F(WorldRestore, TheThreeMachinesComeBackAsTheyWereSaved) {
  BuildThreeMachines();
  LevelSaveService& s = LevelSaveService::Instance();
  const LevelSave before = s.BuildLevelSave(false);
  const std::string first = WorldFileFormat::WriteWorld(before);
  ClearMachines();
  ASSERT_TRUE(Machines().empty());

  Rebuild(before);
  const std::string second = WorldFileFormat::WriteWorld(s.BuildLevelSave(false));
  EXPECT_EQ(first, second);
  EXPECT_TRUE(manager->problems().empty());
  EXPECT_FALSE(loading->active());

  // The links behind the records: the joint, the bodies it holds, the wire and the settings.
  Root* high = ByGuid(*before.DynamicRoots[0].GUID);
  Root* low = ByGuid(*before.DynamicRoots[1].GUID);
  ASSERT_TRUE(high && low);
  auto* joint = low->GetComponent<engine::ConfigurableJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->connectedBody(), high->rigidbody());
  EXPECT_TRUE(joint->enableCollision());
  EXPECT_EQ(low->connectedToRoot(), high);
  ASSERT_EQ(high->rigidbodies.size(), 1u);
  EXPECT_EQ(high->rigidbodies[0].get(), low->rigidbody());
  Block* topBlock = high->MultiBlocks()[0]->Blocks()[0].get();
  // The joint is a component of the lower body, yet the upper block has to know it by its bottom
  // side, with the multiplier -1 beside it.
  EXPECT_EQ(topBlock->GetJointBySide(Side::Bottom), joint);
  EXPECT_EQ(topBlock->GetMultiplierBySide(Side::Bottom), -1);
  // No machine may stay kinematic once the run has ended, or physics would not move it.
  for (Root* r : Machines()) EXPECT_FALSE(r->rigidbody()->isKinematic()) << r->gameObject()->name();
  // Each wire is given as the GUIDs of its two ends, from the button to the engine.
  EXPECT_EQ(Wires(),
            std::vector<std::string>{"e0000000-0000-4000-8000-00000000000b>e0000000-0000-4000-8000-00000000000e"});
  EXPECT_EQ(s.quickAccessSlots->slots[3], "engine");
}

// The bearing sits on the engine's own block, so two wire ends lie close together under one part.
// The rebuild must end the button's wire at the engine's end and still give the bearing back its
// own.
TEST_F(WorldRestore, AWireToAPartThatCarriesABearingEndsAtThePartNotTheBearing) {
  BuildThreeMachines();
  MultiBlock* motor = nullptr;
  for (MultiBlock* m : wired->MultiBlocks())
    if (m->ItemType == ItemKind::Engine) motor = m;
  ASSERT_NE(motor, nullptr);
  Block* motorBlock = motor->Blocks()[0].get();
  GameObject* bearing = engine::Instantiate("blocks/BearingPrefab", motorBlock->transform(), false);
  bearing->transform()->SetLocalPosition(Vector3(0, 0.5f, 0));
  bearing->GetComponent<Bearing>()->SetIndificator("bearing");
  motorBlock->SetBearing(bearing);
  // Kept as text because the bearing itself is destroyed before the rebuild.
  const std::string bearingEnd = restore_testing::WireEnd(*bearing)->GUID.ToString();

  LevelSaveService& s = LevelSaveService::Instance();
  const LevelSave before = s.BuildLevelSave(false);
  const std::string first = WorldFileFormat::WriteWorld(before);
  const std::vector<std::string> wires = Wires();
  ClearMachines();
  Rebuild(before);

  EXPECT_EQ(WorldFileFormat::WriteWorld(s.BuildLevelSave(false)), first);
  EXPECT_EQ(Wires(), wires);
  std::vector<std::string> bearingEnds;
  for (Bearing* b : engine::FindObjectsOfType<Bearing>(true))
    if (b->connection) bearingEnds.push_back(b->connection->GUID.ToString());
  EXPECT_NE(std::find(bearingEnds.begin(), bearingEnds.end(), bearingEnd), bearingEnds.end())
      << "the bearing keeps its own wire end's GUID";
}

// A wire from an engine to a bearing does more than join two ends: it marks the bearing as driven
// by the engine. Those marks have to be back after the rebuild, not just the pair of GUIDs.
TEST_F(WorldRestore, AWireTheRulesKnowIsMadeThroughTheRules) {
  BuildThreeMachines();
  ItemsConnector* rules = ItemsConnector::Instance.get();
  MultiBlock* motor = nullptr;
  for (MultiBlock* m : wired->MultiBlocks())
    if (m->ItemType == ItemKind::Engine) motor = m;
  ASSERT_NE(motor, nullptr);
  Bearing* onTop = engine::FindObjectOfType<Bearing>(true);
  ASSERT_NE(onTop, nullptr);
  Connection* motorEnd = restore_testing::WireEnd(*motor->gameObject());
  ASSERT_TRUE(rules->CanConnect(motorEnd, onTop->connection.get()));
  rules->Connect(motorEnd, onTop->connection.get());
  ASSERT_TRUE(onTop->IsControlledByEngine);
  // The engine drives its bearing's joint every physics step, as it will after the load.
  motor->GetComponent<game::Engine>()->FixedUpdate();

  LevelSaveService& s = LevelSaveService::Instance();
  const LevelSave before = s.BuildLevelSave(false);
  const std::string first = WorldFileFormat::WriteWorld(before);
  const std::vector<std::string> wires = Wires();
  // The button's wire from the start and the one just made. If the new one were missing here, the
  // comparison after the rebuild would prove little.
  ASSERT_EQ(wires.size(), 2u);
  ClearMachines();
  Rebuild(before);

  EXPECT_EQ(WorldFileFormat::WriteWorld(s.BuildLevelSave(false)), first);
  EXPECT_EQ(Wires(), wires);
  // Searched for again, since onTop went with the cleared machines.
  Bearing* back = engine::FindObjectOfType<Bearing>(true);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->IsControlledByEngine);
  ASSERT_TRUE(back->connection);
  EXPECT_TRUE(back->connection->IsBearingAndConnectedToEngine) << "the engine's rule made the wire";
  // Exactly one: a wire made both from its record and by the rule would show up twice.
  ASSERT_EQ(back->connection->IncomingConnections.size(), 1u);
  EXPECT_TRUE(back->connection->IncomingConnections[0].LineRenderer) << "and drew it";
}

// The first body's joint names the second and the second's names the third, so at both records the
// named body comes later in the list. Joints can be connected only when the bodies they name
// exist.
TEST_F(WorldRestore, JointsFindTheirBodiesWhateverTheRecordOrder) {
  // Two bodies each hanging on the next one's record, listed before the body they hang on.
  LevelSave save = Bare();
  RootSave a = Body("a0000000-0000-4000-8000-000000000001", Vector3(0, 2, 0), {Piece("block")});
  RootSave b = Body("a0000000-0000-4000-8000-000000000002", Vector3(0, 4, 0), {Piece("block")});
  RootSave c = Body("a0000000-0000-4000-8000-000000000003", Vector3(0, 6, 0), {Piece("block")});
  a.Joint = JointSave{};
  a.Joint->ConnectedBodyGUID = b.GUID;
  a.connectedToRootGUID = b.GUID;
  b.Joint = JointSave{};
  b.Joint->ConnectedBodyGUID = c.GUID;
  b.connectedToRootGUID = c.GUID;
  c.rigidbodiesGUID = {b.GUID};
  BearingSave onC;
  onC.BlockPoint = Point(0, 0, 0);
  onC.Position = Vector3(0, -0.5f, 0);
  onC.Scale = Vector3::one;
  onC.indificator = "bearing";
  onC.Side = Side::Bottom;
  // The bearing on the third body names the second one, which is how the third body's block finds
  // the joint at its bottom side.
  onC.DownJointGUID = b.GUID;
  c.Bearings = {onC};
  save.DynamicRoots = {a, b, c};
  Rebuild(save);

  Root *ra = ByGuid(*a.GUID), *rb = ByGuid(*b.GUID), *rc = ByGuid(*c.GUID);
  ASSERT_TRUE(ra && rb && rc);
  EXPECT_EQ(ra->GetComponent<engine::ConfigurableJoint>()->connectedBody(), rb->rigidbody());
  EXPECT_EQ(rb->GetComponent<engine::ConfigurableJoint>()->connectedBody(), rc->rigidbody());
  EXPECT_EQ(ra->connectedToRoot(), rb);
  EXPECT_EQ(rb->connectedToRoot(), rc);
  Block* cBlock = rc->MultiBlocks()[0]->Blocks()[0].get();
  EXPECT_EQ(cBlock->GetJointBySide(Side::Bottom), rb->GetComponent<engine::ConfigurableJoint>());
  EXPECT_EQ(rc->rigidbodies.size(), 1u);
}

// The first two bodies name each other and the third names itself, a loop of one. The first joint
// is kept and the one that would close the loop is dropped, while all three bodies stay in the
// world.
TEST_F(WorldRestore, AJointLoopIsBrokenAndTheRestLoads) {
  LevelSave save = Bare();
  RootSave a = Body("c0000000-0000-4000-8000-000000000001", Vector3(0, 2, 0), {Piece("block")});
  RootSave b = Body("c0000000-0000-4000-8000-000000000002", Vector3(0, 4, 0), {Piece("block")});
  RootSave self = Body("c0000000-0000-4000-8000-000000000003", Vector3(5, 4, 0), {Piece("block")});
  a.Joint = JointSave{};
  a.Joint->ConnectedBodyGUID = b.GUID;
  b.Joint = JointSave{};
  b.Joint->ConnectedBodyGUID = a.GUID;
  self.Joint = JointSave{};
  self.Joint->ConnectedBodyGUID = self.GUID;
  self.connectedToRootGUID = self.GUID;
  save.DynamicRoots = {a, b, self};
  Rebuild(save);

  ASSERT_EQ(Machines().size(), 3u);
  EXPECT_NE(ByGuid(*a.GUID)->GetComponent<engine::ConfigurableJoint>(), nullptr);
  EXPECT_EQ(ByGuid(*b.GUID)->GetComponent<engine::ConfigurableJoint>(), nullptr) << "the joint closing the loop";
  EXPECT_EQ(ByGuid(*self.GUID)->GetComponent<engine::ConfigurableJoint>(), nullptr);
  // The link to the body itself is cleared along with the joint.
  EXPECT_EQ(ByGuid(*self.GUID)->connectedToRoot(), nullptr);
  EXPECT_TRUE(Logged("loop of joints"));
  EXPECT_TRUE(DialogSaid("could not be restored"));
}

// Six part records go in and three parts come out. The unknown, the old and the empty identifier
// are each given a block; the bearing listed as a part, the record without an identifier and the
// overlapping one are left out. The GUIDs show which is which.
TEST_F(WorldRestore, PartsThatTheCatalogueLacksOrNamesOldComeBackAsBlocks) {
  LevelSave save = Bare();
  MultiblockSave unknown = Piece("hoverboard", ItemKind::block, Vector3(0, 0, 0));
  unknown.colorful = ColorfulSave{engine::Color(0, 0, 1, 1)};
  // The kind says bearing, yet the part comes back as a block, so a known identifier counts for
  // more than the recorded kind.
  MultiblockSave oldWood = Piece("woodblock", ItemKind::bearing, Vector3(1, 0, 0));
  MultiblockSave unnamed = Piece("", ItemKind::block, Vector3(2, 0, 0));
  MultiblockSave bearingPart = Piece("bearing", ItemKind::bearing, Vector3(3, 0, 0));
  MultiblockSave noId = Piece("block", ItemKind::block, Vector3(4, 0, 0));
  // No identifier at all is not the same as an empty one: the empty one above falls back to an
  // item of its kind, while this record is dropped.
  noId.indificator.reset();
  // Same place as the unknown part, which comes earlier in the list and keeps it.
  MultiblockSave overlap = Piece("block", ItemKind::block, Vector3(0, 0, 0));
  RootSave r = Body("d0000000-0000-4000-8000-000000000001", Vector3(0, 1, 0),
                    {unknown, oldWood, unnamed, bearingPart, noId, overlap});
  // The two bearings fail for different reasons: this one names an item that does not exist at a
  // point that does, the next a real item at a point where the body has no block.
  BearingSave missing;
  missing.indificator = "turbobearing";
  missing.BlockPoint = Point(0, 0, 0);
  BearingSave offGrid;
  offGrid.indificator = "bearing";
  offGrid.BlockPoint = Point(9, 9, 9);
  r.Bearings = {missing, offGrid};
  RootSave empty = Body("d0000000-0000-4000-8000-000000000002", Vector3(9, 0, 0), {});
  // The body without parts comes first, so leaving it out must not stop or shift the one after it.
  save.DynamicRoots = {empty, r};
  Rebuild(save);

  ASSERT_EQ(Machines().size(), 1u) << "a body without parts is not restored";
  Root* root = Machines()[0];
  auto parts = root->MultiBlocks();
  ASSERT_EQ(parts.size(), 3u);
  std::map<std::string, MultiBlock*> byGuid;
  for (auto& p : parts) byGuid[p->GUID.ToString()] = p.get();
  // Indexing a map with a missing key inserts a null pointer, which the assertion below then
  // catches.
  MultiBlock* yellow = byGuid[*unknown.GUID];
  MultiBlock* wood = byGuid[*oldWood.GUID];
  MultiBlock* plain = byGuid[*unnamed.GUID];
  ASSERT_TRUE(yellow && wood && plain);
  // The unknown part is the yellow block, with its own identity and colour.
  EXPECT_EQ(yellow->gameObject()->name(), "yellow(Clone)");
  EXPECT_EQ(yellow->indificator(), "hoverboard");
  EXPECT_EQ(yellow->colorful()->color(), engine::Color(0, 0, 1, 1));
  EXPECT_TRUE(Logged("Not found hoverboard"));
  // The old wooden block is found through the yellow block's old id.
  EXPECT_EQ(wood->gameObject()->name(), "yellow(Clone)");
  EXPECT_EQ(wood->indificator(), "woodblock");
  // An empty identifier takes the first catalogue item of its kind.
  EXPECT_EQ(plain->gameObject()->name(), "part(Clone)");
  EXPECT_EQ(plain->indificator(), "block");
  EXPECT_TRUE(Logged("turbobearing is missing"));
  EXPECT_TRUE(Logged("overlaps another part"));
  EXPECT_TRUE(DialogSaid("could not be restored"));
  EXPECT_FALSE(loading->active());
}

// An unreadable GUID of a body or a part is replaced by a new one, since each needs an identity.
// An unreadable link to another body becomes empty, as there is nothing it could point to.
TEST_F(WorldRestore, UnreadableIdentifiersAreMendedNotFatal) {
  LevelSave save = Bare();
  RootSave r = Body("not-a-guid", Vector3(0, 1, 0), {Piece("block")});
  r.connectedToRootGUID = "also not one";
  r.Multiblocks[0].GUID = "zzz";
  save.DynamicRoots = {r};
  Rebuild(save);
  ASSERT_EQ(Machines().size(), 1u);
  EXPECT_FALSE(Machines()[0]->GUID.IsEmpty());
  EXPECT_TRUE(Machines()[0]->connectedToRootGUID.IsEmpty());
  EXPECT_FALSE(Machines()[0]->MultiBlocks()[0]->GUID.IsEmpty());
}

TEST_F(WorldRestore, ASecondLoadStartsOverAndLeavingTheSceneClearsTheFlag) {
  BuildThreeMachines();
  const LevelSave save = LevelSaveService::Instance().BuildLevelSave(false);
  ClearMachines();
  LevelSaveService& s = LevelSaveService::Instance();
  s.levelSave = save;
  // Load is called directly here and not through StartRequestedLoad, so the test raises the flag
  // itself.
  s.isLoading = true;
  manager->Load();
  manager->Load();
  for (int i = 0; i < 50 && manager->loading(); ++i) Step(1);
  // The three machines are four bodies, because the bearing-joined pair counts as two. Two full
  // runs would give eight.
  EXPECT_EQ(Machines().size(), 4u) << "one run, not two";
  // Gone mid-load: the parts of the next scene are not left waiting.
  s.isLoading = true;
  manager->Load();
  // The manager goes before any frame has run its load, so the run can never reach its normal end;
  // clearing the flag has to happen as the manager is destroyed.
  engine::Object::Destroy(manager->gameObject());
  Step(1);
  EXPECT_FALSE(s.isLoading);
}

// An item the player has none of empties its slot, an unknown id leaves the slot as it was, and a
// free item is set. The save lists three entries, and the ten slots stay ten.
TEST_F(WorldRestore, QuickAccessSlotsTakeOnlyItemsThePlayerHas) {
  LevelSave save = Bare();
  QuickAccessSlots& slots = *LevelSaveService::Instance().quickAccessSlots;
  slots.slots = {"block", "kept", "", "", "", "", "", "", "", ""};
  // None of the countable item left; an id the catalogue lacks; a free item.
  save.QuickAccess = {"tnt", "ghost", "engine"};
  Rebuild(save);
  EXPECT_EQ(slots.slots[0], "");
  EXPECT_EQ(slots.slots[1], "kept");
  EXPECT_EQ(slots.slots[2], "engine");
  EXPECT_EQ(slots.slots.size(), 10u);
}

TEST_F(WorldRestore, ARunStartedOverKeepsTheFlagUntilTheNewRunEnds) {
  BuildThreeMachines();
  const LevelSave save = LevelSaveService::Instance().BuildLevelSave(false);
  LevelSaveService& s = LevelSaveService::Instance();
  // Started over at every point of a run, the last part of the first run included.
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    ClearMachines();
    s.levelSave = save;
    s.isLoading = true;
    manager->Load();
    Step(k);
    // Bodies the first run has already placed are not taken away by the restart, so the new run's
    // four are counted on top of them.
    const size_t before = Machines().size();
    // For a large enough k the first run may be over and the flag down, so it is raised again for
    // the new run.
    s.isLoading = true;
    manager->Load();
    // Waits on the service's flag and not on loading(), because the flag is what is tested: if the
    // end of the old run cleared it, the wait would stop early and bodies would be missing below.
    for (int i = 0; i < 50 && s.isLoading; ++i) Step(1);
    EXPECT_EQ(Machines().size(), before + 4) << "the flag cleared only when the new run was whole";
    // A few more frames show that nothing left over from the first run raises the flag again.
    for (int i = 0; i < 5; ++i) Step(1);
    EXPECT_FALSE(s.isLoading);
  }
}

}  // namespace

namespace {

// The parts of the tower add up to 1.5, so a mass of 4 after the rebuild can come only from the
// record and not from a new sum over the blocks. The second save shows that the value is not lost
// one load later.
TEST_F(WorldRestore, ABodyKeepsTheMassItsRecordGives) {
  BuildThreeMachines();
  LevelSaveService& s = LevelSaveService::Instance();
  LevelSave before = s.BuildLevelSave(false);
  RootSave& towerRecord = before.DynamicRoots.back();
  ASSERT_EQ(towerRecord.Multiblocks.size(), 3u);
  ASSERT_FLOAT_EQ(towerRecord.Mass, 1.5f) << "three blocks of 0.5";
  towerRecord.Mass = 4.f;  // as a file may hold it
  ClearMachines();
  Rebuild(before);
  Root* back = ByGuid(*towerRecord.GUID);
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->rigidbody()->mass(), 4.f);
  const LevelSave again = s.BuildLevelSave(false);
  EXPECT_FLOAT_EQ(again.DynamicRoots.back().Mass, 4.f) << "a re-save keeps it";
}

TEST_F(WorldRestore, AWireGoesWithItsEndsWhenARebuiltMachineIsDeleted) {
  // Counts the drawn wires; true is passed as for the bearing searches above.
  auto lines = [] { return engine::FindObjectsOfType<LineRendererInit>(true).size(); };
  // The first round removes both ends with their machine, the second only the engine while the
  // button stays. The line has to go in both cases, since it is no use with one end.
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "the whole machine" : "one end");
    BuildThreeMachines();
    const LevelSave save = LevelSaveService::Instance().BuildLevelSave(false);
    ClearMachines();
    Step(1);
    ASSERT_EQ(lines(), 0u);
    Rebuild(save);
    ASSERT_EQ(lines(), 1u) << "the button's wire to the engine";
    if (whole) {
      ClearMachines();
    } else {
      // The engine is looked up among the rebuilt parts, as those from before the rebuild are
      // gone.
      for (MultiBlock* m : engine::FindObjectsOfType<MultiBlock>(false))
        if (m->ItemType == ItemKind::Engine) engine::Object::Destroy(m->gameObject());
    }
    Step(2);
    EXPECT_EQ(lines(), 0u) << "no wire is left hanging in the scene";
    // Removes what the second round leaves standing, so each round begins and ends without
    // machines.
    ClearMachines();
  }
}

}  // namespace
