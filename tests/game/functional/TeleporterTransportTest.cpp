/*
 * Runs teleporter pads in a stepped scene and checks what they carry across: the walking player,
 * and a machine made of two bodies. The fixture puts each pad on its own kinematic root and can
 * link two of them both ways; a test then places something just above a pad, steps a few frames
 * and compares positions. Templates must be registered before a pad is instantiated, and they are
 * taken away only after the scene has been torn down.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplateRegistry.h"
#include "game/construction/Bearing.h"
#include "game/construction/Block.h"
#include "game/construction/MultiBlock.h"
#include "game/construction/Root.h"
#include "game/content/ConstructionContent.h"
#include "game/content/DestructiveContent.h"
#include "game/functional/TeleporterStandIn.h"
#include "game/functional/TeleporterTransport.h"
#include "tests/game/construction/Hanging.h"
#include "tests/game/player/PlayerFixture.h"

using namespace engine;
using namespace game;

namespace {

class TeleporterTest : public player_testing::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    RegisterConstructionContent();
    RegisterDestructiveContent();
  }
  void TearDown() override {
    PlayerScene::TearDown();
    for (const std::string& p : DestructiveTemplatePaths()) TemplateRegistry::Unregister(p);
    for (const std::string& p : ConstructionTemplatePaths()) TemplateRegistry::Unregister(p);
  }
  // A pad on a machine of its own that stays put; its trigger is the cell above it.
  static Teleporter* Pad(const Vector3& at) {
    Root* r = Root::Create(at, Quaternion::identity);
    r->rigidbody()->SetIsKinematic(true);
    GameObject* go = Instantiate("blocks/teleporter", at, Quaternion::identity);
    MultiBlock* part = go ? go->GetComponent<MultiBlock>() : nullptr;
    // EXPECT is used because ASSERT can only return from a void function. A failure is recorded
    // here, and the null that may come back is for the caller to check.
    EXPECT_TRUE(part && part->SetRoot(r, true));
    return go ? go->GetComponent<Teleporter>() : nullptr;
  }
  void PairedPads() {
    a = Pad(Vector3(0, 0.5f, 4));
    b = Pad(Vector3(12, 0.5f, 4));
    ASSERT_TRUE(a && b);
    // The link is one-way, so each pad has to be told about the other.
    a->SetPorter(b.get());
    b->SetPorter(a.get());
  }
  static Vector3 Above(Teleporter* t) { return t->transform()->position() + Vector3(0, 1.2f, 0); }
  static void Place(PlayerController* p, const Vector3& at) {
    p->transform()->SetPosition(at);
    // Transform and body are both set so they agree on the new place, and the velocity is cleared
    // so earlier motion does not carry the player off it.
    p->rigidbody()->SetPosition(at);
    p->rigidbody()->SetVelocity(Vector3::zero);
  }
  // Height is left out: a player at (12, 1.7, 4) over a pad at (12, 0.5, 4) is 0 away, although
  // 1.2 above it.
  static float Flat(const Vector3& from, const Vector3& to) {
    return Vector2(to.x - from.x, to.z - from.z).magnitude();
  }
  Ref<Teleporter> a, b;
};

TEST_F(TeleporterTest, ThePlayerOnOnePadArrivesOnTheOtherWithOneFlashAndIsNotSentBackAtOnce) {
  PlayerController* player = LoadWalk();
  ASSERT_TRUE(player);
  PairedPads();
  ASSERT_TRUE(a->effects && a->effects->activeSelf()) << "a paired pad shows it";
  Place(player, Above(a.get()));
  Step(3);
  // The pads stand 12 apart, so being within 0.6 of one rules out the other.
  EXPECT_LT(Flat(player->transform()->position(), b->transform()->position()), 0.6f);
  EXPECT_EQ(flashes, 1);

  // Straight back onto the first pad, within the rest: it stays there.
  StepSeconds(0.3);
  Place(player, Above(a.get()));
  Step(3);
  EXPECT_LT(Flat(player->transform()->position(), a->transform()->position()), 0.6f);
  EXPECT_EQ(flashes, 1);

  // Off and on again once the pads have rested.
  Place(player, Above(a.get()) + Vector3(0, 0, -4));
  // The player waits at z = 0, four units from the pad, so the next placement is a fresh entry
  // after a longer pause than the 0.3 seconds tried above.
  StepSeconds(1.0);
  Place(player, Above(a.get()));
  Step(3);
  EXPECT_LT(Flat(player->transform()->position(), b->transform()->position()), 0.6f);
  EXPECT_EQ(flashes, 2);
}

TEST_F(TeleporterTest, AnUnpairedPadMovesNobody) {
  PlayerController* player = LoadWalk();
  ASSERT_TRUE(player);
  Ref<Teleporter> lone(Pad(Vector3(0, 0.5f, 4)));
  ASSERT_TRUE(lone);
  EXPECT_FALSE(lone->effects->activeSelf());
  RaycastHit hit;
  // The ray starts at y 4.7 (0.5 + 1.2 + 3) and passes down through the trigger cell before it
  // reaches the block, so a hit on the trigger would fail the next check.
  ASSERT_TRUE(Physics::Raycast(Above(lone.get()) + Vector3(0, 3, 0), Vector3::down, hit, 10.f));
  EXPECT_EQ(hit.collider->GetComponent<Block>(), lone->GetComponentInChildren<Block>())
      << "aiming at a pad finds its block, not its volume";
  Place(player, Above(lone.get()));
  Step(3);
  EXPECT_LT(Flat(player->transform()->position(), lone->transform()->position()), 0.6f);
  EXPECT_EQ(flashes, 0);
}

// The machine is two bodies: top and side share one root, while hung has a root of its own, joined
// only through the bearing on side.
TEST_F(TeleporterTest, AMachineThisCopyMastersArrivesWholeWithEveryBodyFree) {
  PairedPads();
  // A block with a part hanging on a bearing under it, held in the air above pad A.
  const Vector3 start = a->transform()->position() + Vector3(0, 1.f, 0);
  Root* machine = Root::Create(start, Quaternion::identity);
  // Without gravity the machine stays in the cell above the pad instead of dropping before the
  // crossing.
  machine->rigidbody()->SetUseGravity(false);
  MultiBlock* top = Instantiate("blocks/block", start, Quaternion::identity)->GetComponent<MultiBlock>();
  ASSERT_TRUE(top->SetRoot(machine, true));
  MultiBlock* side =
      Instantiate("blocks/block", start + Vector3(0, 0, 1), Quaternion::identity)->GetComponent<MultiBlock>();
  ASSERT_TRUE(side->SetRoot(machine, true));
  Bearing* bearing = construction_testing::PlaceBearing(*side->Blocks()[0], Vector3::forward);
  ASSERT_TRUE(bearing);
  MultiBlock* hung =
      Instantiate("blocks/block", start + Vector3(0, 0, 2), Quaternion::identity)->GetComponent<MultiBlock>();
  Root* hanging = construction_testing::HangOnBearing(*bearing, *hung);
  ASSERT_TRUE(hanging);
  hanging->rigidbody()->SetUseGravity(false);
  const Vector3 offset = hung->transform()->position() - top->transform()->position();
  auto* pad = a->GetComponentInChildren<TeleporterTransport>();
  ASSERT_TRUE(pad);

  Step(3);
  ASSERT_EQ(pad->crossings, 1);
  // This comes to (12, 0, 0), so top should go from (0, 1.5, 4) to (12, 1.5, 4).
  const Vector3 moved = b->transform()->position() - a->transform()->position();
  EXPECT_LT(Vector3::Distance(top->transform()->position(), start + moved), 0.1f);
  EXPECT_LT(Vector3::Distance(hung->transform()->position() - top->transform()->position(), offset), 0.1f)
      << "the hanging part came along";
  // The same root pointer after the crossing shows that the machine was moved, not taken apart and
  // built again.
  EXPECT_EQ(top->Root(), machine);
  EXPECT_EQ(side->Root(), machine);
  EXPECT_FALSE(machine->rigidbody()->isKinematic());
  EXPECT_FALSE(hanging->rigidbody()->isKinematic());
  EXPECT_EQ(hanging->transform()->parent(), nullptr) << "back on its own after the crossing";
}

}  // namespace
