/*
 * Places suspensions with the build tool and checks how the new part is turned and which Root and
 * body it joins. Each test points a tool's prefabPath at a template, aims and builds through
 * PlaceAt, then finds the result with Newest. A template has to be registered before it is placed:
 * SetUp does this for the small test suspension, the bearing test adds the vehicle content, and
 * TearDown removes both.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Bearing.h"
#include "game/construction/Root.h"
#include "game/content/VehicleContent.h"
#include "game/logic/InputActivator.h"
#include "game/logic/Mechanism.h"
#include "game/logic/PushButton.h"
#include "game/logic/Switcher.h"
#include "game/propulsion/Suspension.h"
#include "tests/game/construction/BuildFixture.h"
#include "tests/game/construction/Hanging.h"

using namespace engine;
using namespace game;

namespace {

// A one-cell suspension: its second child is the moving part that stands on the surface.
void BuildTestSuspension(GameObject& root) {
  root.AddComponent<MultiBlock>()->ItemType = ItemKind::suspension;
  // The order of the children matters: Spring must come second, because the spring field below and
  // the first test both reach it as GetChild(1).
  for (const char* name : {"Model", "Spring"})
    GameObject::Create(name)->transform()->SetParent(root.transform(), false);
  GameObject* cell = GameObject::Create("Block0");
  cell->transform()->SetParent(root.transform(), false);
  cell->AddComponent<BoxCollider>()->SetSize(Vector3::one);
  auto* block = cell->AddComponent<Block>();
  block->ItemType = ItemKind::suspension;
  block->mass = 0.5f;
  // The ghost of what goes on a suspension sits at the spring's end.
  root.AddComponent<Suspension>()->spring = root.transform()->GetChild(1);
}

class SuspensionPlacement : public build_testing::BuildWorld {
 protected:
  void SetUp() override {
    BuildWorld::SetUp();
    TemplateRegistry::Register("blocks/testsuspension", BuildTestSuspension);
    // Suspension is listed beside block because one test builds a block on top of a suspension.
    rules->canBuildOnToolTypes = {ItemKind::block, ItemKind::suspension};
    Inject();
  }
  void TearDown() override {
    TemplateRegistry::Unregister("blocks/testsuspension");
    // Only the bearing test registers these paths, but this runs after each test, so unregistering
    // a path that is absent has to do no harm.
    for (const std::string& path : VehicleContent::TemplatePaths()) TemplateRegistry::Unregister(path);
    BuildWorld::TearDown();
  }
  // Place takes no target and builds where the last Aim pointed, so the aim gets two steps to take
  // effect first. Two more let the new part come up before it is looked for.
  void PlaceAt(const Vector3& from, const Vector3& at) {
    Aim(from, at);
    Step(2);
    build->Place();
    Step(2);
  }
  // Keeps the last match in search order and skips the fixture's own block. Each test here places
  // a single suspension, so the order of the search doesn't affect the result. Null when nothing
  // was placed.
  MultiBlock* Newest(ItemKind kind) {
    MultiBlock* out = nullptr;
    for (MultiBlock* m : FindObjectsOfType<MultiBlock>())
      if (m->ItemType == kind && m != block.get()) out = m;
    return out;
  }
};

TEST_F(SuspensionPlacement, ANewSuspensionStandsItsMovingPartOnTheSurfaceBelow) {
  auto tool = PlacementTool(ItemKind::suspension);
  tool->prefabPath = "blocks/testsuspension";
  // Against the +x face of the ground's block: the moving part's up is that face's normal.
  PlaceAt(Vector3(3, 0.5f, 0.01f), Vector3(0, 0.5f, 0));
  MultiBlock* placed = Newest(ItemKind::suspension);
  ASSERT_NE(placed, nullptr);
  Transform* moving = placed->transform()->GetChild(1);
  // The face that was hit looks along +x, so the moving part's up must be Vector3::right, give or
  // take rounding.
  EXPECT_LT(Vector3::Distance(moving->up(), Vector3::right), 1e-3f);
  // The component keeps its own record of the moving part's local angles, and the two must agree
  // exactly.
  EXPECT_EQ(placed->GetComponent<Suspension>()->eulerAngles, moving->localEulerAngles());
}

TEST_F(SuspensionPlacement, APartOnASuspensionRidesOnARootOfItsOwn) {
  auto suspensionTool = PlacementTool(ItemKind::suspension);
  suspensionTool->prefabPath = "blocks/testsuspension";
  PlaceAt(Vector3(0, 4, -0.01f), Vector3(0, 0.5f, 0));
  MultiBlock* suspension = Newest(ItemKind::suspension);
  ASSERT_NE(suspension, nullptr);
  Root* carrier = suspension->Root();
  ASSERT_NE(carrier, nullptr);

  // The same control, now with a plain block.
  suspensionTool->prefabPath = "blocks/block";
  suspensionTool->itemType = ItemKind::block;
  PlaceAt(Vector3(0, 5, -0.01f), suspension->transform()->position());
  MultiBlock* rider = nullptr;
  for (MultiBlock* m : FindObjectsOfType<MultiBlock>())
    if (m->ItemType == ItemKind::block && m != block.get()) rider = m;
  ASSERT_NE(rider, nullptr);
  Root* own = rider->Root();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, carrier);
  ASSERT_NE(own->rigidbody(), nullptr);
  EXPECT_EQ(own->configurableJoint(), nullptr) << "offline the suspension's Root has no joint of its own";
  // With no joint to show the link, it is checked from both ends: the rider's Root names its
  // carrier, and the carrier's list holds the rider's body.
  EXPECT_EQ(own->connectedToRoot(), carrier);
  EXPECT_EQ(own->MultiblockAttachedToBearing.get(), rider);
  bool carried = false;
  for (auto& body : carrier->GetRigidbodiesList()) carried = carried || body.get() == own->rigidbody();
  EXPECT_TRUE(carried) << "the machine carries the new body";
}

TEST_F(SuspensionPlacement, ASuspensionOnABearingFaceStandsOnTheBearingsOwnBody) {
  // This test uses the game's own suspension, whose leg has a joint; the small test template sets
  // up none. It must be registered before the tool places it.
  VehicleContent::Register();
  Root* machine = construction_testing::ConstructionWorld::FreeRoot(Vector3(5, 0.5f, 0));
  machine->rigidbody()->SetIsKinematic(true);
  MultiBlock* carrier = Part("blocks/block", Vector3(5, 0.5f, 0));
  ASSERT_TRUE(carrier->SetRoot(machine, true));
  ASSERT_NE(construction_testing::PlaceBearing(*carrier->Blocks()[0], Vector3::up), nullptr);
  auto tool = PlacementTool(ItemKind::suspension);
  tool->prefabPath = "blocks/suspension";
  // The carrier block is centred at y 0.5, so its top face, where the bearing sits, is at 0.5 +
  // 0.5 = 1. The aim comes down on that point from slightly to one side.
  PlaceAt(Vector3(5.1f, 4, 0.1f), Vector3(5, 1, 0));
  MultiBlock* placed = Newest(ItemKind::suspension);
  ASSERT_NE(placed, nullptr);
  Root* turning = placed->Root();
  ASSERT_NE(turning, nullptr);
  ASSERT_NE(turning, machine) << "the suspension turns with the bearing on a body of its own";
  auto* leg = placed->GetComponent<Suspension>();
  ASSERT_TRUE(leg && leg->joint);
  // The placed part being on the turning Root is not enough: a leg jointed to the carrier would
  // hold the suspension back when the bearing turns.
  EXPECT_EQ(leg->joint->connectedBody(), turning->rigidbody()) << "its leg stands on that body, not the carrier's";
  // Held where its plate stands.
  Step(5);
  // The connected anchor is given in the space of the connected body, so it goes through the
  // turning Root's transform before it is compared with a world point. That point lies half a unit
  // from the part's centre along its up.
  const Vector3 anchor = turning->transform()->TransformPoint(leg->joint->connectedAnchor());
  EXPECT_LT(Vector3::Distance(anchor, placed->transform()->position() + placed->transform()->up() * 0.5f), 0.05f);
}

}  // namespace
