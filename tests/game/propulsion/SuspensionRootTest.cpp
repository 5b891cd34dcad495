/*
 * Follows a suspension leg through the Roots around it: the Root it stands on, the plate's own
 * Root (jointRoot) and the Root of the load the plate carries. The tests put a leg on a base,
 * stand a load on it, join the two with ConnectUpside and then disturb the machine by a waiting
 * network game, a knocked load or a split from the ground. What they check is where the bodies end
 * up and which Root lists them. Steps matter, since the joint and its anchor are read after the
 * world has run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/construction/Block.h"
#include "game/construction/Root.h"
#include "game/content/VehicleContent.h"
#include "game/multiplayer/MultiplayerGameManager.h"
#include "game/persistence/LevelSaveService.h"
#include "game/propulsion/Suspension.h"
#include "tests/game/construction/ConstructionFixture.h"

using engine::Quaternion;
using engine::Vector3;
using game::MultiBlock;
using game::Root;
using game::Suspension;

namespace {

// How the Roots of a machine treat the legs in it and what the legs carry.
class SuspensionRoots : public construction_testing::ConstructionWorld {
 protected:
  void SetUp() override {
    ConstructionWorld::SetUp();
    game::VehicleContent::Register();
  }
  // The manager instance, the queue of legs and the template registry are static and outlive a
  // test, so each is emptied here. The templates go last, after the world built from them has been
  // torn down.
  void TearDown() override {
    game::MultiplayerGameManager::Instance.Reset();
    Suspension::updateJointOrder().clear();
    ConstructionWorld::TearDown();
    for (const std::string& path : game::VehicleContent::TemplatePaths()) engine::TemplateRegistry::Unregister(path);
  }
  // The two steps come before the leg is returned because callers read its joint straight away.
  Suspension* Leg(Root* on, const Vector3& at) {
    MultiBlock* m = Part("blocks/suspension", at);
    EXPECT_TRUE(m && m->SetRoot(on, true));
    Step(2);
    return m->GetComponent<Suspension>();
  }
  // A load of two blocks on a Root of its own, standing on the plate of a leg at `legAt`.
  Root* Load(const Vector3& legAt) {
    // The Root starts at the height of the lower block, one above the leg, so the blocks sit at 1
    // and 2 over it and the lower one rests on the plate.
    Root* r = FreeRoot(legAt + Vector3::up);
    for (float y : {1.f, 2.f}) EXPECT_TRUE(Part("blocks/block", legAt + Vector3(0, y, 0))->SetRoot(r, true));
    r->RecalculateMass();
    return r;
  }
  static bool Lists(Root* r, engine::Rigidbody* body) {
    return std::any_of(r->rigidbodies.begin(), r->rigidbodies.end(), [&](auto& b) { return b.get() == body; });
  }
};

TEST_F(SuspensionRoots, ALegWaitsWhileAJoiningPlayerWaitsForTheMaster) {
  Root* base = FreeRoot();
  base->rigidbody()->SetIsKinematic(true);
  Suspension* leg = Leg(base, Vector3::zero);
  ASSERT_TRUE(leg->joint);
  // The room's game manager of a player who has just joined; it starts nothing here.
  engine::GameObject* holder = engine::GameObject::Create("MultiplayerGameManager");
  holder->SetActive(false);
  auto* game = holder->AddComponent<game::MultiplayerGameManager>();
  game::MultiplayerGameManager::Instance = game;
  game->waiting = true;
  // The anchor's y is 1 minus the height, so height 3 asks for 1 - 3 = -2. While the game waits,
  // the anchor must keep the 0 of height 1; the request is not lost, as it takes effect once
  // waiting ends.
  leg->SetHeight(3);
  Step(3);
  EXPECT_EQ(leg->joint->anchor(), Vector3::zero) << "nothing moves before the master's machines are in";
  game->waiting = false;
  Step(2);
  EXPECT_EQ(leg->joint->anchor(), Vector3(0, -2, 0));
}

TEST_F(SuspensionRoots, ThePlateSetsWhatItCarriesBackOnItOnceAFrame) {
  Root* base = FreeRoot();
  base->rigidbody()->SetIsKinematic(true);
  Suspension* leg = Leg(base, Vector3::zero);
  Root* load = Load(Vector3::zero);
  leg->ConnectUpside();
  ASSERT_TRUE(leg->connected());
  Root* plate = leg->jointRoot.get();
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->suspension(), leg);
  // The load's axes at the moment of joining are stored on the leg; they are what a turned load is
  // set back to further down.
  EXPECT_EQ(leg->connectedRootBaseUp, Vector3::up);
  EXPECT_EQ(leg->connectedRootBaseRight, Vector3::right);
  game::Block* carried = leg->connectedBlock();
  ASSERT_NE(carried, nullptr);
  EXPECT_LT(Vector3::Distance(carried->transform()->position(), Vector3(0, 1, 0)), 1e-3f);

  // Knocked off and turned, a re-based plate sets it back: its nearest block one height above
  // the leg, its axes the ones it was joined with.
  load->transform()->SetPositionAndRotation(Vector3(0.4f, 2.3f, -0.2f), Quaternion::Euler(0, 30, 20));
  plate->RecalculateConnectedAnchor(false);
  EXPECT_LT(Vector3::Distance(carried->transform()->position(), Vector3(0, 1, 0)), 1e-3f);
  EXPECT_LT(Vector3::Distance(load->transform()->up(), Vector3::up), 1e-3f);
  EXPECT_LT(Vector3::Distance(load->transform()->right(), Vector3::right), 1e-3f);
  engine::ConfigurableJoint* held = leg->connectedJoint();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->connectedBody(), load->rigidbody());
  // The carried block is centred at y = 1 and is one unit high, so its bottom is at 0.5. The
  // anchor is in the load's local space and has to be turned into world space before comparing.
  EXPECT_LT(Vector3::Distance(load->transform()->TransformPoint(held->connectedAnchor()), Vector3(0, 0.5f, 0)), 1e-3f)
      << "held at the bottom of the block it carries";

  // A second re-basing in the same frame leaves the load where it is.
  load->transform()->SetPosition(load->transform()->position() + Vector3(0.5f, 0, 0));
  // The position is read back after the shift, so the exact comparison below tells whether the
  // second call touched the load at all.
  const Vector3 moved = load->transform()->position();
  plate->RecalculateConnectedAnchor(false);
  EXPECT_EQ(load->transform()->position(), moved);
  // One step starts a new frame, and with it the plate may place its load again: the shift of 0.5
  // along x is undone.
  Step(1);
  plate->RecalculateConnectedAnchor(false);
  EXPECT_LT(Vector3::Distance(carried->transform()->position(), Vector3(0, 1, 0)), 1e-3f) << "the next frame it does";
}

TEST_F(SuspensionRoots, ALegSplitOffTheGroundStandsOnTheNewBodyAndItsLoadIsListedThere) {
  Root* ground = engine::GameObject::Create("Ground")->AddComponent<Root>();
  ground->gameObject()->SetTag("Terrain");
  // The stack is a footing centred at 0.5, the leg at 1.5 and the load from 2.5 up, each one unit
  // above the last. Separating the footing must therefore take the leg with it.
  MultiBlock* footing = Part("blocks/block", Vector3(0, 0.5f, 0));
  ASSERT_TRUE(footing->SetRoot(ground, true));
  const Vector3 legAt(0, 1.5f, 0);
  Suspension* leg = Leg(ground, legAt);
  Root* load = Load(legAt);
  leg->ConnectUpside();
  ASSERT_TRUE(leg->connected());
  ASSERT_EQ(leg->multiblock()->Root(), ground);

  ground->TrySeparate(footing);
  Root* moved = leg->multiblock()->Root();
  ASSERT_NE(moved, ground) << "the machine leaves the ground on a body of its own";
  ASSERT_NE(moved->rigidbody(), nullptr);
  // The leg's joint was tied to the ground's side before the split, so it has to be pointed at the
  // new body, or the leg would stay behind when the machine moves.
  EXPECT_EQ(leg->joint->connectedBody(), moved->rigidbody()) << "the leg stands on it";
  EXPECT_TRUE(Lists(moved, leg->jointRoot->rigidbody())) << "the plate hangs on it";
  EXPECT_TRUE(Lists(moved, load->rigidbody())) << "and, listed beside the plate, what the plate carries";
  std::vector<engine::Ref<engine::Rigidbody>> all = moved->GetRigidbodiesList();
  // The new Root lists both the plate and the load the plate carries, so a collector that also
  // followed the plate to its load would meet that body twice; the count must still be 1.
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](auto& b) { return b.get() == load->rigidbody(); }), 1)
      << "once in the machine's bodies";
}

}  // namespace
